/*
 * Builds the JSON text of tracking events by appending to one string, without a JSON library. The
 * two Create functions write a header that leaves the object open, add their own members, and
 * finish with the parameters, the fill list and the closing brace. Values are dispatched on their
 * variant type to a matching writer. Strings are decoded from UTF-8 and written as UTF-16 units,
 * with anything outside printable ASCII escaped, so string values come out as pure ASCII.
 */
#include "Vesk/Tracking/EventJson.hpp"

#include <cmath>
#include <cstdio>
#include <string>

namespace Vesk::Tracking {

namespace {

// Decodes UTF-8 into code points; a malformed sequence yields U+FFFD and resynchronises.
template <typename OnCodePoint>
void ForEachCodePoint(std::string_view text, OnCodePoint onCodePoint) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        // The high bits of the lead byte tell how many continuation bytes follow, and the mask
        // keeps its payload bits. E2 82 AC has two followers: cp goes from 2 to 0x82 to 0x20AC,
        // the euro sign.
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            // Reached by a continuation byte with no lead before it, or by a byte of 0xF8 and
            // above.
            onCodePoint(U'\uFFFD');
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            // The text may end in the middle of a sequence, so the bound is tested before each
            // continuation byte is read.
            if (i + static_cast<std::size_t>(k) >= text.size()) {
                valid = false;
                break;
            }
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            onCodePoint(U'\uFFFD');
            // Skips just the lead byte, so the byte that broke the sequence is looked at again as
            // a possible lead: E2 41 gives U+FFFD and then "A", not a lost letter.
            ++i;
            continue;
        }
        onCodePoint(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

void AppendUnicodeEscape(unsigned unit, std::string& json) {
    char hex[4];
    EventJsonWriter::IntToHex(static_cast<int>(unit), hex);
    json += "\\u";
    // The buffer has no terminating zero, so the length must be passed.
    json.append(hex, 4);
}

// Takes one UTF-16 unit, not a code point, so a character above U+FFFF needs two calls.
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
    if (unit < 32 || unit > 126) {
        AppendUnicodeEscape(unit, json);
    } else {
        json += static_cast<char>(unit);
    }
}

// Leaves the object open: the caller must end with AppendParamsAndFill, which writes the closing
// brace.
void AppendHeader(std::int32_t id, std::string& json) {
    json += "{\"ver\":2,\"id\":";
    EventJsonWriter::WriteInt(id, json);
}

void AppendParamsAndFill(const EventValues& parameters, const EventValues& fill, std::string& json) {
    json += ",\"params\":";
    EventJsonWriter::WriteArrayToJson(parameters, json);
    json += ",\"fill\":";
    EventJsonWriter::WriteArrayToJson(fill, json);
    json += '}';
}

}  // namespace

// An empty list gives [], and the comma goes before an element rather than after it, so none
// trails at the end.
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
                // Widening shows the float's real value at 15 digits: 0.1f is written as
                // 0.100000001490116.
                WriteDouble(static_cast<double>(v), json);
            } else if constexpr (std::is_same_v<V, double>) {
                WriteDouble(v, json);
            } else if constexpr (std::is_same_v<V, bool>) {
                WriteBool(v, json);
            } else {
                // The branch for whichever alternative is left, which must convert to a string
                // view.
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
    // Fifteen significant digits hide binary rounding noise, so 0.1 stays 0.1. The longest result,
    // such as -1.23456789012345E-308, has 22 characters and fits the buffer.
    const int length = std::snprintf(buffer, sizeof buffer, "%.15G", value);
    const std::string_view written(buffer, static_cast<std::size_t>(length));
    json += written;
    // Keeps a whole number recognisable as floating point: 3 becomes 3.0, while 1E+20 already has
    // its exponent and is left alone.
    if (written.find_first_of(".E") == std::string_view::npos) {
        json += ".0";
    }
}

void EventJsonWriter::WriteBool(bool value, std::string& json) {
    json += value ? "true" : "false";
}

// Keeps absent and empty apart: no value gives null, an empty string gives a pair of quotes.
void EventJsonWriter::WriteString(const std::optional<std::string>& value, std::string& json) {
    if (!value) {
        json += "null";
        return;
    }
    WriteEscapedString(*value, json);
}

void EventJsonWriter::WriteEscapedString(std::string_view utf8, std::string& json) {
    json += '"';
    ForEachCodePoint(utf8, [&json](char32_t cp) {
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            AppendEscapedUnit(static_cast<char16_t>(0xD800 + (v >> 10)), json);
            AppendEscapedUnit(static_cast<char16_t>(0xDC00 + (v & 0x3FF)), json);
        } else {
            AppendEscapedUnit(static_cast<char16_t>(cp), json);
        }
    });
    json += '"';
}

void EventJsonWriter::IntToHex(int value, char (&hex)[4]) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // Keeps the low 16 bits and works on an unsigned value, so the shifts are well defined for
    // negative input: -1 gives FFFF, and 0xE9 gives 00E9 with its leading zeros.
    const auto bits = static_cast<unsigned>(value) & 0xFFFFu;
    hex[0] = digits[(bits >> 12) & 0xF];
    hex[1] = digits[(bits >> 8) & 0xF];
    hex[2] = digits[(bits >> 4) & 0xF];
    hex[3] = digits[bits & 0xF];
}

// The members appear in the order of the calls below, and autoCompleteTypes is the list written
// under "fill".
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

EventValues NullFill(std::size_t count) {
    return EventValues(count);
}

// Slots beyond the first two keep their default value. The count tests guard the indexing: a count
// of 0 gives an empty list, and a count of 1 drops the install id even when it is asked for.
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
