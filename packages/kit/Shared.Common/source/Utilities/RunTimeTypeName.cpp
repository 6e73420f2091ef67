/*
 * Turns C++ type information into readable dotted names. A name stored beforehand in a shared,
 * locked table takes precedence, and any other type is demangled on each request. The short form
 * is cut from the full one, so stored names affect both.
 */
#include "Vesk/Shared/Common/Utilities/RunTimeTypeName.hpp"

#include <Runtime/TypeName.hpp>
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Vesk::Shared::Common {

namespace {

// Written from any thread that names a type (logging may), so it is locked.
struct NameTable {
    std::mutex lock;
    std::unordered_map<std::type_index, std::string> names;
};

// A function-local static is built on first use, so names can be stored even during static
// initialisation of other files.
NameTable& Table() {
    static NameTable table;
    return table;
}

std::string Demangled(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
    // the raw type name is used.
    const std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    const std::string_view qualified = (status == 0 && raw) ? std::string_view(raw.get()) : type.name();
    return Runtime::DottedName(qualified);
}

}  // namespace

namespace Detail {

void RememberTypeName(const std::type_info& type, const std::string_view fullName) {
    NameTable& table = Table();
    const std::lock_guard guard(table.lock);
    // emplace keeps an existing entry, so the first name stored for a type stays.
    table.names.emplace(std::type_index(type), std::string(fullName));
}

}  // namespace Detail

std::string RunTimeTypeName(const std::type_info& type) {
    {
        NameTable& table = Table();
        const std::lock_guard guard(table.lock);
        const auto found = table.names.find(std::type_index(type));
        if (found != table.names.end()) {
            return found->second;
        }
    }
    return Demangled(type);
}

std::string RunTimeShortTypeName(const std::type_info& type) {
    std::string full = RunTimeTypeName(type);
    // Template arguments may hold dots of their own; the short name ends before them.
    const std::size_t open = full.find('<');
    // For "A.B<C.D>" the search starts at the '<' and runs backwards to the first dot, giving
    // "B<C.D>"; an unbounded search would give "D>".
    const std::size_t dot = full.rfind('.', open == std::string::npos ? std::string::npos : open);
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace Vesk::Shared::Common
