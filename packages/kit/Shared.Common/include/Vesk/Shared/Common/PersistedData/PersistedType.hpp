#pragma once
// What a persister needs to know of a type it keeps: its zero value, whether it is a
// value type (a shared pointer or an optional is not: its default is none), how to make a
// fresh instance, and how to write it to JSON and read it back.
//
// Values travel as std::any holding exactly T; an empty std::any is none. The first use
// of PersistedType::Of<T>() registers T, so the non-generic operations (Get(type), ...)
// know every type the generic ones have met, and any type registered with Register<T>().
#include <Runtime/Exceptions.hpp>
#include <Runtime/TypeName.hpp>

#include <any>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Vesk::Shared::Common {

namespace Detail {
template <typename T>
struct IsNullable : std::false_type {};
template <typename U>
struct IsNullable<std::shared_ptr<U>> : std::true_type {
    using Pointee = U;
};
template <typename U>
struct IsNullable<std::optional<U>> : std::true_type {
    using Pointee = U;
};

template <typename T>
concept JsonConvertible = requires(const T& value, const nlohmann::ordered_json& json) {
    nlohmann::ordered_json(value);
    json.template get<T>();
};
}  // namespace Detail

struct PersistedType {
    const std::type_info* type = nullptr;
    std::string name;
    bool isValueType = true;
    // The default of the type: its zero value, or none.
    std::function<std::any()> makeZero;
    // A new instance made by the parameterless constructor.
    std::function<std::any()> makeNew;
    // Whether the value equals the type's default.
    std::function<bool(const std::any&)> isDefault;
    // Absent when the type has no JSON conversion (to_json/from_json).
    std::function<nlohmann::ordered_json(const std::any&)> toJson;
    std::function<std::any(const nlohmann::ordered_json&)> fromJson;

    template <typename T>
    static const PersistedType& Of();
    // The registered description of a type, or nullptr.
    static const PersistedType* Find(const std::type_info& type);

    // Registers a description (the first one of a type wins) and returns the kept one.
    static const PersistedType& Register(PersistedType described);
};

// T held by value, or InvalidCastException when the value holds another type. None
// gives T's default.
template <typename T>
T CastPersisted(const std::any& value) {
    if (!value.has_value()) {
        return T{};
    }
    const T* const typed = std::any_cast<T>(&value);
    if (typed == nullptr) {
        throw Runtime::InvalidCastException("Specified cast is not valid.");
    }
    return *typed;
}

template <typename T>
const PersistedType& PersistedType::Of() {
    static const PersistedType& described = Register([] {
        PersistedType d;
        d.type = &typeid(T);
        d.name = std::string(Runtime::TypeName<T>());
        d.isValueType = !Detail::IsNullable<T>::value;
        if constexpr (Detail::IsNullable<T>::value) {
            using U = typename Detail::IsNullable<T>::Pointee;
            d.makeZero = [] { return std::any(); };
            d.isDefault = [](const std::any& v) { return !v.has_value() || !CastPersisted<T>(v); };
            if constexpr (std::is_default_constructible_v<U>) {
                if constexpr (std::is_same_v<T, std::shared_ptr<U>>) {
                    d.makeNew = [] { return std::any(std::make_shared<U>()); };
                } else {
                    d.makeNew = [] { return std::any(T(U{})); };
                }
            }
            if constexpr (Detail::JsonConvertible<U>) {
                d.toJson = [](const std::any& v) {
                    const T value = CastPersisted<T>(v);
                    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
                };
                d.fromJson = [](const nlohmann::ordered_json& json) {
                    if (json.is_null()) {
                        return std::any();
                    }
                    if constexpr (std::is_same_v<T, std::shared_ptr<U>>) {
                        return std::any(std::make_shared<U>(json.template get<U>()));
                    } else {
                        return std::any(T(json.template get<U>()));
                    }
                };
            }
        } else {
            d.makeZero = [] { return std::any(T{}); };
            d.makeNew = d.makeZero;
            if constexpr (std::equality_comparable<T>) {
                d.isDefault = [](const std::any& v) { return !v.has_value() || CastPersisted<T>(v) == T{}; };
            } else {
                d.isDefault = [](const std::any& v) { return !v.has_value(); };
            }
            if constexpr (Detail::JsonConvertible<T>) {
                d.toJson = [](const std::any& v) { return nlohmann::ordered_json(CastPersisted<T>(v)); };
                d.fromJson = [](const nlohmann::ordered_json& json) { return std::any(json.template get<T>()); };
            }
        }
        return d;
    }());
    return described;
}

}  // namespace Vesk::Shared::Common
