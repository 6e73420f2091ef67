/*
 * Turns numbers, booleans, characters, text and enum values into strings, and expands composite
 * format strings with numbered items. Numbers first become a DecimalDigits value (digits plus a
 * power of ten), which is rounded half away from zero and then laid out by a standard one-letter
 * specifier or a custom pattern. FormatList parses each item, asks the FormatArg it names for text
 * through ToText, and pads the result; ToText dispatches to the same number formatters that the
 * free functions use. Rounding has to come before layout, because the layout helpers cut or
 * zero-fill digits and never round. Malformed formats end in an exception, not in partial output.
 */
#include "Runtime/Format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "CustomFormat.hpp"
#include "Runtime/Exceptions.hpp"
#include "Runtime/Text.hpp"

namespace Runtime {
namespace {

// Thrown by FormatList when an item is well formed but its index has no matching argument; syntax
// errors go through ThrowBadFormat.
constexpr const char* BadIndexText =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr const char* BadSpecifierText = "Format specifier was invalid.";

// Significant digits used by custom formats ("0.00").
constexpr int DoubleCustomPrecision = 15;
// Also limits what a float can show in a custom pattern: digits past the seventh significant one
// print as zeros.
constexpr int FloatCustomPrecision = 7;
// Exponent beyond which the general format switches to scientific notation.
constexpr int DoubleGeneralPrecision = 15;
// A minimum, not a fixed limit: FloatingToString raises it to the length of the shortest digits
// when those are longer.
constexpr int FloatGeneralPrecision = 7;
// Widths and indices beyond this are refused.
constexpr long MaxItemNumber = 1'000'000;

using Detail::ThrowBadFormat;
// Being noreturn, it can end the default branch of a switch in functions that must return a
// string.
[[noreturn]] void ThrowBadSpecifier() { throw FormatException(BadSpecifierText); }

// A decimal number as 0.d1d2d3... x 10^scale. digits holds no leading or trailing
// zeros; empty digits is zero (negative tells -0 apart).
struct DecimalDigits {
    // Kept apart from the digits, so it can outlive rounding to zero; each layout function decides
    // whether a negative zero shows its sign.
    bool negative = false;
    std::string digits;
    // Equals the count of integer digits when positive. 1250 is "125" with scale 4, and 0.001 is
    // "1" with scale -2.
    int scale = 0;
};

// Reads to_chars output ("-1.25e+03", "0.001", "17") into digits.
DecimalDigits ParseDigits(const std::string_view text) {
    // For "-1.25e+03" the loop collects "125" with one digit before the point, the exponent adds
    // 3, and the scale becomes 4: 0.125 x 10^4 = 1250.
    DecimalDigits result;
    std::size_t pos = 0;
    if (pos < text.size() && text[pos] == '-') {
        result.negative = true;
        ++pos;
    }
    int beforePoint = 0;
    bool seenPoint = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '.') {
            seenPoint = true;
        } else if (c >= '0' && c <= '9') {
            result.digits.push_back(c);
            if (!seenPoint) {
                ++beforePoint;
            }
        } else {
            break;
        }
    }
    int exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        // from_chars accepts a minus but no plus, so the plus has to be skipped or the exponent
        // would stay 0.
        if (pos < text.size() && text[pos] == '+') {
            ++pos;
        }
        std::from_chars(text.data() + pos, text.data() + text.size(), exponent);
    }
    result.scale = beforePoint + exponent;
    // Each leading zero removed moves the first digit one place right, so the scale drops with it.
    // "0.001" is read as "0001" with scale 1; removing three zeros leaves "1" with scale -2.
    std::size_t leading = 0;
    while (leading < result.digits.size() && result.digits[leading] == '0') {
        ++leading;
    }
    result.digits.erase(0, leading);
    result.scale -= static_cast<int>(leading);
    // Trailing zeros go without touching the scale, because the scale is counted from the front of
    // the digits.
    while (!result.digits.empty() && result.digits.back() == '0') {
        result.digits.pop_back();
    }
    // Zero has a single form, empty digits with scale 0, which the layout functions rely on.
    if (result.digits.empty()) {
        result.scale = 0;
    }
    return result;
}

// Uses the to_chars overload without a precision, which yields the fewest digits that read back as
// the same value. The template keeps float as float: 0.1f gives "1", whereas widening it to double
// first would bring out digits such as 0.10000000149.
template <typename F>
DecimalDigits ShortestDigits(const F value) {
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific).ptr;
    DecimalDigits digits = ParseDigits(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())));
    digits.negative = std::signbit(value);
    return digits;
}

// Rounds to count significant digits, so binary noise disappears: 0.30000000000000004 with 15
// digits becomes "3" with scale 0.
template <typename F>
DecimalDigits SignificantDigits(const F value, const int count) {
    std::array<char, 128> buffer{};
    // Scientific notation puts one digit before the point, so the precision is one less than the
    // digit count. The clamp to 100 digits keeps sign, point and exponent within the 128-character
    // buffer.
    const int precision = std::clamp(count, 1, 100) - 1;
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific, precision).ptr;
    DecimalDigits digits = ParseDigits(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())));
    digits.negative = std::signbit(value);
    return digits;
}

