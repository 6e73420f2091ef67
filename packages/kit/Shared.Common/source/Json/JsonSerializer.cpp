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
// JSON has no syntax for them, so each bare word is swapped for an empty string before
// parsing, and the parser's callback turns those strings back into numbers as it meets
// them. The callback counts the string tokens (keys and values) in text order, so the
// n-th string it sees is the n-th of the rewritten text: a string of the document can
// never be taken for a word, and one pass over the text and one parse suffice.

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

// A replaced word: the index of its string among all string tokens, and its number.
struct ReplacedWord {
    std::size_t token;
    double value;
};

// The text with every stand-alone word replaced by "" (none replaced: the text is empty
// and `replaced` too).
std::string ReplaceNonFiniteWords(std::string_view text, std::vector<ReplacedWord>& replaced) {
    std::string out;
    std::size_t copied = 0;  // text before this offset is in `out` (once something was replaced)
    std::size_t tokens = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            ++tokens;
            continue;
        }
        const NonFiniteWord* const entry = NonFiniteWordAt(text, i);
        if (entry == nullptr) {
            continue;
        }
        out.append(text.substr(copied, i - copied));
        out += "\"\"";
        replaced.push_back({tokens++, entry->value});
        i += entry->word.size() - 1;
        copied = i + 1;
    }
    if (!replaced.empty()) {
        out.append(text.substr(copied));
    }
    return out;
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

namespace {

// nlohmann's parse with the non-finite words read back; unchecked, so only ParseChecked
// calls it.
nlohmann::json ParseWithWords(std::string_view json) {
    std::vector<ReplacedWord> replaced;
    const std::string text = ReplaceNonFiniteWords(json, replaced);
    if (replaced.empty()) {
        return nlohmann::json::parse(json.begin(), json.end());
    }
    std::size_t token = 0;
    std::size_t next = 0;
    bool wordAsKey = false;
    const nlohmann::json::parser_callback_t restore = [&](int, const nlohmann::json::parse_event_t event,
                                                          nlohmann::json& parsed) {
        const bool isWord = next < replaced.size() && replaced[next].token == token;
        if (event == nlohmann::json::parse_event_t::key) {
            wordAsKey = wordAsKey || isWord;
            next += isWord ? 1 : 0;
            ++token;
        } else if (event == nlohmann::json::parse_event_t::value && parsed.is_string()) {
            if (isWord) {
                parsed = replaced[next++].value;
            }
            ++token;
        }
        return true;
    };
    nlohmann::json parsed = nlohmann::json::parse(text, restore);
    if (wordAsKey) {
        // A bare word where a key belongs: not JSON. Let the parser say so.
        return nlohmann::json::parse(json.begin(), json.end());
    }
    return parsed;
}

}  // namespace

nlohmann::json JsonSerializer::ParseChecked(std::string_view json) {
    // Checked on the text: copying or converting a deep document recurses as deep.
    Runtime::CheckJsonText(json, Runtime::kMaxJsonDepth, "The JSON text");
    try {
        return ParseWithWords(json);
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
