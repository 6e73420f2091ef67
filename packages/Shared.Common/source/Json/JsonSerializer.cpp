#include "Vesk/Json/JsonSerializer.hpp"

#include <Runtime/Format.hpp>
#include <Runtime/ReaderLimits.hpp>
#include <Runtime/Text.hpp>

#include <cctype>
#include <limits>
#include <optional>
#include <vector>

namespace Vesk::Json {

namespace {

void AppendIndent(std::string& out, int level) {
    for (int i = 0; i < level; ++i) {
        out += "    ";
    }
}

// Whether the quote at `at` is preceded by an odd number of backslashes.
bool IsEscaped(std::string_view text, std::size_t at) {
    std::size_t backslashes = 0;
    while (at > 0 && text[at - 1] == '\\') {
        ++backslashes;
        --at;
    }
    return backslashes % 2 == 1;
}

template <typename Json>
void WriteAnyJson(std::string& out, const Json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
        case nlohmann::json::value_t::discarded: out += "null"; break;
        case nlohmann::json::value_t::boolean: out += value.template get<bool>() ? "true" : "false"; break;
        case nlohmann::json::value_t::number_integer: out += std::to_string(value.template get<std::int64_t>()); break;
        case nlohmann::json::value_t::number_unsigned:
            out += std::to_string(value.template get<std::uint64_t>());
            break;
        case nlohmann::json::value_t::number_float: out += Runtime::ToString(value.template get<double>()); break;
        case nlohmann::json::value_t::string:
            JsonWriter::WriteString(out, value.template get_ref<const std::string&>());
            break;
        case nlohmann::json::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& item : value) {
                if (!first) {
                    out += ',';
                }
                first = false;
                WriteAnyJson(out, item);
            }
            out += ']';
            break;
        }
        case nlohmann::json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : value.items()) {
                if (!first) {
                    out += ',';
                }
                first = false;
                JsonWriter::WriteString(out, key);
                out += ':';
                WriteAnyJson(out, item);
            }
            out += '}';
            break;
        }
        case nlohmann::json::value_t::binary: out += "null"; break;
    }
}


// --- Non-finite numbers ---
// JSON has no syntax for them, so each bare word is swapped for a marker string before
// parsing and the markers are turned back into numbers afterwards. The markers carry a
// number chosen so that no string of the document equals one: if one does, the next
// number is tried (a document holds finitely many strings, so this ends).

struct NonFiniteWord {
    std::string_view word;
    double value;
};

constexpr NonFiniteWord kNonFiniteWords[] = {
    {"-Infinity", -std::numeric_limits<double>::infinity()},
    {"Infinity", std::numeric_limits<double>::infinity()},
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
};

bool IsWordChar(const char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.' || c == '+' || c == '-';
}

// The word of kNonFiniteWords starting at `at`, standing alone, or none.
const NonFiniteWord* NonFiniteWordAt(std::string_view text, std::size_t at) {
    if (at > 0 && IsWordChar(text[at - 1])) {
        return nullptr;
    }
    for (const NonFiniteWord& entry : kNonFiniteWords) {
        const std::size_t end = at + entry.word.size();
        if (text.substr(at, entry.word.size()) == entry.word && (end == text.size() || !IsWordChar(text[end]))) {
            return &entry;
        }
    }
    return nullptr;
}

// The marker's text as parsed (the document carries it escaped: "\u001f...").
std::string Marker(const std::size_t nonce, std::string_view word) {
    return "\x1fvesk-" + std::to_string(nonce) + ":" + std::string(word);
}

// The text with every stand-alone word replaced by its marker; `count` is how many.
std::string ReplaceNonFiniteWords(std::string_view text, const std::size_t nonce, std::size_t& count) {
    std::string out;
    out.reserve(text.size() + 32);
    count = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size()) {
                out += text[++i];
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            continue;
        }
        const NonFiniteWord* const entry = NonFiniteWordAt(text, i);
        if (entry == nullptr) {
            out += c;
            continue;
        }
        out += "\"\\u001fvesk-" + std::to_string(nonce) + ":" + std::string(entry->word) + "\"";
        i += entry->word.size() - 1;
        ++count;
    }
    return out;
}

// The value a marker stands for, or none.
std::optional<double> MarkerValue(const std::string& text, const std::size_t nonce) {
    for (const NonFiniteWord& entry : kNonFiniteWords) {
        if (text == Marker(nonce, entry.word)) {
            return entry.value;
        }
    }
    return std::nullopt;
}

