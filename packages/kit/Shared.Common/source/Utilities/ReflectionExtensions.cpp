/*
 * Reads static properties and calls static methods by name on a described type. Both paths go
 * through the same member search and then the member's stored callable, with a null instance
 * because the member is static. The remaining functions build the exceptions for failed lookups,
 * wrong value types, wrong argument counts and properties without a setter.
 */
#include "Vesk/Shared/Common/Utilities/ReflectionExtensions.hpp"

#include <Runtime/Exceptions.hpp>
#include <Runtime/Format.hpp>

#include <string>

namespace Vesk::Shared::Common {

// Scans in list order and returns the first match. Parameters are not compared, so of several
// methods with one name only the earliest is found. The pointer refers to an element of members_
// and is valid only as long as that element.
const ReflectedMember* ReflectedType::Find(const MemberKind kind, const bool isStatic,
                                           const std::string_view name) const {
    for (const ReflectedMember& member : members_) {
        if (member.kind == kind && member.isStatic == isStatic && member.name == name) {
            return &member;
        }
    }
    return nullptr;
}

namespace Detail {

void ThrowWrongValueType(const std::type_info& given, const std::type_info& /*expected*/,
                         const std::string_view expectedName) {
    // An empty std::any reports typeid(void) as its type, so a missing value is named "null" in
    // the message.
    const std::string givenName = given == typeid(void) ? std::string("null") : RunTimeTypeName(given);
    throw Runtime::ArgumentException(
        "Object of type '" + givenName + "' cannot be converted to type '" + std::string(expectedName) + "'.");
}

void ThrowParameterCountMismatch() { throw Runtime::ArgumentException("Parameter count mismatch.", "parameters"); }

void ThrowReadOnlyProperty(const std::string_view name) {
    throw Runtime::ArgumentException("Property set method not found.", std::string(name));
}

}  // namespace Detail

std::any ReflectionExtensions::GetStaticPropertyValue(const ReflectedType& type, const std::string_view propertyName) {
    const ReflectedMember* const property = type.Find(MemberKind::Property, true, propertyName);
    if (property == nullptr) {
        // This has to throw, since the pointer is dereferenced right after the check.
        ThrowPropertyNotFound(type, propertyName);
    }
    return property->get(nullptr);
}

std::any ReflectionExtensions::InvokeStaticMethod(const ReflectedType& type, const std::string_view methodName,
                                                  const std::optional<std::vector<std::any>>& parameteres) {
    const ReflectedMember* const method = type.Find(MemberKind::Method, true, methodName);
    if (method == nullptr) {
        // This text names the type by its short name, unlike the others.
        throw Runtime::InvalidOperationException("Cannot find method: " + type.ShortName() + "." +
                                                 std::string(methodName));
    }
    // Absent parameters and an empty list both arrive as an empty span. Otherwise the span views
    // the caller's vector without copying it.
    return method->invoke(nullptr, parameteres ? std::span<const std::any>(*parameteres) : std::span<const std::any>());
}

void ReflectionExtensions::ThrowPropertyNotFound(const ReflectedType& type, const std::string_view name) {
    throw Runtime::InvalidOperationException("Cannot find property `" + std::string(name) +
                                             "` on a object of type: " + type.FullName());
}

void ReflectionExtensions::ThrowMethodNotFound(const ReflectedType& type, const std::string_view name) {
    throw Runtime::InvalidOperationException(
        Runtime::Format("Failed to find method {0} in type: {1}.", name, type.FullName()));
}

}  // namespace Vesk::Shared::Common
