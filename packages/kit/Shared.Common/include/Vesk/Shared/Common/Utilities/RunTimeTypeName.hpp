#pragma once
// Names of run-time types for messages ("Namespace.Class"), for code that holds only a
// std::type_info (an object's dynamic type, a registry key). A type the kit has seen by
// its static type answers with Runtime::TypeName<T>(), so RUNTIME_TYPE_NAME registrations
// hold; any other type answers with its demangled C++ name, "::" written as '.'.
#include <Runtime/TypeName.hpp>

#include <string>
#include <string_view>
#include <typeinfo>

namespace Vesk::Shared::Common {

namespace Detail {
void RememberTypeName(const std::type_info& type, std::string_view fullName);
}  // namespace Detail

// Makes T's registered name the answer for typeid(T). Cheap after the first call.
template <typename T>
void RememberTypeName() {
    static const bool remembered = (Detail::RememberTypeName(typeid(T), Runtime::TypeName<T>()), true);
    (void)remembered;
}

// "Namespace.Class" of a run-time type.
std::string RunTimeTypeName(const std::type_info& type);

// "Class": the part after the last '.'.
std::string RunTimeShortTypeName(const std::type_info& type);

}  // namespace Vesk::Shared::Common