// Digits exact well past the requested decimals, so that the final rounding (half away
// from zero) sees the true value.
template <typename F>
DecimalDigits FixedDigits(const F value, const int decimals) {
    // Room for 309 integer digits, a sign, a point and the 1100 decimals allowed below.
    std::array<char, 1600> buffer{};
    // The 20 extra places leave the real rounding to RoundToDecimals. The cap loses nothing for a
    // double, whose exact expansion ends within 1074 decimals, and it keeps the text inside the
    // buffer.
    const int precision = std::min(decimals + 20, 1100);
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, precision).ptr;
    DecimalDigits digits = ParseDigits(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())));
    digits.negative = std::signbit(value);
    return digits;
}

// Restores the DecimalDigits rules after a rounding step, including scale 0 once nothing is left.
// The sign is untouched.
void StripTrailingZeros(DecimalDigits& d) {
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    if (d.digits.empty()) {
        d.scale = 0;
    }
}

// Keeps the first keep digits, rounding half away from zero.
void RoundAt(DecimalDigits& d, const int keep) {
    // Nothing lies beyond the cut, so the value is already exact at this precision.
    if (keep >= static_cast<int>(d.digits.size())) {
        return;
    }
    // The first digit sits at least one place below the rounding digit, so the value is under half
    // a unit. 0.009 to one decimal has keep -1 and becomes zero.
    if (keep < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    // The first dropped digit alone decides, as any remainder starting with 5 or more is at least
    // half. With keep 0 this is the leading digit: 0.6 to no decimals rounds up to 1.
    const bool roundUp = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (roundUp) {
        // Carries through nines. 9.96 to one decimal keeps "99" and rounds up, giving "00"; the
        // inserted 1 makes "100" and the scale goes from 1 to 2, which after stripping is "1" with
        // scale 2, that is 10.
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    StripTrailingZeros(d);
}

// The scale is the number of digits before the point, so scale plus decimals is how many digits to
// keep. 12.345 (scale 2) to two decimals keeps four: 12.35.
void RoundToDecimals(DecimalDigits& d, const int decimals) { RoundAt(d, d.scale + decimals); }

// The integer digits ("" for a value below 1).
std::string IntegerPart(const DecimalDigits& d) {
    // Zero and pure fractions give an empty string; callers that need a "0" add it themselves.
    if (d.scale <= 0) {
        return {};
    }
    // Digits that end before the point are filled up with zeros: "125" with scale 4 becomes
    // "1250".
    std::string part = d.digits.substr(0, std::min<std::size_t>(d.digits.size(), static_cast<std::size_t>(d.scale)));
    part.append(static_cast<std::size_t>(d.scale) - part.size(), '0');
    return part;
}

// Returns exactly count digits after the point, cutting without rounding, so callers round first.
// A negative index stands for a zero between the point and the first digit: 0.05 ("5", scale -1)
// with count 2 gives "05".
std::string FractionPart(const DecimalDigits& d, const int count) {
    std::string part;
    part.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const int index = d.scale + i;
        part.push_back(index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(index)]
                                                                               : '0');
    }
    return part;
}

// Puts a comma wherever the number of digits still to come is a positive multiple of three:
// "1234567" becomes "1,234,567". Expects bare digits, since a sign would be counted as one.
std::string Grouped(const std::string& integer) {
    std::string out;
    const std::size_t n = integer.size();
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(integer[i]);
        if (i + 1 < n && (n - 1 - i) % 3 == 0) {
            out.push_back(',');
        }
    }
    return out;
}

// Pads the exponent with zeros to minDigits and never cuts it: 5 with two digits gives "E+05",
// while 123 stays "E+123".
std::string ExponentText(const int exponent, const int minDigits, const char letter, const bool plusSign) {
    std::string out(1, letter);
    if (exponent < 0) {
        out.push_back('-');
    } else if (plusSign) {
        out.push_back('+');
    }
    std::string number = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(number.size()) < minDigits) {
        number.insert(0, static_cast<std::size_t>(minDigits) - number.size(), '0');
    }
    return out + number;
}

// General format: plain digits, or scientific once the exponent is out of range.
std::string GeneralText(const DecimalDigits& d, const int maxDigits, const char expLetter) {
    std::string out = d.negative ? "-" : "";
    // A negative zero keeps its sign here and prints as "-0".
    if (d.digits.empty()) {
        return out + "0";
    }
    const int length = static_cast<int>(d.digits.size());
    // With scale -3 the value 0.0001 still prints plainly, while 0.00001 (scale -4) becomes
    // "1E-05". At the upper end, 10^15 has scale 16, so with maxDigits 15 it prints as "1E+15".
    if (d.scale > maxDigits || d.scale < -3) {
        out.push_back(d.digits[0]);
        if (length > 1) {
            out.push_back('.');
            out.append(d.digits, 1);
        }
        // The scale assumes 0.d1d2..., but one digit now stands before the point, so the exponent
        // is one lower.
        return out + ExponentText(d.scale - 1, 2, expLetter, true);
    }
    if (d.scale <= 0) {
        // The negated scale is the number of zeros between the point and the first digit: "5" with
        // scale -1 gives "0.05".
        out += "0.";
        out.append(static_cast<std::size_t>(-d.scale), '0');
        return out + d.digits;
    }
    out += IntegerPart(d);
    if (length > d.scale) {
        out.push_back('.');
        out.append(d.digits, static_cast<std::size_t>(d.scale));
    }
    return out;
}

