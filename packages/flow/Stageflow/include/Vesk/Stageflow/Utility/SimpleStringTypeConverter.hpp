#pragma once
// Text to typed values, the same on every device: numbers always read with "." as the
// decimal separator (never the device's language), booleans as "True"/"False" in any
// letter case, a char from a text of exactly one character, enumerations by member name
// or number in any letter case. Every failure gives none (an empty std::any).
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "Vesk/Stageflow/Utility/FlowTypes.hpp"

namespace Vesk::Stageflow {

class SimpleStringTypeConverter {
public:
    using Converter = std::function<std::any(std::string_view)>;

    // The singleton; created with the built-in converters on first use.
    static SimpleStringTypeConverter& Instance();

    // Sets or replaces the converter for the type.
    void RegisterConverter(std::type_index type, Converter converter);

    // An enumeration type: its member parse; otherwise the registered converter's result;
    // none when the type is none or has no converter.
    std::any Convert(FlowType type, std::string_view text) const;
    std::any Convert(std::type_index type, std::string_view text) const;

    template <typename T>
    std::optional<T> Convert(std::string_view text) const {
        const std::any value = Convert(std::type_index(typeid(T)), text);
        if (const T* typed = std::any_cast<T>(&value)) {
            return *typed;
        }
        return std::nullopt;
    }

    // Back to the built-in converters.
    static void ResetForTests();

private:
    SimpleStringTypeConverter();
    void RegisterBuiltIns();

    std::unordered_map<std::type_index, Converter> typeConverters_;
};

}  // namespace Vesk::Stageflow
