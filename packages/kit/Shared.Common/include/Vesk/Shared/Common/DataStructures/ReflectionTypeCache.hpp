#pragma once
// One CachedType per type, made on first use and kept for the life of the process.
// Process-wide, never cleared; main thread only (no lock).
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "Vesk/Shared/Common/Utilities/RunTimeTypeName.hpp"

namespace Vesk::Shared::Common {

class CachedType {
public:
    explicit CachedType(const std::type_info& type) : type_(type) {}

    const std::type_info& Type() const noexcept { return type_; }
    // The type's short name (without namespace), built on the first read.
    const std::string& Name() {
        if (!name_) {
            name_ = RunTimeShortTypeName(type_);
        }
        return *name_;
    }

private:
    const std::type_info& type_;
    std::optional<std::string> name_;
};

class ReflectionTypeCache {
public:
    static CachedType& GetCachedType(const std::type_info& type);

    // The entry of T, registering T's name for its run-time type.
    template <typename T>
    static CachedType& GetCachedType() {
        RememberTypeName<T>();
        return GetCachedType(typeid(T));
    }

    // The entry of the object's run-time type (its dynamic type when T is polymorphic).
    template <typename T>
    static CachedType& GetCachedType(const T& obj) {
        RememberTypeName<T>();
        return GetCachedType(typeid(obj));
    }
};

}  // namespace Vesk::Shared::Common