// Expects d to be rounded to decimals already, as extra digits are simply cut. The sign survives
// rounding to zero, so -0.001 with two decimals prints "-0.00".
std::string FixedText(const DecimalDigits& d, const int decimals, const bool group) {
    std::string integer = IntegerPart(d);
    if (integer.empty()) {
        integer.push_back('0');
    }
    std::string out = d.negative ? "-" : "";
    out += group ? Grouped(integer) : integer;
    if (decimals > 0) {
        out.push_back('.');
        out += FractionPart(d, decimals);
    }
    return out;
}

// Invariant currency: the generic sign U+00A4 before the amount, negative amounts in
// parentheses, grouped, two decimals unless a precision is given.
std::string CurrencyText(DecimalDigits d, const int decimals) {
    const bool negative = d.negative;
    // Parentheses show the sign instead, so FixedText must not add a minus inside them. d is a
    // copy, and the caller's value keeps its sign.
    d.negative = false;
    const std::string amount = "\xC2\xA4" + FixedText(d, decimals, true);
    return negative ? "(" + amount + ")" : amount;
}

// Expects d rounded to decimals + 1 digits; missing digits are filled with zeros. 1250 with two
// decimals gives "1.25E+003".
std::string ScientificText(const DecimalDigits& d, const int decimals, const char letter) {
    std::string out = d.negative ? "-" : "";
    const std::string mantissa = d.digits.empty() ? std::string("0") : d.digits;
    out.push_back(mantissa[0]);
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 1; i <= decimals; ++i) {
            out.push_back(i < static_cast<int>(mantissa.size()) ? mantissa[static_cast<std::size_t>(i)] : '0');
        }
    }
    // Zero gets exponent 0 explicitly, because scale - 1 would print it as -1.
    return out + ExponentText(d.digits.empty() ? 0 : d.scale - 1, 3, letter, true);
}

// A standard specifier: one letter and an optional precision of up to 9 digits.
struct StandardFormat {
    // Kept in the case it was written in, because that case selects "e" or "E" in exponents and
    // lower or upper hex digits.
    char letter = 0;
    // -1 means that no precision was given, and each specifier then applies its own default.
    int precision = -1;
};

