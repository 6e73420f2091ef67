/*
 * Writes tracking events as compact JSON text by appending to a string that the caller owns. An
 * event is one object holding a version, an id, an optional category list, the parameter values
 * and a fill list that runs parallel to them. The CreateEventJson functions add these parts in a
 * fixed order, and the array writer sends each value through WriteValue, which picks the form for
 * its type. NullFill and AutoFill make the fill lists that event builders pass in.
 */
#include "Vesk/Tracking/EventJson.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "Runtime/Text.hpp"

namespace Vesk::Tracking {

namespace {

// Appends one UTF-16 unit in a form allowed inside a JSON string. The output stays plain ASCII: a
// line feed becomes a backslash and n, while a unit such as 233 takes the Unicode escape below.
void AppendEscapedUnit(char16_t unit, std::string& json) {
    switch (unit) {
        case 8:
            json += "\\b";
            return;
        case 9:
            json += "\\t";
            return;
        case 10:
            json += "\\n";
            return;
        case 12:
            json += "\\f";
            return;
        case 13:
            json += "\\r";
            return;
        case 34:
            json += "\\\"";
            return;
        case 92:
            json += "\\\\";
            return;
        default:
            break;
    }
    // Code 127 is escaped too, although JSON would allow it raw. A character outside the basic
    // plane arrives as two surrogate units and so gets two escapes, as JSON expects.
    if (unit < 32 || unit > 126) {
        Runtime::AppendUnicodeEscape(json, unit, /*lowerHex=*/false);
    } else {
        json += static_cast<char>(unit);
    }
}

// Leaves the object open. AppendParamsAndFill must come last, as it writes the closing brace.
void AppendHeader(std::int32_t id, std::string& json) {
    json += "{\"ver\":2,\"id\":";
    EventJsonWriter::WriteInt(id, json);
}

// The two arrays are written independently, so their equal length depends on the caller.
void AppendParamsAndFill(const EventValues& parameters, const EventValues& fill, std::string& json) {
    json += ",\"params\":";
    EventJsonWriter::WriteArrayToJson(parameters, json);
    json += ",\"fill\":";
    EventJsonWriter::WriteArrayToJson(fill, json);
    json += '}';
}

}  // namespace

void EventJsonWriter::WriteArrayToJson(const EventValues& values, std::string& json) {
    json += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            json += ',';
        }
        WriteValue(values[i], json);
    }
    json += ']';
}

// The final branch takes whatever type is left and needs it to convert to a string view. A type
// added to the variant needs its own branch before that one.
void EventJsonWriter::WriteValue(const EventValue& value, std::string& json) {
    std::visit(
        [&json](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                json += "null";
            } else if constexpr (std::is_same_v<V, std::int32_t>) {
                WriteInt(v, json);
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                WriteLong(v, json);
            } else if constexpr (std::is_same_v<V, float>) {
                // Widening exposes the float's rounding: 0.1f is written as 0.100000001490116.
                WriteDouble(static_cast<double>(v), json);
            } else if constexpr (std::is_same_v<V, double>) {
                WriteDouble(v, json);
            } else if constexpr (std::is_same_v<V, bool>) {
                WriteBool(v, json);
            } else {
                WriteEscapedString(v, json);
            }
        },
        value.Get());
}

void EventJsonWriter::WriteInt(std::int32_t value, std::string& json) {
    json += std::to_string(value);
}

void EventJsonWriter::WriteLong(std::int64_t value, std::string& json) {
    json += std::to_string(value);
}

void EventJsonWriter::WriteDouble(double value, std::string& json) {
    // A value that is not a finite number has no JSON form; null keeps the text valid.
    if (!std::isfinite(value)) {
        json += "null";
        return;
    }
    if (value == 0.0) {
        value = 0.0;  // negative zero is written without its sign
    }
    char buffer[40];
    // At most 15 significant digits are kept. The longest result, with sign, point and a
    // three-digit exponent, is 22 characters, so the buffer cannot overflow.
    const int length = std::snprintf(buffer, sizeof buffer, "%.15G", value);
    const std::string_view written(buffer, static_cast<std::size_t>(length));
    json += written;
    // Keeps whole numbers recognisable as floating point: 3 becomes 3.0, while 1E+20 already has
    // an exponent and is left alone.
    if (written.find_first_of(".E") == std::string_view::npos) {
        json += ".0";
    }
}

void EventJsonWriter::WriteBool(bool value, std::string& json) {
    json += value ? "true" : "false";
}

// Keeps absent and empty apart: no value gives a bare null, an empty string gives two quotes.
void EventJsonWriter::WriteString(const std::optional<std::string>& value, std::string& json) {
    if (!value) {
        json += "null";
        return;
    }
    WriteEscapedString(*value, json);
}

void EventJsonWriter::WriteEscapedString(std::string_view utf8, std::string& json) {
    json += '"';
    Runtime::ForEachUtf16Unit(utf8, [&json](char16_t unit) { AppendEscapedUnit(unit, json); });
    json += '"';
}

// Writes exactly four uppercase digits and no terminator. Only the low 16 bits count, so 31 gives
// 001F and -1 gives FFFF.
void EventJsonWriter::IntToHex(int value, char (&hex)[4]) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const auto bits = static_cast<unsigned>(value) & 0xFFFFu;
    hex[0] = digits[(bits >> 12) & 0xF];
    hex[1] = digits[(bits >> 8) & 0xF];
    hex[2] = digits[(bits >> 4) & 0xF];
    hex[3] = digits[bits & 0xF];
}

// With id 7 and one category A, the text starts {"ver":2,"id":7,"category":["A"],"params":[ and
// the fill array ends it.
std::string EventJsonWriter::CreateEventJsonWithCategory(std::int32_t id, const EventValues& parameters,
                                                         const EventValues& autoCompleteTypes,
                                                         const EventValues& categories,
                                                         const std::optional<std::string>& debugGroup) {
    std::string json;
    AppendHeader(id, json);
    json += ",\"category\":";
    WriteArrayToJson(categories, json);
    if (debugGroup) {
        // The group is written as given, unescaped; no builder passes one.
        json += ",\"debugGroup\":\"";
        json += *debugGroup;
        json += '"';
    }
    AppendParamsAndFill(parameters, autoCompleteTypes, json);
    return json;
}

std::string EventJsonWriter::CreateEventJsonWithoutCategory(std::int32_t id, const EventValues& parameters,
                                                            const EventValues& autoCompleteTypes) {
    std::string json;
    AppendHeader(id, json);
    AppendParamsAndFill(parameters, autoCompleteTypes, json);
    return json;
}

// The parentheses matter: they ask for count default entries, whereas braces are the form that
// lists elements.
EventValues NullFill(std::size_t count) {
    return EventValues(count);
}

// Slot 0 is for the user id and slot 1 for the install id. Short lists are handled: a count of 0
// gives an empty list, and a count of 1 marks slot 0 alone.
EventValues AutoFill(std::size_t count, bool withInstallId) {
    EventValues fill(count);
    if (count > 0) {
        fill[0] = FillCoreUserId;
    }
    if (withInstallId && count > 1) {
        fill[1] = FillInstallId;
    }
    return fill;
}

}  // namespace Vesk::Tracking
