#pragma once
// How saved keys and values appear in JSON assets: enumerations with registered names
// by name (a number is read too), everything else through nlohmann's conversions.
#include <Runtime/EnumTraits.hpp>

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

namespace Mirel::Detail {

template <typename T>
T ReadSaved(const nlohmann::json& json) {
    if constexpr (std::is_enum_v<T>) {
        if (json.is_string()) {
            return Runtime::ParseEnum<T>(json.get_ref<const std::string&>());
        }
        return static_cast<T>(json.get<std::underlying_type_t<T>>());
    } else {
        return json.get<T>();
    }
}

template <typename T>
nlohmann::json WriteSaved(const T& value) {
    if constexpr (Runtime::RegisteredEnum<T>) {
        return Runtime::EnumName(value);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else {
        return nlohmann::json(value);
    }
}

}  // namespace Mirel::Detail