// Tells standard specifiers from custom patterns: nullopt means the caller should treat the text
// as custom. An unknown single letter still counts as standard and is refused later by the
// caller's switch. "E4" is standard, while "E+00" is custom because of the plus.
std::optional<StandardFormat> ParseStandard(const std::string_view format) {
    if (format.empty()) {
        return StandardFormat{'G', -1};
    }
    const char letter = format[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) {
        return std::nullopt;
    }
    const std::string_view rest = format.substr(1);
    // Nine digits at most, so the number always fits an int and from_chars cannot overflow.
    if (rest.size() > 9 || !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    StandardFormat standard{letter, -1};
    if (!rest.empty()) {
        std::from_chars(rest.data(), rest.data() + rest.size(), standard.precision);
    }
    // Capped as widths are: "F999999999" would build a gigabyte of digits.
    if (standard.precision > MaxItemNumber) {
        ThrowBadSpecifier();
    }
    return standard;
}

// ---- Custom formats ("00", "0.00", "#,##0.0#", "0%", "0.0;(0.0)") ----

std::vector<std::string_view> SplitSections(const std::string_view format) {
    // Always returns at least one section, even for an empty pattern, so callers may index the
    // first one. Semicolons that are escaped or inside quotes do not split.
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            const std::size_t close = format.find(c, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text, in the same way as
            // in ScanSection and FormatCustomSection. The three have to agree on what is literal.
            i = close == std::string_view::npos ? format.size() : close;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

// The per-mille sign U+2030 in UTF-8.
constexpr std::string_view PerMille = "\xE2\x80\xB0";

// What ScanSection learns about a section before any digit is written. Rounding and zero padding
// depend on the whole section, so output needs this first pass.
struct CustomLayout {
    int integerPlaceholders = 0;
    // Zero-based position among the integer placeholders, or -1 without a '0'. Every place from
    // here to the point is padded: "#00" has 1 here and shows at least two digits.
    int firstIntegerZero = -1;
    int fractionPlaceholders = 0;
    // One-based position of the last '0' after the point, so it is also the least number of
    // decimals shown. "0.0#" gives 1.
    int lastFractionZero = 0;
    bool grouping = false;
    // Each one divides the value by a thousand.
    int scalingCommas = 0;
    int percents = 0;
    int perMilles = 0;
    bool scientific = false;
};

// The length of the exponent part ("E+00", "e-0", "E0") starting at pos, or 0 when the
// 'E'/'e' there is plain text (not followed by an optional sign and a '0').
std::size_t ExponentSpecLength(const std::string_view section, const std::size_t pos) {
    // The result covers the letter, the sign and all the zeros, so "E+00" gives 4 and "E0" gives
    // 2.
    std::size_t i = pos + 1;
    if (i < section.size() && (section[i] == '+' || section[i] == '-')) {
        ++i;
    }
    if (i >= section.size() || section[i] != '0') {
        return 0;
    }
    while (i < section.size() && section[i] == '0') {
        ++i;
    }
    return i - pos;
}

// Walks the section with the same literal rules as FormatCustomSection but only counts. A comma
// cannot be judged when it is met: a later integer placeholder makes it a grouping mark, while the
// point or the end of the section makes it a scaling mark. "#,##0,," groups and also divides by a
// million.
CustomLayout ScanSection(const std::string_view section) {
    CustomLayout layout;
    bool seenPoint = false;
    int pendingCommas = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            const std::size_t close = section.find(c, i + 1);
            i = close == std::string_view::npos ? section.size() : close;
        } else if (c == '0' || c == '#') {
            if (seenPoint) {
                ++layout.fractionPlaceholders;
                if (c == '0') {
                    layout.lastFractionZero = layout.fractionPlaceholders;
                }
            } else {
                if (c == '0' && layout.firstIntegerZero < 0) {
                    layout.firstIntegerZero = layout.integerPlaceholders;
                }
                // A digit placeholder follows the commas, so they stood between digits and mean
                // grouping.
                if (pendingCommas > 0) {
                    layout.grouping = true;
                }
                pendingCommas = 0;
                ++layout.integerPlaceholders;
            }
        } else if (c == ',') {
            // Commas ahead of the first integer placeholder or after the point have no effect.
            if (!seenPoint && layout.integerPlaceholders > 0) {
                ++pendingCommas;
            }
        } else if (c == '.') {
            if (!seenPoint) {
                seenPoint = true;
                layout.scalingCommas += pendingCommas;
                pendingCommas = 0;
            }
        } else if (c == '%') {
            ++layout.percents;
        } else if (section.substr(i, PerMille.size()) == PerMille) {
            ++layout.perMilles;
            // The sign takes three bytes; the loop steps over the remaining two.
            i += PerMille.size() - 1;
        } else if ((c == 'E' || c == 'e') && !layout.scientific) {
            const std::size_t spec = ExponentSpecLength(section, i);
            if (spec > 0) {
                layout.scientific = true;
                // Skips the zeros of the exponent, which would otherwise be counted as digit
                // placeholders.
                i += spec - 1;
            }
        }
    }
    // Without a point, the end of the section closes the integer part: "0,," shows 1234567 as "1".
    if (!seenPoint) {
        layout.scalingCommas += pendingCommas;
    }
    return layout;
}

// The value scaled (percent, per mille, thousands) and rounded as the section shows it.
// In scientific notation the digits are rounded to the number of placeholders and the
// point sits after the integer placeholders; exponent receives the power of ten.
DecimalDigits RoundForSection(DecimalDigits d, const CustomLayout& layout, int& exponent) {
    exponent = 0;
    // Zero must keep scale 0; with a raised scale IntegerPart would fill it up to "00".
    if (!d.digits.empty()) {
        // Multiplying by a power of ten only moves the scale, so no precision is lost. 0.125 under
        // "0%" goes from scale 0 to 2, which is 12.5, and then rounds to "13%".
        d.scale += 2 * layout.percents + 3 * layout.perMilles - 3 * layout.scalingCommas;
    }
    if (!layout.scientific) {
        RoundToDecimals(d, layout.fractionPlaceholders);
        return d;
    }
    // At least one digit is kept, so a section without digit placeholders does not round every
    // value away.
    RoundAt(d, std::max(layout.integerPlaceholders + layout.fractionPlaceholders, 1));
    if (!d.digits.empty()) {
        // Read after rounding, so a carry is included. 12345 under "0.00E+00" keeps "123" with
        // scale 5; one integer placeholder gives exponent 4 and scale 1, shown as "1.23E+04".
        exponent = d.scale - layout.integerPlaceholders;
        d.scale = layout.integerPlaceholders;
    }
    return d;
}

// Second pass over the section: literals are copied and placeholders are filled from digits that
// RoundForSection has already scaled and rounded. layout and exponent must come from this same
// section, or digits and placeholders would not line up.
std::string FormatCustomSection(const DecimalDigits& d, const CustomLayout& layout, const int exponent,
                                const std::string_view section, const bool writeSign) {

    // Pads from the first '0' on: 7 under "000" becomes "007", and under "##0" stays "7".
    const int minInteger = layout.firstIntegerZero < 0 ? 0 : layout.integerPlaceholders - layout.firstIntegerZero;
    std::string integer = IntegerPart(d);
    if (static_cast<int>(integer.size()) < minInteger) {
        integer.insert(0, static_cast<std::size_t>(minInteger) - integer.size(), '0');
    }
    std::string fraction = FractionPart(d, layout.fractionPlaceholders);
    // Drops the zeros that only '#' places would show. 1.5 under "0.0##" has the fraction "500",
    // cut back to "5".
    while (static_cast<int>(fraction.size()) > layout.lastFractionZero && fraction.back() == '0') {
        fraction.pop_back();
    }

    const int length = static_cast<int>(integer.size());
    // Positive when the number has more integer digits than placeholders, negative when it has
    // fewer. This offset lines the last digit up with the last placeholder.
    const int extra = length - layout.integerPlaceholders;
    // The minus goes ahead of everything, including literal text at the start of the section. A
    // value shown as zero gets none.
    std::string out = (writeSign && d.negative && !d.digits.empty()) ? "-" : "";
    auto emitIntegerDigit = [&](const int index) {
        out.push_back(integer[static_cast<std::size_t>(index)]);
        // The comma is placed by the distance to the last integer digit, not by where the pattern
        // has its comma.
        if (layout.grouping && index < length - 1 && (length - 1 - index) % 3 == 0) {
            out.push_back(',');
        }
    };

    bool seenPoint = false;
    int placeholder = 0;
    std::size_t fractionIndex = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '\\') {
            if (i + 1 < section.size()) {
                out.push_back(section[++i]);
            }
        } else if (c == '\'' || c == '"') {
            const std::size_t close = section.find(c, i + 1);
            const std::size_t stop = close == std::string_view::npos ? section.size() : close;
            out.append(section.substr(i + 1, stop - i - 1));
            i = stop;
        } else if ((c == '0' || c == '#') && !seenPoint) {
            // Surplus digits all come out at the first placeholder, so none is lost: 12345 under
            // "#,##0" has one extra digit and prints "12,345".
            if (placeholder == 0) {
                for (int index = 0; index < extra; ++index) {
                    emitIntegerDigit(index);
                }
            }
            const int index = placeholder + extra;
            // A negative index is a placeholder with no digit to show. 7 under "###" skips two
            // places and prints "7".
            if (index >= 0) {
                emitIntegerDigit(index);
            }
            ++placeholder;
        } else if (c == '0' || c == '#') {
            // Places past the trimmed fraction print nothing.
            if (fractionIndex < fraction.size()) {
                out.push_back(fraction[fractionIndex]);
            }
            ++fractionIndex;
        } else if ((c == 'E' || c == 'e') && layout.scientific && ExponentSpecLength(section, i) > 0) {
            const std::size_t spec = ExponentSpecLength(section, i);
            const bool hasSign = section[i + 1] == '+' || section[i + 1] == '-';
            out.push_back(c);
            // A negative exponent shows its minus whichever sign the pattern has; a plus appears
            // only if the pattern asks for one.
            if (exponent < 0) {
                out.push_back('-');
            } else if (section[i + 1] == '+') {
                out.push_back('+');
            }
            // The width is the number of zeros in the pattern, so the letter and any sign are
            // taken off: "E+00" has length 4 and width 2.
            out += Detail::Padded(exponent < 0 ? -exponent : exponent, spec - (hasSign ? 2 : 1));
            i += spec - 1;
        } else if (c == ',') {
            // Grouping and scaling markers print nothing themselves.
        } else if (c == '.') {
            if (!seenPoint) {
                seenPoint = true;
                // With no placeholder before the point, the integer digits are written here: 12.5
                // under ".00" gives "12.50".
                if (layout.integerPlaceholders == 0) {
                    for (int index = 0; index < length; ++index) {
                        emitIntegerDigit(index);
                    }
                }
                // No point is printed when no decimals are left, so 3 under "0.#" is "3".
                if (!fraction.empty()) {
                    out.push_back('.');
                }
            }
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Picks the section by sign (first positive, second negative, third zero), then scans, rounds and
// writes it. The choice is checked again after rounding, since a value may only become zero then.
std::string FormatCustom(const DecimalDigits& d, const std::string_view format) {
    const std::vector<std::string_view> sections = SplitSections(format);
    // The section asked for when it is there and not empty, else the first one.
    const auto sectionFor = [&sections](const std::size_t wanted) {
        return wanted < sections.size() && !sections[wanted].empty() ? wanted : std::size_t{0};
    };
    std::size_t section = d.digits.empty() ? sectionFor(2) : d.negative ? sectionFor(1) : 0;
    CustomLayout layout = ScanSection(sections[section]);
    int exponent = 0;
    DecimalDigits shown = RoundForSection(d, layout, exponent);
    // A value that rounds to zero in its section is shown by the zero section (the first
    // one when there is none), as zero: -0.04 under "0.0;(0.0);zero" is "zero".
    if (shown.digits.empty() && !d.digits.empty() && sectionFor(2) != section) {
        section = sectionFor(2);
        layout = ScanSection(sections[section]);
        DecimalDigits zero;
        zero.negative = d.negative;
        shown = RoundForSection(zero, layout, exponent);
    }
    // Only the first section gets an automatic minus. The negative section marks the sign itself:
    // -2.5 under "0.0;(0.0)" is "(2.5)", but under plain "0.0" it is "-2.5".
    return FormatCustomSection(shown, layout, exponent, sections[section], section == 0);
}

template <typename F>
std::string FloatingToString(const F value, const std::string_view format, const int generalPrecision,
                             const int customPrecision) {
    // NaN and the infinities are answered before the format is parsed, so they ignore the format
    // and even an invalid one does not throw.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    const std::optional<StandardFormat> standard = ParseStandard(format);
    if (!standard) {
        return FormatCustom(SignificantDigits(value, customPrecision), format);
    }
    // Case is folded only for the switch; the letter as written still picks the case of the
    // exponent mark.
    const char letter = ToUpperAscii(standard->letter);
    const int precision = standard->precision;
    switch (letter) {
        case 'G':
        case 'R': {
            if (precision <= 0 || letter == 'R') {
                const DecimalDigits d = ShortestDigits(value);
                // The limit grows with the digits, so a 16-digit whole number such as
                // 1234567890123456 prints plainly, though 10^15 with its single digit turns
                // scientific.
                return GeneralText(d, std::max(static_cast<int>(d.digits.size()), generalPrecision),
                                   standard->letter == 'g' ? 'e' : 'E');
            }
            // Fetches 20 digits more than asked for, so that RoundAt rounds half away from zero
            // instead of using the rounding of to_chars.
            DecimalDigits d = SignificantDigits(value, precision + 20);
            RoundAt(d, precision);
            return GeneralText(d, precision, standard->letter == 'g' ? 'e' : 'E');
        }
        case 'F':
        case 'N': {
            const int decimals = precision < 0 ? 2 : precision;
            DecimalDigits d = FixedDigits(value, decimals);
            RoundToDecimals(d, decimals);
            return FixedText(d, decimals, letter == 'N');
        }
        case 'E': {
            const int decimals = precision < 0 ? 6 : precision;
            // One digit before the point, the decimals, and 20 spare digits for the rounding
            // below.
            DecimalDigits d = SignificantDigits(value, decimals + 21);
            RoundAt(d, decimals + 1);
            return ScientificText(d, decimals, standard->letter);
        }
        case 'C': {
            const int decimals = precision < 0 ? 2 : precision;
            DecimalDigits d = FixedDigits(value, decimals);
            RoundToDecimals(d, decimals);
            return CurrencyText(d, decimals);
        }
        case 'P': {
            const int decimals = precision < 0 ? 2 : precision;
            // Multiplying by 100 turns two decimals into integer digits, so two more are needed.
            // Scaling comes before rounding: 0.125 with "P0" becomes 12.5 and then "13 %".
            DecimalDigits d = FixedDigits(value, decimals + 2);
            if (!d.digits.empty()) {
                d.scale += 2;
            }
            RoundToDecimals(d, decimals);
            return FixedText(d, decimals, true) + " %";
        }
        default: ThrowBadSpecifier();
    }
}

// d carries sign and magnitude for the decimal specifiers, while bits carries the raw two's
// complement pattern for hexadecimal. Both must describe the same number.
std::string IntegerToString(const DecimalDigits& d, const std::uint64_t bits, const int byteSize,
                            const std::string_view format) {
    const std::optional<StandardFormat> standard = ParseStandard(format);
    if (!standard) {
        return FormatCustom(d, format);
    }
    const char letter = ToUpperAscii(standard->letter);
    const int precision = standard->precision;
    switch (letter) {
        case 'G':
        case 'R': {
            // For an integer the scale is its digit count, so a precision at least that large
            // needs no rounding. 12345 with "G2" goes on to be rounded and prints as "1.2E+04".
            if (precision <= 0 || d.digits.empty() || precision >= d.scale) {
                const std::string plain = d.digits.empty() ? std::string("0") : IntegerPart(d);
                return d.negative ? "-" + plain : plain;
            }
            DecimalDigits rounded = d;
            RoundAt(rounded, precision);
            return GeneralText(rounded, precision, standard->letter == 'g' ? 'e' : 'E');
        }
        case 'D': {
            std::string digits = d.digits.empty() ? std::string("0") : IntegerPart(d);
            // Precision is a minimum digit count that leaves out the sign: -5 with "D3" is "-005".
            // The absent value -1 never pads.
            if (static_cast<int>(digits.size()) < precision) {
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            }
            return d.negative ? "-" + digits : digits;
        }
        case 'X': {
            // Cuts the sign extension down to the type's own width, so -1 in one byte prints as
            // "FF". Eight bytes are handled apart because shifting a 64-bit value by 64 is
            // undefined.
            const std::uint64_t mask = byteSize >= 8 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (8 * byteSize)) - 1);
            std::array<char, 32> buffer{};
            const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), bits & mask, 16).ptr;
            std::string hex(buffer.data(), end);
            if (standard->letter == 'X') {
                std::transform(hex.begin(), hex.end(), hex.begin(), ToUpperAscii);
            }
            if (static_cast<int>(hex.size()) < precision) {
                hex.insert(0, static_cast<std::size_t>(precision) - hex.size(), '0');
            }
            return hex;
        }
        case 'F':
        case 'N': {
            const int decimals = precision < 0 ? 2 : precision;
            // An integer has no decimals to round, so d goes to layout as it is and the decimals
            // are zeros.
            return FixedText(d, decimals, letter == 'N');
        }
        case 'E': {
            const int decimals = precision < 0 ? 6 : precision;
            DecimalDigits rounded = d;
            RoundAt(rounded, decimals + 1);
            return ScientificText(rounded, decimals, standard->letter);
        }
        case 'C': return CurrencyText(d, precision < 0 ? 2 : precision);
        case 'P': {
            const int decimals = precision < 0 ? 2 : precision;
            DecimalDigits scaled = d;
            if (!scaled.digits.empty()) {
                scaled.scale += 2;
            }
            return FixedText(scaled, decimals, true) + " %";
        }
        default: ThrowBadSpecifier();
    }
}

