#pragma once
// Limits every reader of outside data applies (assets, saves, settings): a nesting-depth
// cap checked on the text before any recursive work, numbers that must fit the field they
// are read into, and text that is always valid UTF-8 when written back.
//
// The number helpers take any nlohmann JSON value type (json, ordered_json) as a template
// parameter, so the runtime itself needs no JSON library.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "Runtime/Exceptions.hpp"

namespace Runtime {

// Deeper than any authored asset, save or settings file; reached only by broken or hostile input.
inline constexpr int kMaxJsonDepth = 64;

// Whether arrays and objects in the JSON text nest deeper than maxDepth (brackets inside
// strings do not count). Stops scanning as soon as the answer is yes.
bool JsonNestsDeeperThan(std::string_view text, int maxDepth);

// Checks JSON text before it reaches a parser, in one pass: it must not nest deeper than
// maxDepth, and must hold no NUL byte (a parser that stops at the first NUL would take a
// NUL-padded, half-written file as whole). Throws FormatException "<what> nests arrays and
// objects deeper than <maxDepth> levels" or "<what> holds a NUL byte at offset <n>".
void CheckJsonText(std::string_view text, int maxDepth, std::string_view what);

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Appends text with every ill-formed UTF-8 sequence replaced by U+FFFD (one per maximal
// ill-formed subpart, the usual replacement rule).
void AppendValidUtf8(std::string& out, std::string_view text);
std::string ToValidUtf8(std::string_view text);

// The JSON number converted to T when T holds it: integers must be whole and in T's range
// (a float such as 3.0 counts as whole); for floating point a finite value must be within
// T's range (NaN and infinities, which only a reader that accepts them produces, are kept).
// None for anything else, including non-numbers and booleans.
template <typename T, typename Json>
std::optional<T> JsonNumberAs(const Json& json) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (json.is_number_integer() && !json.is_number_unsigned()) {
        const auto value = json.template get<std::int64_t>();
        if constexpr (std::is_integral_v<T>) {
            return std::in_range<T>(value) ? std::optional<T>(static_cast<T>(value)) : std::nullopt;
        } else {
            return static_cast<T>(value);
        }
    }
    if (json.is_number_unsigned()) {
        const auto value = json.template get<std::uint64_t>();
        if constexpr (std::is_integral_v<T>) {
            return std::in_range<T>(value) ? std::optional<T>(static_cast<T>(value)) : std::nullopt;
        } else {
            return static_cast<T>(value);
        }
    }
    if (!json.is_number_float()) {
        return std::nullopt;
    }
    const double value = json.template get<double>();
    if constexpr (std::is_integral_v<T>) {
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
        // Bounds as powers of two, which double holds exactly: [min, max + 1).
        const double low = std::is_signed_v<T> ? -std::ldexp(1.0, std::numeric_limits<T>::digits) : 0.0;
        const double high = std::ldexp(1.0, std::numeric_limits<T>::digits);
        if (value != std::trunc(value) || value < low || value >= high) {
            return std::nullopt;
        }
        return static_cast<T>(value);
    } else {
        // NaN and the infinities are kept (a float holds them); a finite value too large
        // for T is refused rather than turned into an infinity.
        if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max())) {
            return std::nullopt;
        }
        return static_cast<T>(value);
    }
}

// What a JSON value is, for an error that must not quote it: "a text", "a boolean", ...
template <typename Json>
const char* JsonKindOf(const Json& json) {
    if (json.is_string()) return "a text";
    if (json.is_boolean()) return "a boolean";
    if (json.is_null()) return "null";
    if (json.is_array()) return "an array";
    if (json.is_object()) return "an object";
    return "a number";
}

// What a number member of type T must be: "a whole number in range (32-bit)", ...
template <typename T>
std::string JsonNumberExpectation() {
    const char* kind = std::is_floating_point_v<T> ? "a floating-point number in range"
                       : std::is_signed_v<T>      ? "a whole number in range"
                                                  : "a non-negative whole number in range";
    return std::string(kind) + " (" + std::to_string(sizeof(T) * 8) + "-bit)";
}

// The JSON number as T, or FormatException "<field>: <value> is not <expectation>". Only
// a number is quoted (the one that did not fit); any other value is named by its kind,
// since a text in a number member may be a key pasted into the wrong place.
template <typename T, typename Json>
T ReadJsonNumber(const Json& json, std::string_view field) {
    if (const std::optional<T> value = JsonNumberAs<T>(json)) {
        return *value;
    }
    std::string shown = JsonKindOf(json);
    if (json.is_number()) {
        shown = json.dump(-1, ' ', false, Json::error_handler_t::replace);
        if (shown.size() > 40) {
            shown = shown.substr(0, 40) + "...";
        }
    }
    throw FormatException(std::string(field) + ": " + shown + " is not " + JsonNumberExpectation<T>());
}

namespace Detail {

// Whether two JSON numbers hold the same value: integers exactly, anything involving a
// decimal to float precision (a float member writes back its nearest double).
template <typename Json>
bool SameNumber(const Json& read, const Json& written) {
    if (read.is_number_integer() && written.is_number_integer()) {
        const bool readNegative = !read.is_number_unsigned() && read.template get<std::int64_t>() < 0;
        const bool writtenNegative = !written.is_number_unsigned() && written.template get<std::int64_t>() < 0;
        if (readNegative || writtenNegative) {
            return readNegative == writtenNegative &&
                   read.template get<std::int64_t>() == written.template get<std::int64_t>();
        }
        return read.template get<std::uint64_t>() == written.template get<std::uint64_t>();
    }
    const double a = read.template get<double>();
    const double b = written.template get<double>();
    if (!std::isfinite(b)) {
        return false;  // a finite number read as infinity has overflowed its member
    }
    return a == b || static_cast<float>(a) == static_cast<float>(b);
}

}  // namespace Detail

// The path ("lives", "items[2].count") of the first number of `read` that `written` (the
// record converted back) holds as another value: a member read into a type that could
// not hold it, so it wrapped, was cut or overflowed. Members missing from `written` or
// holding a non-number there are not compared. Empty when every number was kept.
template <typename Json>
std::string FirstAlteredNumber(const Json& read, const Json& written, const std::string& path = {}) {
    if (read.is_number() && written.is_number()) {
        return Detail::SameNumber(read, written) ? std::string() : (path.empty() ? std::string("(value)") : path);
    }
    if (read.is_object() && written.is_object()) {
        for (const auto& [key, item] : read.items()) {
            const auto found = written.find(key);
            if (found != written.end()) {
                std::string altered = FirstAlteredNumber(item, *found, path.empty() ? key : path + "." + key);
                if (!altered.empty()) {
                    return altered;
                }
            }
        }
    } else if (read.is_array() && written.is_array()) {
        for (std::size_t i = 0; i < read.size() && i < written.size(); ++i) {
            std::string altered = FirstAlteredNumber(read[i], written[i], path + "[" + std::to_string(i) + "]");
            if (!altered.empty()) {
                return altered;
            }
        }
    }
    return {};
}

}  // namespace Runtime
