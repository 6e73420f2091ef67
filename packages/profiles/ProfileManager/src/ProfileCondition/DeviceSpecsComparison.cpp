#include "Vesk/Performance/ProfileCondition/DeviceSpecsComparison.hpp"

#include <cmath>
#include <regex>

#include <Runtime/Exceptions.hpp>
#include <Runtime/Text.hpp>

namespace Vesk::Performance {

namespace {

constexpr const char* OutOfRange = "Specified argument was out of the range of valid values.";

// Ordinal order over UTF-16 code units, as the stored texts were compared when authored.
int OrdinalCompare(const std::string& lhs, const std::string& rhs) {
    const std::u16string a = Runtime::ToUtf16(lhs);
    const std::u16string b = Runtime::ToUtf16(rhs);
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Floats: NaN orders below every number and equals itself.
int OrderOf(const float lhs, const float rhs) {
    if (std::isnan(lhs)) {
        return std::isnan(rhs) ? 0 : -1;
    }
    if (std::isnan(rhs)) {
        return 1;
    }
    return lhs < rhs ? -1 : (lhs > rhs ? 1 : 0);
}

int OrderOf(const std::int32_t lhs, const std::int32_t rhs) { return lhs < rhs ? -1 : (lhs > rhs ? 1 : 0); }

}  // namespace

DeviceSpecsComparison::DeviceSpecsComparison(const DeviceSpecField field, const Comparison comparison,
                                             std::string value)
    : field(field), comparison(comparison) {
    this->value.StringValue = std::move(value);
}

DeviceSpecsComparison::DeviceSpecsComparison(const DeviceSpecField field, const Comparison comparison,
                                             const std::int32_t value)
    : field(field), comparison(comparison) {
    this->value.IntValue = value;
}

DeviceSpecsComparison::DeviceSpecsComparison(const DeviceSpecField field, const Comparison comparison,
                                             const float value)
    : field(field), comparison(comparison) {
    this->value.FloatValue = value;
}

bool DeviceSpecsComparison::Evaluate(const IDeviceSpecsProvider& provider) const {
    switch (field) {
        case DeviceSpecField::DeviceModel: return CompareStrings(provider.DeviceModel());
        case DeviceSpecField::GraphicsDeviceName: return CompareStrings(provider.GraphicsDeviceName());
        case DeviceSpecField::ScreenDpi: return Compare<float>(provider.ScreenDpi(), value.FloatValue);
        case DeviceSpecField::DeviceTier:
            return Compare<std::int32_t>(static_cast<std::int32_t>(provider.DeviceTier()), value.IntValue);
        case DeviceSpecField::DeviceType: return Compare<std::int32_t>(provider.DeviceType(), value.IntValue);
        case DeviceSpecField::GraphicsDeviceType:
            return Compare<std::int32_t>(provider.GraphicsDeviceType(), value.IntValue);
        case DeviceSpecField::GraphicsMemorySize:
            return Compare<std::int32_t>(provider.GraphicsMemorySize(), value.IntValue);
        case DeviceSpecField::SystemMemorySize:
            return Compare<std::int32_t>(provider.SystemMemorySize(), value.IntValue);
        case DeviceSpecField::RuntimePlatform:
            return Compare<std::int32_t>(provider.RuntimePlatform(), value.IntValue);
    }
    throw Runtime::ArgumentOutOfRangeException(OutOfRange, "field");
}

bool DeviceSpecsComparison::CompareStrings(const std::string& lhs) const {
    switch (comparison) {
        case Comparison::Equal: return OrdinalCompare(lhs, value.StringValue) == 0;
        case Comparison::Greater: return OrdinalCompare(lhs, value.StringValue) > 0;
        case Comparison::Less: return OrdinalCompare(lhs, value.StringValue) < 0;
        case Comparison::GreaterEqual: return OrdinalCompare(lhs, value.StringValue) >= 0;
        case Comparison::LessEqual: return OrdinalCompare(lhs, value.StringValue) <= 0;
        case Comparison::EqualIgnoreCase:
            return Runtime::ToLowerInvariant(lhs) == Runtime::ToLowerInvariant(value.StringValue);
        case Comparison::Regex: return std::regex_search(lhs, std::regex(value.StringValue, std::regex::ECMAScript));
        case Comparison::RegexIgnoreCase:
            return std::regex_search(lhs, std::regex(value.StringValue, std::regex::ECMAScript | std::regex::icase));
    }
    throw Runtime::ArgumentOutOfRangeException(OutOfRange, "comparison");
}

template <typename T>
bool DeviceSpecsComparison::Compare(const T lhs, const T rhs) const {
    const int order = OrderOf(lhs, rhs);
    switch (comparison) {
        case Comparison::Equal: return order == 0;
        case Comparison::Greater: return order > 0;
        case Comparison::Less: return order < 0;
        case Comparison::GreaterEqual: return order >= 0;
        case Comparison::LessEqual: return order <= 0;
        case Comparison::EqualIgnoreCase:
            throw Runtime::NotImplementedException("Case insensitive equality comparison only supported for strings");
        case Comparison::Regex: throw Runtime::NotImplementedException("Regex comparison only supported for strings");
        case Comparison::RegexIgnoreCase:
            throw Runtime::NotImplementedException("Regex case insensitive comparison only supported for strings");
    }
    throw Runtime::ArgumentOutOfRangeException(OutOfRange, "comparison");
}

}  // namespace Vesk::Performance