// The magnitude comes in unsigned because that of the smallest 64-bit integer does not fit a
// signed one.
DecimalDigits FromInteger(const std::uint64_t magnitude, const bool negative) {
    DecimalDigits d = ParseDigits(std::to_string(magnitude));
    d.negative = negative && magnitude != 0;
    return d;
}

// Reads a non-negative item number ("{12", ",5"); false when no digit is there.
bool ReadNumber(const std::string_view text, std::size_t& pos, long& number) {
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') {
        return false;
    }
    number = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        number = number * 10 + (text[pos] - '0');
        // Checked after every digit, so the number is refused long before it could overflow.
        // 999999 is the largest accepted.
        if (number >= MaxItemNumber) {
            ThrowBadFormat();
        }
        ++pos;
    }
    return true;
}

void SkipSpaces(const std::string_view text, std::size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
}

}  // namespace

std::string ToString(const double value) { return FloatingToString(value, {}, DoubleGeneralPrecision, DoubleCustomPrecision); }

std::string ToString(const float value) { return FloatingToString(value, {}, FloatGeneralPrecision, FloatCustomPrecision); }

// Gives the capitalised words, unlike C++ streams with their "true" and "false".
std::string ToString(const bool value) { return value ? "True" : "False"; }

std::string ToString(const double value, const std::string_view format) {
    return FloatingToString(value, format, DoubleGeneralPrecision, DoubleCustomPrecision);
}

