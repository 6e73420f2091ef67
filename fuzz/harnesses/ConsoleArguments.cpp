// Console arguments, as command-line words and as widget values, for every parameter type:
// a value of exactly the parameter's type, or an exception. A plain decimal word is taken
// exactly when it fits the integer type, with its value; a widget's number is taken exactly
// when its rounded value fits. A word is taken only in its type's grammar: an integer is one
// optional sign and decimal digits, or hexadecimal digits after "0x" or "#"; a float is one
// optional sign and a decimal number (finite), "Infinity" or "NaN".
#include <Runtime/Text.hpp>
#include <Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp>

#include <any>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace {

using Vesk::VeskConsole::CMDHelper;

// The word's value when it is an optional '-' and 1 to 38 decimal digits.
std::optional<__int128> PlainDecimal(const std::string& word) {
    const bool negative = !word.empty() && word[0] == '-';
    const std::size_t digits = word.size() - (negative ? 1 : 0);
    if (digits == 0 || digits > 38) {
        return std::nullopt;
    }
    __int128 value = 0;
    for (std::size_t i = negative ? 1 : 0; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (word[i] - '0');
    }
    return negative ? -value : value;
}

bool IsDigit(const char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(const char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string_view WithoutSign(std::string_view word) {
    if (word.starts_with('+') || word.starts_with('-')) {
        word.remove_prefix(1);
    }
    return word;
}

bool AllOf(const std::string_view text, bool (*accepted)(char)) {
    for (const char c : text) {
        if (!accepted(c)) {
            return false;
        }
    }
    return !text.empty();
}

bool InIntegerGrammar(const std::string& word) {
    std::string_view text = Runtime::Trim(word);
    if (text.starts_with("0x") || text.starts_with("0X") || text.starts_with("#")) {
        text.remove_prefix(text[0] == '#' ? 1 : 2);
        return AllOf(text, &IsHexDigit);
    }
    return AllOf(WithoutSign(text), &IsDigit);
}

enum class FloatForm { None, Decimal, Infinity, NaN };

FloatForm FloatFormOf(const std::string& word) {
    const std::string_view text = WithoutSign(Runtime::Trim(word));
    if (text == "Infinity") {
        return FloatForm::Infinity;
    }
    if (text == "NaN") {
        return FloatForm::NaN;
    }
    std::size_t i = 0;
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
        }
    }
    if (digits == 0) {
        return FloatForm::None;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        const std::string_view exponent = WithoutSign(text.substr(i + 1));
        return AllOf(exponent, &IsDigit) ? FloatForm::Decimal : FloatForm::None;
    }
    return i == text.size() ? FloatForm::Decimal : FloatForm::None;
}

template <typename I>
void CheckInteger(const std::string& word, const double number) {
    constexpr __int128 min = std::numeric_limits<I>::min();
    constexpr __int128 max = std::numeric_limits<I>::max();
    const std::optional<__int128> plain = PlainDecimal(word);
    try {
        const std::any value = (*CMDHelper::InternalGetConverter(typeid(I)))(word);
        const I* read = std::any_cast<I>(&value);
        if (read == nullptr || !InIntegerGrammar(word) ||
            (plain && (*plain < min || *plain > max || *read != static_cast<I>(*plain)))) {
            std::abort();
        }
    } catch (const std::exception&) {
        // An unsigned type may refuse a sign, even on zero.
        const bool signRefused = min == 0 && word[0] == '-';
        if (plain && *plain >= min && *plain <= max && !signRefused) {
            std::abort();  // a word that fits was refused
        }
    }
    try {
        const std::any value = CMDHelper::ConvertValueToType(typeid(I), std::any(number));
        const I* read = std::any_cast<I>(&value);
        // 2^63 and 2^64 do not fit their types though the nearest double of the maximum
        // equals them: compare in long double, where every bound is exact.
        const long double rounded = std::nearbyint(static_cast<long double>(number));
        if (read == nullptr || !(rounded >= static_cast<long double>(min) && rounded <= static_cast<long double>(max)) ||
            static_cast<long double>(*read) != rounded) {
            std::abort();
        }
    } catch (const std::exception&) {
    }
}

template <typename F>
void CheckFloating(const std::string& word, const double number) {
    try {
        const std::any value = (*CMDHelper::InternalGetConverter(typeid(F)))(word);
        const F* read = std::any_cast<F>(&value);
        if (read == nullptr) {
            std::abort();
        }
        switch (FloatFormOf(word)) {
            case FloatForm::None: std::abort();
            case FloatForm::Decimal:
                if (!std::isfinite(*read)) {
                    std::abort();
                }
                break;
            case FloatForm::Infinity:
                if (!std::isinf(*read) || std::signbit(*read) != Runtime::Trim(word).starts_with('-')) {
                    std::abort();
                }
                break;
            case FloatForm::NaN:
                if (!std::isnan(*read)) {
                    std::abort();
                }
                break;
        }
    } catch (const std::exception&) {
    }
    try {
        const std::any value = CMDHelper::ConvertValueToType(typeid(F), std::any(number));
        if (std::any_cast<F>(&value) == nullptr) {
            std::abort();
        }
    } catch (const std::exception&) {
    }
}

void CheckBool(const std::string& word, const double number) {
    try {
        const std::any value = (*CMDHelper::InternalGetConverter(typeid(bool)))(word);
        if (std::any_cast<bool>(&value) == nullptr) {
            std::abort();
        }
    } catch (const std::exception&) {
    }
    const std::any value = CMDHelper::ConvertValueToType(typeid(bool), std::any(number));
    if (std::any_cast<bool>(&value) == nullptr) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    // The first 8 bytes are the widget's number, the rest is the command-line word.
    double number = 0.0;
    std::memcpy(&number, data, std::min<std::size_t>(size, sizeof number));
    const std::string word = size > sizeof number ? std::string(reinterpret_cast<const char*>(data) + sizeof number,
                                                                size - sizeof number)
                                                  : std::string();
    CheckInteger<std::int8_t>(word, number);
    CheckInteger<std::uint8_t>(word, number);
    CheckInteger<std::int16_t>(word, number);
    CheckInteger<std::uint16_t>(word, number);
    CheckInteger<std::int32_t>(word, number);
    CheckInteger<std::uint32_t>(word, number);
    CheckInteger<std::int64_t>(word, number);
    CheckInteger<std::uint64_t>(word, number);
    CheckFloating<float>(word, number);
    CheckFloating<double>(word, number);
    CheckBool(word, number);
    const std::any text = (*CMDHelper::InternalGetConverter(typeid(std::string)))(word);
    if (std::any_cast<std::string>(&text) == nullptr || std::any_cast<std::string>(text) != word) {
        std::abort();
    }
    return 0;
}
