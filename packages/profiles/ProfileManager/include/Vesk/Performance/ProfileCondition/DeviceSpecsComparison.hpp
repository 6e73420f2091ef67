#pragma once
// One comparison of a device fact with a stored value.
#include <cstdint>
#include <string>

#include <Runtime/EnumTraits.hpp>

#include "Vesk/Performance/ProfileCondition/DeviceSpecsProvider.hpp"

namespace Vesk::Performance {

// Which device fact a comparison reads, and its type (text, int32 or float).
enum class DeviceSpecField : std::int32_t {
    DeviceType = 0,          // int32
    DeviceModel = 1,         // text
    GraphicsDeviceType = 2,  // int32
    GraphicsDeviceName = 3,  // text
    GraphicsMemorySize = 4,  // int32
    SystemMemorySize = 5,    // int32
    ScreenDpi = 6,           // float
    DeviceTier = 7,          // Tier as int32
    RuntimePlatform = 8,     // int32
};

class DeviceSpecsComparison {
public:
    enum class Comparison : std::int32_t {
        Equal = 0,
        Greater = 1,
        Less = 2,
        GreaterEqual = 3,
        LessEqual = 4,
        EqualIgnoreCase = 5,
        Regex = 6,
        RegexIgnoreCase = 7,
    };

    // All three are stored; the field decides which one is read.
    struct ComparisonValue {
        std::string StringValue;
        std::int32_t IntValue = 0;
        float FloatValue = 0.0f;
    };

    DeviceSpecsComparison() = default;
    DeviceSpecsComparison(DeviceSpecField field, Comparison comparison, std::string value);
    DeviceSpecsComparison(DeviceSpecField field, Comparison comparison, std::int32_t value);
    DeviceSpecsComparison(DeviceSpecField field, Comparison comparison, float value);
    virtual ~DeviceSpecsComparison() = default;

    // Texts: ordinal (UTF-16 code unit) order, ordinal equality ignoring case, or a regular
    // expression that matches anywhere (built at each call; a bad one throws
    // std::regex_error). Numbers: their own order; the text-only comparisons throw
    // NotImplementedException. An unknown field or comparison throws
    // ArgumentOutOfRangeException.
    virtual bool Evaluate(const IDeviceSpecsProvider& provider) const;

    DeviceSpecField field = DeviceSpecField::DeviceType;
    Comparison comparison = Comparison::Equal;
    ComparisonValue value;

private:
    bool CompareStrings(const std::string& lhs) const;
    template <typename T>
    bool Compare(T lhs, T rhs) const;
};

}  // namespace Vesk::Performance

RUNTIME_ENUM_NAMES(Vesk::Performance::DeviceSpecField, {Vesk::Performance::DeviceSpecField::DeviceType, "DeviceType"},
                   {Vesk::Performance::DeviceSpecField::DeviceModel, "DeviceModel"},
                   {Vesk::Performance::DeviceSpecField::GraphicsDeviceType, "GraphicsDeviceType"},
                   {Vesk::Performance::DeviceSpecField::GraphicsDeviceName, "GraphicsDeviceName"},
                   {Vesk::Performance::DeviceSpecField::GraphicsMemorySize, "GraphicsMemorySize"},
                   {Vesk::Performance::DeviceSpecField::SystemMemorySize, "SystemMemorySize"},
                   {Vesk::Performance::DeviceSpecField::ScreenDpi, "ScreenDpi"},
                   {Vesk::Performance::DeviceSpecField::DeviceTier, "DeviceTier"},
                   {Vesk::Performance::DeviceSpecField::RuntimePlatform, "RuntimePlatform"});
RUNTIME_ENUM_NAMES(Vesk::Performance::DeviceSpecsComparison::Comparison,
                   {Vesk::Performance::DeviceSpecsComparison::Comparison::Equal, "Equal"},
                   {Vesk::Performance::DeviceSpecsComparison::Comparison::Greater, "Greater"},
                   {Vesk::Performance::DeviceSpecsComparison::Comparison::Less, "Less"},
                   {Vesk::Performance::DeviceSpecsComparison::Comparison::GreaterEqual, "GreaterEqual"},
                   {Vesk::Performance::DeviceSpecsComparison::Comparison::LessEqual, "LessEqual"},
                   {Vesk::Performance::DeviceSpecsComparison::Comparison::EqualIgnoreCase, "EqualIgnoreCase"},
                   {Vesk::Performance::DeviceSpecsComparison::Comparison::Regex, "Regex"},
                   {Vesk::Performance::DeviceSpecsComparison::Comparison::RegexIgnoreCase, "RegexIgnoreCase"});