std::string ToString(const float value, const std::string_view format) {
    return FloatingToString(value, format, FloatGeneralPrecision, FloatCustomPrecision);
}

std::string FormatSigned(const std::int64_t value, const int byteSize, const std::string_view format) {
    const std::uint64_t bits = static_cast<std::uint64_t>(value);
    // Negates in unsigned arithmetic, which is defined for every value; negating the smallest
    // signed 64-bit value directly would overflow.
    const std::uint64_t magnitude = value < 0 ? (~bits + 1) : bits;
    return IntegerToString(FromInteger(magnitude, value < 0), bits, byteSize, format);
}

std::string FormatUnsigned(const std::uint64_t value, const int byteSize, const std::string_view format) {
    return IntegerToString(FromInteger(value, false), value, byteSize, format);
}

// ---- FormatArg ----

FormatArg FormatArg::Signed(const std::int64_t value, const int byteSize) {
    FormatArg arg;
    arg.kind_ = Kind::Signed;
    arg.signed_ = value;
    arg.byteSize_ = byteSize;
    return arg;
}

FormatArg FormatArg::Unsigned(const std::uint64_t value, const int byteSize) {
    FormatArg arg;
    arg.kind_ = Kind::Unsigned;
    arg.unsigned_ = value;
    arg.byteSize_ = byteSize;
    return arg;
}

