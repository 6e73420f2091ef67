#pragma once
// Reading and writing properties and fields, and calling methods, by name at run time,
// from the member table a type lists (ReflectedMembers.hpp). A missing member is an
// InvalidOperationException with a fixed text; errors raised inside a member reach the
// caller unchanged.
#include <any>
#include <optional>
#include <string_view>
#include <vector>

#include "Vesk/Shared/Common/Guards/Guard.hpp"
#include "Vesk/Shared/Common/Utilities/ReflectedMembers.hpp"

namespace Vesk::Shared::Common {

class ReflectionExtensions {
public:
    // The member-lookup flags of static members, public and non-public (8 | 16 | 32).
    static constexpr int StaticFlags = 56;

    template <typename T>
    static std::any GetPropertyValue(T* target, const std::string_view propertyName) {
        return GetPropertyInfo(target, propertyName).get(target);
    }
    template <typename T>
    static void SetPropertyValue(T* target, const std::string_view propertyName, const std::any& value) {
        GetPropertyInfo(target, propertyName).set(target, value);
    }
    static std::any GetStaticPropertyValue(const ReflectedType& type, std::string_view propertyName);

    // A missing field fails with the property text.
    template <typename T>
    static std::any GetFieldValue(T* target, const std::string_view propertyName) {
        return GetFieldInfo(target, propertyName).get(target);
    }
    template <typename T>
    static void SetFieldValue(T* target, const std::string_view propertyName, const std::any& value) {
        GetFieldInfo(target, propertyName).set(target, value);
    }

    // No argument list stands for no arguments.
    static std::any InvokeStaticMethod(const ReflectedType& type, std::string_view methodName,
                                       const std::optional<std::vector<std::any>>& parameteres = std::nullopt);
    // The result as TResult; a result of another type is an InvalidCastException.
    template <typename TResult>
    static TResult InvokeStaticMethod(const ReflectedType& type, const std::string_view methodName,
                                      const std::optional<std::vector<std::any>>& parameteres = std::nullopt) {
        const std::any result = InvokeStaticMethod(type, methodName, parameteres);
        const TResult* const typed = std::any_cast<TResult>(&result);
        if (typed == nullptr) {
            throw Runtime::InvalidCastException("Specified cast is not valid.");
        }
        return *typed;
    }

    template <typename T>
    static std::any InvokeMethod(T* target, const std::string_view methodName,
                                 const std::vector<std::any>& parameters = {}) {
        Guard::Against.Null(target, "target");
        const ReflectedType& type = ReflectedType::Of<T>();
        const ReflectedMember* const method = type.Find(MemberKind::Method, false, methodName);
        if (method == nullptr) {
            ThrowMethodNotFound(type, methodName);
        }
        return method->invoke(const_cast<void*>(static_cast<const void*>(target)), parameters);
    }

private:
    template <typename T>
    static const ReflectedMember& GetPropertyInfo(T* target, const std::string_view propertyName) {
        return Lookup<T>(target, MemberKind::Property, propertyName);
    }
    template <typename T>
    static const ReflectedMember& GetFieldInfo(T* target, const std::string_view propertyName) {
        return Lookup<T>(target, MemberKind::Field, propertyName);
    }
    template <typename T>
    static const ReflectedMember& Lookup(T* target, const MemberKind kind, const std::string_view name) {
        Guard::Against.Null(target, "target");
        const ReflectedType& type = ReflectedType::Of<T>();
        const ReflectedMember* const member = type.Find(kind, false, name);
        if (member == nullptr) {
            ThrowPropertyNotFound(type, name);
        }
        return *member;
    }

    [[noreturn]] static void ThrowPropertyNotFound(const ReflectedType& type, std::string_view name);
    [[noreturn]] static void ThrowMethodNotFound(const ReflectedType& type, std::string_view name);
};

}  // namespace Vesk::Shared::Common
