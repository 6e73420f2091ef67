#include "Vesk/Json/JsonSerializer.hpp"

#include <Runtime/Format.hpp>
#include <Runtime/Text.hpp>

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

}  // namespace

void JsonWriter::WriteString(std::string& out, std::string_view text) {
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
