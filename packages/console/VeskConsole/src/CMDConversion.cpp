// Text to typed arguments: the converters of CMDHelper.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Runtime/Text.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDStrings.hpp"

namespace Vesk::VeskConsole {

namespace {

[[noreturn]] void ThrowFormat() { throw Runtime::FormatException("Input string was not in a correct format."); }

// Accepts just the two words, in either case and with spaces around them. "1" is refused here,
// although ConvertValueToType turns the number 1 into true.
bool ParseBool(std::string_view text) {
    const std::string_view trimmed = Runtime::Trim(text);
    if (Runtime::EqualsOrdinalIgnoreCase(trimmed, "true")) {
        return true;
    }
    if (Runtime::EqualsOrdinalIgnoreCase(trimmed, "false")) {
        return false;
    }
    throw Runtime::FormatException("String '" + std::string(text) + "' was not recognized as a valid Boolean.");
}

// Compares ASCII codes, so the result does not depend on the locale and a negative char is no
// problem, as it would be for std::isdigit.
bool IsDigit(const char c) { return c >= '0' && c <= '9'; }

// A decimal number, or "Infinity" or "NaN" as the invariant culture spells them, after one
// optional sign.
// std::from_chars alone would take a second sign ("+-5") and the C library's own
// spellings ("inf", "nan(123)"), so the word is checked before it converts.
template <typename F>
F ParseFloating(std::string_view text) {
    const std::string_view trimmed = Runtime::Trim(text);
    std::string_view unsigned_ = trimmed;
    // The sign is taken off here and applied at the end: "-2.5" is read as 2.5 and then negated.
    const bool negative = unsigned_.starts_with('-');
    if (negative || unsigned_.starts_with('+')) {
        unsigned_.remove_prefix(1);
    }
    // These two words are case-sensitive: "infinity" falls through to the digit check and is
    // refused. A sign before "NaN" is accepted and has no effect.
    if (unsigned_ == "Infinity") {
        return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    }
    if (unsigned_ == "NaN") {
        return std::numeric_limits<F>::quiet_NaN();
    }
    // Lets ".5" through but stops "inf" and the second sign of "+-5". A lone "." passes this check
    // and is refused by std::from_chars.
    if (unsigned_.empty() || !(IsDigit(unsigned_.front()) || unsigned_.front() == '.')) {
        ThrowFormat();
    }
    const char* const begin = unsigned_.data();
    const char* const end = begin + unsigned_.size();
    F value{};
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    // Text left over is a format error, and it is tested before the range: "1e999x" is malformed,
    // while "1e999" overflows. Exponents such as "1e3" are accepted.
    if (error == std::errc::invalid_argument || stop != end) {
        ThrowFormat();
    }
    if (error == std::errc::result_out_of_range) {
        throw Runtime::OverflowException("Value was either too large or too small.");
    }
    return negative ? -value : value;
}

// Decimal after one optional sign; hexadecimal digits after "0x" or "#".
template <typename I>
I ParseInteger(std::string_view text) {
    // The prefix must come first, so a signed hexadecimal such as "-0x10" is read as decimal,
    // stops at the 'x' and is refused.
    std::string_view trimmed = Runtime::Trim(text);
    int base = 10;
    if (trimmed.starts_with("0x") || trimmed.starts_with("0X")) {
        trimmed.remove_prefix(2);
        base = 16;
    } else if (trimmed.starts_with("#")) {
        trimmed.remove_prefix(1);
        base = 16;
    }
    const char* begin = trimmed.data();
    const char* const end = begin + trimmed.size();
    if (base == 16) {
        // Hexadecimal reads the bit pattern of the type's width; std::from_chars takes no
        // sign in base 16 for an unsigned type.
        using Unsigned = std::make_unsigned_t<I>;
        // For an 8-bit signed type "0xFF" reads as 255 and becomes -1, while "0x100" does not fit
        // and overflows. Parsing into the signed type would refuse "0xFF".
        Unsigned bits{};
        const auto [stop, error] = std::from_chars(begin, end, bits, 16);
        // begin == end catches a prefix with nothing after it, such as "0x" or "#".
        if (begin == end || error == std::errc::invalid_argument || stop != end) {
            ThrowFormat();
        }
        if (error == std::errc::result_out_of_range) {
            throw Runtime::OverflowException("Value was either too large or too small.");
        }
        return static_cast<I>(bits);
    }
    // One sign, then digits: std::from_chars reads a '-' itself, so after a '+' it must
    // not see another sign.
    const bool plus = begin != end && *begin == '+';
    if (plus) {
        ++begin;
    }
    // Looks past a '-' just to check that a digit follows, and only when there was no '+'. For
    // "+-5" it stays on the '-', which is not a digit, so the text is refused.
    const char* const digits = !plus && begin != end && *begin == '-' ? begin + 1 : begin;
    if (digits == end || !IsDigit(*digits)) {
        ThrowFormat();
    }
    I value{};
    // Starts at the '-' and not at the digits, so the lowest value parses directly: "-128" fits 8
    // bits, while 128 to be negated would not. For an unsigned type std::from_chars takes no '-',
    // so "-5" is a format error and not an overflow.
    const auto [stop, error] = std::from_chars(begin, end, value, 10);
    if (error == std::errc::invalid_argument || stop != end) {
        ThrowFormat();
    }
    if (error == std::errc::result_out_of_range) {
        throw Runtime::OverflowException("Value was either too large or too small.");
    }
    return value;
}

// Text goes through ParseInteger and must be a whole number; other values are rounded. So the text
// "2.5" is refused, while the number 2.5 becomes 2, as the default rounding mode sends halves to
// the even neighbour.
template <typename I>
I IntegerFrom(const std::any& value) {
    if (const auto* text = std::any_cast<std::string>(&value)) {
        return ParseInteger<I>(*text);
    }
    const double number = std::nearbyint(ValueTypes::ToDouble(value));
    // The bounds are exact powers of two: double(max) rounds up to 2^digits for the wide
    // types, so "<= max" would let 2^63 and 2^64 through to an overflowing cast.
    const double limit = std::ldexp(1.0, std::numeric_limits<I>::digits);
    // For an 8-bit signed type digits is 7, giving -128 up to but not including 128; for the
    // unsigned one it is 8, giving 0 up to but not including 256.
    const double lowest = std::numeric_limits<I>::is_signed ? -limit : 0.0;
    // Written as a negated range so that NaN, which fails both comparisons, throws here instead of
    // reaching a cast with undefined behaviour.
    if (!(number >= lowest && number < limit)) {
        throw Runtime::OverflowException("Value was either too large or too small.");
    }
    return static_cast<I>(number);
}

template <typename F>
F FloatingFrom(const std::any& value) {
    if (const auto* text = std::any_cast<std::string>(&value)) {
        // A comma counts as the decimal separator: "1,5" gives 1.5 and "1,234" gives 1.234, not a
        // thousand. "1,234.5" ends up with two dots and is refused. Typed command arguments do not
        // pass here, so there "1,5" is a format error.
        return ParseFloating<F>(Runtime::ReplaceAll(*text, ",", "."));
    }
    return static_cast<F>(ValueTypes::ToDouble(value));
}

// Names are compared first, ignoring case, and the first match wins. Other text must be an
// integer, hexadecimal included, and it is not checked against the members here.
std::any ParseEnum(const EnumTypeInfo& info, std::string_view text) {
    const std::string_view trimmed = Runtime::Trim(text);
    for (const auto& [name, number] : info.members) {
        if (Runtime::EqualsOrdinalIgnoreCase(name, trimmed)) {
            return info.fromNumber(number);
        }
    }
    return info.fromNumber(ParseInteger<std::int64_t>(trimmed));
}

// The std::any holds exactly a T, which matters because CompareParameters and std::any_cast match
// types exactly, without conversions.
template <typename T>
CMDHelper::TextConverter ConverterOf(T (*parse)(std::string_view)) {
    return [parse](const std::string& text) { return std::any(parse(text)); };
}

}  // namespace

// Matches the exact type; nullopt tells the caller that no converter exists.
std::optional<CMDHelper::TextConverter> CMDHelper::InternalGetConverter(std::type_index type) {
    if (type == typeid(bool)) return ConverterOf<bool>(&ParseBool);
    if (type == typeid(float)) return ConverterOf<float>(&ParseFloating<float>);
    if (type == typeid(double)) return ConverterOf<double>(&ParseFloating<double>);
    if (type == typeid(std::int32_t)) return ConverterOf<std::int32_t>(&ParseInteger<std::int32_t>);
    if (type == typeid(std::uint32_t)) return ConverterOf<std::uint32_t>(&ParseInteger<std::uint32_t>);
    if (type == typeid(std::int64_t)) return ConverterOf<std::int64_t>(&ParseInteger<std::int64_t>);
    if (type == typeid(std::uint64_t)) return ConverterOf<std::uint64_t>(&ParseInteger<std::uint64_t>);
    if (type == typeid(std::int16_t)) return ConverterOf<std::int16_t>(&ParseInteger<std::int16_t>);
    if (type == typeid(std::uint16_t)) return ConverterOf<std::uint16_t>(&ParseInteger<std::uint16_t>);
    if (type == typeid(std::uint8_t)) return ConverterOf<std::uint8_t>(&ParseInteger<std::uint8_t>);
    if (type == typeid(std::int8_t)) return ConverterOf<std::int8_t>(&ParseInteger<std::int8_t>);
    if (type == typeid(std::string)) {
        // Text is passed on as it is, untrimmed, unlike the input of the parsers above.
        return TextConverter([](const std::string& text) { return std::any(text); });
    }
    // The converter keeps this pointer, so the enum's description must outlive it.
    if (const EnumTypeInfo* info = ValueTypes::FindEnum(type)) {
        return TextConverter([info](const std::string& text) { return ParseEnum(*info, text); });
    }
    return std::nullopt;
}

std::vector<std::any> CMDHelper::CastParameters(const std::string& commandLine, const MethodInfo& method,
                                                const std::vector<std::string>& parameters) {
    const std::vector<ParameterInfo>& declared = method.parameters;
    // A lone string array takes the words unconverted and in whatever number, none included, so
    // the count checks below do not apply.
    if (declared.size() == 1 && declared[0].type == typeid(std::vector<std::string>)) {
        return {std::any(parameters)};
    }
    if (parameters.size() > declared.size()) {
        throw CMDNumberOfParameterExceptionException(commandLine, method);
    }
    std::vector<std::any> arguments;
    arguments.reserve(declared.size());
    // Words fill the parameters from the left and defaults complete the rest. For (int a, int b =
    // 5) the word "3" gives 3 and 5; no words at all throws, since a has no default.
    for (std::size_t i = 0; i < declared.size(); ++i) {
        const ParameterInfo& parameter = declared[i];
        if (i < parameters.size()) {
            // Looked up just for a parameter that received a word, so a type without a converter
            // is still usable through its default value.
            const std::optional<TextConverter> converter = InternalGetConverter(parameter.type);
            if (!converter) {
                throw CMDTypeConverterNotFoundException(parameter.type);
            }
            try {
                arguments.push_back((*converter)(parameters[i]));
            } catch (const std::exception&) {
                // Replaces the parser's format or overflow error with one that names the word, the
                // wanted type and the method.
                throw CMDParameterParsingException(commandLine, parameter.type, parameters[i], method);
            }
        } else if (parameter.HasDefaultValue()) {
            arguments.push_back(parameter.defaultValue);
        } else {
            throw CMDNumberOfParameterExceptionException(commandLine, method);
        }
    }
    return arguments;
}

// Converts a value that may already be typed, where CastParameters starts from words. Types not
// listed, strings and enums among them, come back unchanged.
std::any CMDHelper::ConvertValueToType(std::type_index type, const std::any& value) {
    if (type == typeid(bool)) {
        if (const auto* text = std::any_cast<std::string>(&value)) {
            return ParseBool(*text);
        }
        // Not rounded first, so 0.5 is true; just zero is false.
        return ValueTypes::ToDouble(value) != 0.0;
    }
    if (type == typeid(float)) return FloatingFrom<float>(value);
    if (type == typeid(double)) return FloatingFrom<double>(value);
    if (type == typeid(std::int32_t)) return IntegerFrom<std::int32_t>(value);
    if (type == typeid(std::uint32_t)) return IntegerFrom<std::uint32_t>(value);
    if (type == typeid(std::int64_t)) return IntegerFrom<std::int64_t>(value);
    if (type == typeid(std::uint64_t)) return IntegerFrom<std::uint64_t>(value);
    if (type == typeid(std::int16_t)) return IntegerFrom<std::int16_t>(value);
    if (type == typeid(std::uint16_t)) return IntegerFrom<std::uint16_t>(value);
    if (type == typeid(std::uint8_t)) return IntegerFrom<std::uint8_t>(value);
    if (type == typeid(std::int8_t)) return IntegerFrom<std::int8_t>(value);
    return value;
}

// A null list means no arguments. Default values are not considered: the count must be equal.
bool CMDHelper::CompareParameters(const MethodInfo& method, const std::vector<std::any>* arguments) {
    if (arguments == nullptr) {
        return method.parameters.empty();
    }
    if (arguments->size() != method.parameters.size()) {
        return false;
    }
    for (std::size_t i = 0; i < arguments->size(); ++i) {
        // An exact match is needed: a 32-bit integer does not match a 64-bit parameter, and an
        // empty std::any has the type void and so fails against a value parameter.
        if (std::type_index((*arguments)[i].type()) != method.parameters[i].type) {
            return false;
        }
    }
    return true;
}

}  // namespace Vesk::VeskConsole
