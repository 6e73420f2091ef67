#pragma once
// The value types a flow can name in its description files: a table of type names to
// C++ types, filled with the built-in types and by registration, so a typed configuration
// value or a structured value is read only into a type that was registered for it (a
// name nobody registered resolves to none, never to a guess).
//
//   Vesk::Stageflow::FlowTypes::RegisterEnum<Difficulty>("Game.Difficulty");
//   Vesk::Stageflow::FlowTypes::RegisterStructured<Reward>("Game.Reward");
//
// Built-in names: "int16", "uint16", "int32", "uint32", "int64", "uint64", "float",
// "double", "bool", "char", "string". Values travel as std::any; an empty any is none.
#include <Runtime/EnumTraits.hpp>
#include <Vesk/Json/JsonSerializer.hpp>

#include <algorithm>
#include <any>
#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace Vesk::Stageflow {

struct FlowTypeInfo {
    std::string name;  // the qualified name description files use
    std::type_index type = typeid(void);
    bool isEnum = false;
    // Enumerations only: a member name or number, letter case ignored; none on failure.
    std::function<std::any(std::string_view)> parseEnum;
    // Structured types only: the JSON facade's reading and compact writing of a value.
    std::function<std::any(std::string_view json)> fromJson;
    std::function<std::string(const std::any&)> toJson;
};

// A registered type, or nullptr for none. Entries live for the process.
using FlowType = const FlowTypeInfo*;

class FlowTypes {
public:
    // The type registered under the name (exact spelling), or nullptr.
    static FlowType Find(std::string_view name);
    // The type registered for the C++ type, or nullptr.
    static FlowType Find(std::type_index type);
    template <typename T>
    static FlowType Of() {
        return Find(typeid(T));
    }
    // The registered type of the value held, or nullptr (also for none).
    static FlowType OfValue(const std::any& value);

    // Registers (or replaces) a name. The built-in types are always present.
    static FlowType Register(FlowTypeInfo info);

    template <typename E>
        requires std::is_enum_v<E>
    static FlowType RegisterEnum(std::string name) {
        FlowTypeInfo info;
        info.name = std::move(name);
        info.type = typeid(E);
        info.isEnum = true;
        info.parseEnum = [](std::string_view text) -> std::any {
            E value{};
            if (TryParseEnumIgnoreCase(text, value)) {
                return value;
            }
            return {};
        };
        return Register(std::move(info));
    }

    // A type read and written as JSON through the kit's facade (T describes its members).
    template <typename T>
    static FlowType RegisterStructured(std::string name) {
        FlowTypeInfo info;
        info.name = std::move(name);
        info.type = typeid(T);
        info.fromJson = [](std::string_view json) -> std::any { return Json::JsonSerializer::Deserialize<T>(json); };
        info.toJson = [](const std::any& value) -> std::string {
            return Json::JsonSerializer::Serialize(std::any_cast<const T&>(value), false);
        };
        return Register(std::move(info));
    }

    // Drops every registered type except the built-ins.
    static void ResetForTests();

    // Member name (any letter case) or decimal number, surrounding white space allowed.
    template <typename E>
    static bool TryParseEnumIgnoreCase(std::string_view text, E& out) {
        const std::string_view trimmed = Trim(text);
        for (const Runtime::EnumEntry<E>& entry : Runtime::EnumTraits<E>::Entries()) {
            if (EqualsIgnoreCase(entry.name, trimmed)) {
                out = entry.value;
                return true;
            }
        }
        return Runtime::TryParseEnum(trimmed, out);
    }

    static std::string_view Trim(std::string_view text);
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
};

}  // namespace Vesk::Stageflow