FormatArg FormatArg::Double(const double value) {
    FormatArg arg;
    arg.kind_ = Kind::Double;
    arg.double_ = value;
    return arg;
}

FormatArg FormatArg::Float(const float value) {
    FormatArg arg;
    arg.kind_ = Kind::Float;
    arg.float_ = value;
    return arg;
}

FormatArg FormatArg::Bool(const bool value) {
    FormatArg arg;
    arg.kind_ = Kind::Bool;
    arg.bool_ = value;
    return arg;
}

FormatArg FormatArg::Char(const char value) {
    FormatArg arg;
    arg.kind_ = Kind::Char;
    arg.char_ = value;
    return arg;
}

FormatArg FormatArg::Text(const std::string_view text) {
    FormatArg arg;
    arg.kind_ = Kind::Text;
    arg.text_ = text;
    return arg;
}

// Keeps just the pointer, so the object must stay alive until ToText has run. The function has to
// know the real type behind it.
FormatArg FormatArg::Custom(const void* object, const CustomFormat format) {
    FormatArg arg;
    arg.kind_ = Kind::Custom;
    arg.object_ = object;
    arg.custom_ = format;
    return arg;
}

// Booleans, characters and text ignore the format, so a specifier given for them is not checked. A
// custom argument receives it unchanged.
std::string FormatArg::ToText(const std::string_view format) const {
    switch (kind_) {
        case Kind::Signed: return FormatSigned(signed_, byteSize_, format);
        case Kind::Unsigned: return FormatUnsigned(unsigned_, byteSize_, format);
        case Kind::Double: return ToString(double_, format);
        case Kind::Float: return ToString(float_, format);
        case Kind::Bool: return ToString(bool_);
        case Kind::Char: return std::string(1, char_);
        case Kind::Text: return std::string(text_);
        case Kind::Custom: return custom_(object_, format);
    }
    return {};
}

