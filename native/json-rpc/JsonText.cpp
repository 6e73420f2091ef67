#include "JsonText.hpp"

#include "StandinCore/Files.hpp"

#include <cctype>
#include <cstdint>

namespace JsonText {

namespace {

constexpr int MaxDepth = 64;
constexpr std::size_t Fail = std::string_view::npos;

std::size_t SkipSpace(const std::string_view s, std::size_t i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) {
        ++i;
    }
    return i;
}

std::size_t SkipString(const std::string_view s, std::size_t i) {
    if (i >= s.size() || s[i] != '"') {
        return Fail;
    }
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
        } else if (s[i] == '"') {
            return i + 1;
        } else if (static_cast<unsigned char>(s[i]) < 0x20) {
            return Fail;
        }
    }
    return Fail;
}

std::size_t SkipValue(std::string_view s, std::size_t i, int depth);

std::size_t SkipContainer(const std::string_view s, std::size_t i, const int depth, const char close, const bool object) {
    if (depth > MaxDepth) {
        return Fail;
    }
    i = SkipSpace(s, i + 1);
    if (i < s.size() && s[i] == close) {
        return i + 1;
    }
    for (;;) {
        if (object) {
            i = SkipString(s, SkipSpace(s, i));
            if (i == Fail) {
                return Fail;
            }
            i = SkipSpace(s, i);
            if (i >= s.size() || s[i] != ':') {
                return Fail;
            }
            ++i;
        }
        i = SkipValue(s, i, depth + 1);
        if (i == Fail) {
            return Fail;
        }
        i = SkipSpace(s, i);
        if (i >= s.size()) {
            return Fail;
        }
        if (s[i] == close) {
            return i + 1;
        }
        if (s[i] != ',') {
            return Fail;
        }
        ++i;
    }
}

std::size_t SkipValue(const std::string_view s, std::size_t i, const int depth) {
    i = SkipSpace(s, i);
    if (i >= s.size()) {
        return Fail;
    }
    switch (s[i]) {
        case '{': return SkipContainer(s, i, depth, '}', true);
        case '[': return SkipContainer(s, i, depth, ']', false);
        case '"': return SkipString(s, i);
        default: break;
    }
    for (const std::string_view word : {"true", "false", "null"}) {
        if (s.substr(i, word.size()) == word) {
            return i + word.size();
        }
    }
    const std::size_t start = i;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) != 0 || s[i] == '-' || s[i] == '+' ||
                            s[i] == '.' || s[i] == 'e' || s[i] == 'E')) {
        ++i;
    }
    return i > start ? i : Fail;
}

void AppendUtf8(std::string& out, const std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::optional<std::uint32_t> Hex4(const std::string_view s, const std::size_t i) {
    if (i + 4 > s.size()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (std::size_t k = i; k < i + 4; ++k) {
        const char c = s[k];
        value <<= 4;
        if (c >= '0' && c <= '9') {
            value |= static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value |= static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            value |= static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
    }
    return value;
}

}  // namespace

std::string_view Trim(std::string_view text) {
    const std::size_t start = SkipSpace(text, 0);
    text.remove_prefix(start);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsValue(const std::string_view text) {
    const std::size_t end = SkipValue(text, 0, 0);
    return end != Fail && SkipSpace(text, end) == text.size();
}

std::optional<std::vector<std::pair<std::string, std::string_view>>> Members(std::string_view object) {
    object = Trim(object);
    if (object.empty() || object.front() != '{' || !IsValue(object)) {
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string_view>> members;
    std::size_t i = SkipSpace(object, 1);
    if (object[i] == '}') {
        return members;
    }
    for (;;) {
        const std::size_t keyStart = SkipSpace(object, i);
        const std::size_t keyEnd = SkipString(object, keyStart);
        auto key = DecodeString(object.substr(keyStart, keyEnd - keyStart));
        i = SkipSpace(object, keyEnd) + 1;  // past ':'
        const std::size_t valueStart = SkipSpace(object, i);
        const std::size_t valueEnd = SkipValue(object, valueStart, 1);
        members.emplace_back(key.value_or(std::string()), object.substr(valueStart, valueEnd - valueStart));
        i = SkipSpace(object, valueEnd);
        if (object[i] == '}') {
            return members;
        }
        ++i;  // ','
    }
}

std::optional<std::vector<std::string_view>> Elements(std::string_view array) {
    array = Trim(array);
    if (array.empty() || array.front() != '[' || !IsValue(array)) {
        return std::nullopt;
    }
    std::vector<std::string_view> elements;
    std::size_t i = SkipSpace(array, 1);
    if (array[i] == ']') {
        return elements;
    }
    for (;;) {
        const std::size_t start = SkipSpace(array, i);
        const std::size_t end = SkipValue(array, start, 1);
        elements.push_back(array.substr(start, end - start));
        i = SkipSpace(array, end);
        if (array[i] == ']') {
            return elements;
        }
        ++i;
    }
}

std::optional<std::string> DecodeString(std::string_view text) {
    text = Trim(text);
    if (text.size() < 2 || text.front() != '"' || SkipString(text, 0) != text.size()) {
        return std::nullopt;
    }
    std::string out;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        const char e = text[++i];
        switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                auto code = Hex4(text, i + 1);
                if (!code) {
                    return std::nullopt;
                }
                i += 4;
                if (*code >= 0xD800 && *code < 0xDC00 && i + 6 < text.size() && text[i + 1] == '\\' && text[i + 2] == 'u') {
                    const auto low = Hex4(text, i + 3);
                    if (low && *low >= 0xDC00 && *low < 0xE000) {
                        code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                        i += 6;
                    }
                }
                AppendUtf8(out, *code);
                break;
            }
            default: return std::nullopt;
        }
    }
    return out;
}

std::string Quote(const std::string_view text) { return StandinCore::JsonString(text); }

}  // namespace JsonText