// Markers among the values and among the keys of the document (walked without recursion:
// the depth is the document's).
void CountMarkers(const nlohmann::json& root, const std::size_t nonce, std::size_t& values, std::size_t& keys) {
    values = 0;
    keys = 0;
    std::vector<const nlohmann::json*> pending{&root};
    while (!pending.empty()) {
        const nlohmann::json* const value = pending.back();
        pending.pop_back();
        if (value->is_string()) {
            values += MarkerValue(value->get_ref<const std::string&>(), nonce) ? 1 : 0;
        } else if (value->is_object()) {
            for (const auto& [key, item] : value->items()) {
                keys += MarkerValue(key, nonce) ? 1 : 0;
                pending.push_back(&item);
            }
        } else if (value->is_array()) {
            for (const auto& item : *value) {
                pending.push_back(&item);
            }
        }
    }
}

void RestoreMarkers(nlohmann::json& root, const std::size_t nonce) {
    std::vector<nlohmann::json*> pending{&root};
    while (!pending.empty()) {
        nlohmann::json* const value = pending.back();
        pending.pop_back();
        if (value->is_string()) {
            if (const std::optional<double> number = MarkerValue(value->get_ref<const std::string&>(), nonce)) {
                *value = *number;
            }
        } else if (value->is_structured()) {
            for (auto& item : *value) {
                pending.push_back(&item);
            }
        }
    }
}

}  // namespace

void JsonWriter::WriteString(std::string& out, std::string_view text) {
    // Ill-formed UTF-8 is written with U+FFFD in its place: every text written reads back.
    std::string valid;
    if (!Runtime::IsValidUtf8(text)) {
        valid = Runtime::ToValidUtf8(text);
        text = valid;
    }
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    Runtime::AppendUnicodeEscape(out, static_cast<unsigned char>(c), false);
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void JsonWriter::WriteJson(std::string& out, const nlohmann::json& value) { WriteAnyJson(out, value); }
void JsonWriter::WriteJson(std::string& out, const nlohmann::ordered_json& value) { WriteAnyJson(out, value); }

nlohmann::json JsonSerializer::Parse(std::string_view json) {
    for (std::size_t nonce = 0;; ++nonce) {
        std::size_t replaced = 0;
        const std::string text = ReplaceNonFiniteWords(json, nonce, replaced);
        if (replaced == 0) {
            return nlohmann::json::parse(json);
        }
        nlohmann::json parsed = nlohmann::json::parse(text);
        std::size_t values = 0;
        std::size_t keys = 0;
        CountMarkers(parsed, nonce, values, keys);
        if (values + keys > replaced) {
            continue;  // a string of the document equals a marker: take other markers
        }
        if (keys != 0 || values != replaced) {
            // A bare word where a key belongs: not JSON. Let the parser say so.
            return nlohmann::json::parse(json);
        }
        RestoreMarkers(parsed, nonce);
        return parsed;
    }
}

nlohmann::json JsonSerializer::ParseChecked(std::string_view json) {
    // Checked on the text: copying or converting a deep document recurses as deep.
    Runtime::CheckJsonText(json, Runtime::kMaxJsonDepth, "The JSON text");
    try {
        return Parse(json);
    } catch (const nlohmann::json::out_of_range& error) {
        throw Runtime::FormatException(std::string("The JSON text holds a number out of range: ") + error.what());
    }
}

std::string JsonSerializer::Indent(std::string_view compact) {
    std::string out;
    out.reserve(compact.size() * 2);
    int level = 0;
    bool inString = false;
    for (std::size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        switch (c) {
            case '"':
                out += c;
                if (!IsEscaped(compact, i)) {
                    inString = !inString;
                }
                break;
            case ',':
                out += c;
                if (!inString) {
                    out += '\n';
                    AppendIndent(out, level);
                }
                break;
            case ':':
                out += c;
                if (!inString) {
                    out += ' ';
                }
                break;
            case '{':
            case '[':
                out += c;
                if (!inString) {
                    out += '\n';
                    ++level;
                    AppendIndent(out, level);
                }
                break;
            case '}':
            case ']':
                if (!inString) {
                    out += '\n';
                    --level;
                    AppendIndent(out, level);
                }
                out += c;
                break;
            default: out += c; break;
        }
    }
    return out;
}

}  // namespace Vesk::Json