namespace Detail {

// Builds "A, C" for a combination such as 5 out of A = 1, B = 2, C = 4, and gives nullopt when the
// members cannot cover every bit. values and names are parallel, so indices are sorted instead of
// the values; the stable sort keeps equal values in their given order.
std::optional<std::string> FlagNames(const std::uint64_t value, const std::span<const std::uint64_t> values,
                                     const std::span<const std::string_view> names) {
    std::vector<std::size_t> order(values.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](const std::size_t a, const std::size_t b) { return values[a] < values[b]; });
    // Zero has no bits to split up, so only a member equal to zero can name it.
    if (value == 0) {
        if (!order.empty() && values[order.front()] == 0) {
            return std::string(names[order.front()]);
        }
        return std::nullopt;
    }
    // A member with exactly this value names it alone.
    for (std::size_t k = order.size(); k-- > 0;) {
        if (values[order[k]] == value) {
            return std::string(names[order[k]]);
        }
    }
    // Otherwise the largest members that fit are taken first.
    std::uint64_t rest = value;
    std::vector<std::size_t> found;
    for (std::size_t k = order.size(); k-- > 0;) {
        const std::uint64_t member = values[order[k]];
        // Every bit of the member must still be present, which makes the subtraction the same as
        // clearing those bits. Zero members are passed over because they would match anything.
        if (member != 0 && (rest & member) == member) {
            rest -= member;
            found.push_back(order[k]);
        }
    }
    // Some bits belong to no member that fitted, so a partial list of names would misstate the
    // value.
    if (rest != 0) {
        return std::nullopt;
    }
    std::string text;
    // Members were found from largest to smallest; walking backwards lists them in ascending
    // order.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (!text.empty()) {
            text += ", ";
        }
        text += names[*it];
    }
    return text;
}

// Covers only the numeric forms; any other format, including "G" and "F", ends in the exception.
std::string FormatEnumNumber(const std::int64_t value, const int byteSize, const std::string_view format,
                             const bool isSigned) {
    if (format == "D" || format == "d") {
        // An unsigned value arrives as a signed bit pattern, and the cast brings back large values
        // that would otherwise print as negative.
        return isSigned ? std::to_string(value) : std::to_string(static_cast<std::uint64_t>(value));
    }
    if (format == "X" || format == "x") {
        std::string hexFormat(format);
        // Two hex digits per byte give the full width of the type: 10 in four bytes is formatted
        // with "X8" as "0000000A".
        hexFormat += std::to_string(2 * byteSize);
        return FormatSigned(value, byteSize, hexFormat);
    }
    throw FormatException("Format string can be only \"G\", \"g\", \"X\", \"x\", \"F\", \"f\", \"D\" or \"d\".");
}

}  // namespace Detail

// ---- Composite format ----

std::string FormatList(const std::string_view format, const std::span<const FormatArg> args) {
    // Scans once from left to right. Doubled braces become single ones, other text is copied, and
    // each item is parsed completely before its argument is formatted. Arguments may be used
    // repeatedly, in any order, or not at all.
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    std::size_t pos = 0;
    while (pos < format.size()) {
        const char c = format[pos];
        if (c == '}') {
            if (pos + 1 < format.size() && format[pos + 1] == '}') {
                out.push_back('}');
                pos += 2;
                continue;
            }
            // A closing brace outside an item has to be doubled; a single one is an error.
            ThrowBadFormat();
        }
        if (c != '{') {
            out.push_back(c);
            ++pos;
            continue;
        }
        if (pos + 1 < format.size() && format[pos + 1] == '{') {
            out.push_back('{');
            pos += 2;
            continue;
        }

        // {index[,alignment][:format]}
        ++pos;
        long index = 0;
        // The index must follow the brace directly; spaces are skipped only after it.
        if (!ReadNumber(format, pos, index)) {
            ThrowBadFormat();
        }
        SkipSpaces(format, pos);
        long width = 0;
        bool leftAlign = false;
        if (pos < format.size() && format[pos] == ',') {
            ++pos;
            SkipSpaces(format, pos);
            // A minus means left alignment and is taken off here, because ReadNumber accepts
            // digits only.
            if (pos < format.size() && format[pos] == '-') {
                leftAlign = true;
                ++pos;
            }
            if (!ReadNumber(format, pos, width)) {
                ThrowBadFormat();
            }
            SkipSpaces(format, pos);
        }
        std::string_view itemFormat;
        if (pos < format.size() && format[pos] == ':') {
            const std::size_t start = ++pos;
            // The item format runs to the first closing brace, so it can contain neither kind of
            // brace.
            while (pos < format.size() && format[pos] != '}') {
                if (format[pos] == '{') {
                    ThrowBadFormat();
                }
                ++pos;
            }
            itemFormat = format.substr(start, pos - start);
        }
        if (pos >= format.size() || format[pos] != '}') {
            ThrowBadFormat();
        }
        ++pos;
        // Checked after the whole item has been parsed, so a malformed item is reported as a bad
        // format even if its index is out of range too.
        if (index < 0 || static_cast<std::size_t>(index) >= args.size()) {
            throw FormatException(BadIndexText);
        }

        const std::string text = args[static_cast<std::size_t>(index)].ToText(itemFormat);
        // The width counts UTF-16 code units, as the runtime's strings do (not UTF-8 bytes).
        const std::size_t length = Utf16Length(text);
        // The comparison comes first because the unsigned subtraction would wrap for text longer
        // than the width. Such text is written in full: width is a minimum, so 1.5 under
        // "{0,6:0.00}" gets two leading spaces.
        const std::size_t padding =
            static_cast<std::size_t>(width) > length ? static_cast<std::size_t>(width) - length : 0;
        if (!leftAlign) {
            out.append(padding, ' ');
        }
        out += text;
        if (leftAlign) {
            out.append(padding, ' ');
        }
    }
    return out;
}

}  // namespace Runtime
