#pragma once
// The value types console members use, by std::type_index: their short names in messages
// ("Int32", "Single", "String"), their text forms, and for enumerations the member names
// ordered by value. Built-in types are known; an enumeration with registered names is
// added when a member or parameter of that type is described.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "Runtime/EnumTraits.hpp"
#include "Runtime/TypeName.hpp"

namespace Vesk::VeskConsole {

struct EnumTypeInfo {
    std::string shortName;
    // Member names with their values, ordered by value.
    std::vector<std::pair<std::string, std::int64_t>> members;
    std::function<std::any(std::int64_t)> fromNumber;
    std::function<std::int64_t(const std::any&)> toNumber;
};

class ValueTypes {
public:
    template <typename E>
        requires std::is_enum_v<E>
    static void RegisterEnum() {
        if (FindEnum(typeid(E)) != nullptr) {
            return;
        }
        EnumTypeInfo info;
        info.shortName = std::string(Runtime::ShortTypeName<E>());
        if constexpr (Runtime::RegisteredEnum<E>) {
            for (const Runtime::EnumEntry<E>& entry : Runtime::EnumTraits<E>::Entries()) {
                info.members.emplace_back(std::string(entry.name), static_cast<std::int64_t>(entry.value));
            }
        }
        info.fromNumber = [](std::int64_t value) { return std::any(static_cast<E>(value)); };
        info.toNumber = [](const std::any& value) { return static_cast<std::int64_t>(std::any_cast<E>(value)); };
        StoreEnum(typeid(E), std::move(info));
    }

    static const EnumTypeInfo* FindEnum(std::type_index type);

    // "Int32", "Single", "String", "Boolean", "String[]", an enumeration's or a described
    // class's short name; "Object" for anything else.
    static std::string ShortName(std::type_index type);

    // The value's text form: "True"/"False", decimal numbers, shortest round-trip floats,
    // an enumeration's member name, texts as they are; "null" for an empty value.
    static std::string ToText(const std::any& value);

    // A number read from a boxed numeric value (bool, integers, float, double); throws
    // InvalidCastException otherwise.
    static double ToDouble(const std::any& value);

private:
    static void StoreEnum(std::type_index type, EnumTypeInfo info);
};

}  // namespace Vesk::VeskConsole
