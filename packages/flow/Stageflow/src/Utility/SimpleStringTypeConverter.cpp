/*
 * Turns text into a typed value held in std::any, with an empty any meaning that the text does not
 * fit. Converters are kept per C++ type in a shared instance that starts with the built-ins. Enum
 * types go round that map and use the parser in their FlowType entry.
 */
#include "Vesk/Stageflow/Utility/SimpleStringTypeConverter.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace Vesk::Stageflow {

namespace {

// An optional sign, digits, surrounding white space; none when it does not fit T.
template <typename T>
std::any ParseInteger(std::string_view text) {
    text = FlowTypes::Trim(text);
    // std::from_chars does not accept a leading plus, so it is removed by hand. The sign test
    // after it stops "+-5" from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            return {};
        }
    }
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // All three tests are needed: "12a" parses but stops before the end, and "70000" for an int16
    // reports a range error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return {};
    }
    return value;
}

// from_chars reads "." as the decimal separator whatever the C and C++ locales say,
// which is the point: a flow reads the same on a phone set to German.
template <typename T>
std::any ParseFloat(std::string_view text) {
    text = FlowTypes::Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Only a minus needs refusing here, since from_chars itself fails on a second plus.
        if (!text.empty() && text.front() == '-') {
            return {};
        }
    }
    T value{};
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan"; the isfinite test turns those away.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return {};
    }
    return value;
}

std::any ParseBool(std::string_view text) {
    // Case and outer white space are ignored, so " TRUE " is true, while "1" and "yes" give an
    // empty any.
    text = FlowTypes::Trim(text);
    if (FlowTypes::EqualsIgnoreCase(text, "True")) {
        return true;
    }
    if (FlowTypes::EqualsIgnoreCase(text, "False")) {
        return false;
    }
    return {};
}

std::any ParseChar(const std::string_view text) {
    // The text is not trimmed, so a single space is a valid char. A character that takes several
    // bytes in UTF-8 is refused.
    if (text.size() != 1) {
        return {};
    }
    return text.front();
}

std::any ParseString(const std::string_view text) { return std::string(text); }

std::unique_ptr<SimpleStringTypeConverter>& Slot() {
    static std::unique_ptr<SimpleStringTypeConverter> instance;
    return instance;
}

}  // namespace

SimpleStringTypeConverter::SimpleStringTypeConverter() { RegisterBuiltIns(); }

void SimpleStringTypeConverter::RegisterBuiltIns() {
    RegisterConverter(typeid(std::uint16_t), ParseInteger<std::uint16_t>);
    RegisterConverter(typeid(std::int16_t), ParseInteger<std::int16_t>);
    RegisterConverter(typeid(std::uint32_t), ParseInteger<std::uint32_t>);
    RegisterConverter(typeid(std::int32_t), ParseInteger<std::int32_t>);
    RegisterConverter(typeid(std::uint64_t), ParseInteger<std::uint64_t>);
    RegisterConverter(typeid(std::int64_t), ParseInteger<std::int64_t>);
    RegisterConverter(typeid(float), ParseFloat<float>);
    RegisterConverter(typeid(double), ParseFloat<double>);
    RegisterConverter(typeid(bool), ParseBool);
    RegisterConverter(typeid(char), ParseChar);
    RegisterConverter(typeid(std::string), ParseString);
}

SimpleStringTypeConverter& SimpleStringTypeConverter::Instance() {
    std::unique_ptr<SimpleStringTypeConverter>& slot = Slot();
    if (!slot) {
        // Built on demand, so the first call after ResetForTests gets a fresh instance with just
        // the built-ins.
        slot.reset(new SimpleStringTypeConverter());
    }
    return *slot;
}

// References taken from Instance() before this call dangle, and converters added later than the
// built-ins are lost.
void SimpleStringTypeConverter::ResetForTests() { Slot().reset(); }

void SimpleStringTypeConverter::RegisterConverter(const std::type_index type, Converter converter) {
    // A later registration for the same type replaces the earlier one, built-ins included.
    typeConverters_[type] = std::move(converter);
}

std::any SimpleStringTypeConverter::Convert(const FlowType type, const std::string_view text) const {
    if (type == nullptr) {
        return {};
    }
    if (type->isEnum) {
        // An enum without a parser yields an empty any rather than falling back to
        // typeConverters_.
        return type->parseEnum ? type->parseEnum(text) : std::any();
    }
    return Convert(type->type, text);
}

std::any SimpleStringTypeConverter::Convert(const std::type_index type, const std::string_view text) const {
    // The two overloads call each other but cannot loop, because an enum entry is answered by
    // parseEnum in the other overload.
    if (const FlowType registered = FlowTypes::Find(type); registered != nullptr && registered->isEnum) {
        return Convert(registered, text);
    }
    const auto found = typeConverters_.find(type);
    if (found == typeConverters_.end()) {
        return {};
    }
    return found->second(text);
}

}  // namespace Vesk::Stageflow
