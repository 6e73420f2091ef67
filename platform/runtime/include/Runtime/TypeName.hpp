#pragma once
// Names of types as they appear in messages ("Namespace.Class"), from explicit registration.
//
//   RUNTIME_TYPE_NAME(Pemble::Shared::EventService, "Pemble.Shared.EventService")
//
// An unregistered type falls back to a readable name taken from the compiler's
// function signature ("ns::Class" with "::" turned into "."), never a mangled name.
#include <string>
#include <string_view>

namespace Runtime {

// "ns::Class" as "ns.Class".
inline std::string DottedName(const std::string_view qualified) {
    // Built by appending: g++ 12 warns falsely (-Wrestrict) on string::replace at -O3.
    std::string name;
    name.reserve(qualified.size());
    for (std::size_t pos = 0; pos < qualified.size(); ++pos) {
        if (qualified.compare(pos, 2, "::") == 0) {
            name.push_back('.');
            ++pos;
        } else {
            name.push_back(qualified[pos]);
        }
    }
    return name;
}

template <typename T>
struct TypeNameTraits {
    static std::string_view Full() {
        static const std::string name = FromSignature();
        return name;
    }

private:
    static std::string FromSignature() {
        std::string_view sig = __PRETTY_FUNCTION__;
        // "... [with T = ns::Class; ...]"
        const auto start = sig.find("T = ");
        if (start == std::string_view::npos) {
            return std::string(sig);
        }
        sig.remove_prefix(start + 4);
        const auto end = sig.find_first_of(";]");
        const std::string_view qualified = sig.substr(0, end);
        return DottedName(qualified);
    }
};

// "Namespace.Class"
template <typename T>
std::string_view TypeName() {
    return TypeNameTraits<T>::Full();
}

// "Class": the part after the last '.'.
template <typename T>
std::string_view ShortTypeName() {
    const std::string_view full = TypeName<T>();
    const auto dot = full.rfind('.');
    return dot == std::string_view::npos ? full : full.substr(dot + 1);
}

}  // namespace Runtime

// Registers the message name of a type. Use at global namespace scope.
#define RUNTIME_TYPE_NAME(Type, Name)                              \
    template <>                                                    \
    struct Runtime::TypeNameTraits<Type> {                         \
        static std::string_view Full() { return Name; }            \
    }
