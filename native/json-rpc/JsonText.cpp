/*
 * Finds where the parts of a JSON text begin and end without building a tree. Members and Elements
 * trim the text and have IsValue check the whole of it, then walk it again to cut out spans that
 * point into the caller's buffer, so that buffer must outlive the results. The Skip functions
 * share one convention: take an offset, return the offset just past what they read, or Fail. Their
 * own checks are looser than the grammar, so nlohmann's verdict has to come first.
 */
#include "JsonText.hpp"

#include <nlohmann/json.hpp>

#include "StandinCore/Files.hpp"

#include <cctype>

namespace JsonText {

namespace {

constexpr int MaxDepth = 64;
// An offset into the text can never equal npos, so it is free to mean failure.
constexpr std::size_t Fail = std::string_view::npos;

std::size_t SkipSpace(const std::string_view s, std::size_t i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) {
        ++i;
    }
    return i;
}

// Returns the offset past the closing quote. A backslash skips the next character whatever it is,
// which keeps an escaped quote from ending the string. A backslash at the very end moves i beyond
// the size, and the loop ends in Fail.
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

// Declared ahead because SkipContainer and SkipValue call each other.
std::size_t SkipValue(std::string_view s, std::size_t i, int depth);

// `depth` counts the containers around this one: the outermost is 0, so level 65 is 64.
std::size_t SkipContainer(const std::string_view s, std::size_t i, const int depth, const char close, const bool object) {
    // Checked before any descent, so this also bounds the recursion.
    if (depth >= MaxDepth) {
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
        // A comma must be followed by another entry: in "[1,]" this call meets ']', reads no value
        // and returns Fail.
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
        // substr clamps at the end of the text, so a cut-off word such as "tru" simply compares
        // unequal.
        if (s.substr(i, word.size()) == word) {
            return i + word.size();
        }
    }
    // Takes the longest run of number characters without checking their order: "-1.5e3," stops at
    // the comma. An empty run means no value starts here.
    const std::size_t start = i;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) != 0 || s[i] == '-' || s[i] == '+' ||
                            s[i] == '.' || s[i] == 'e' || s[i] == 'E')) {
        ++i;
    }
    return i > start ? i : Fail;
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
    // The grammar is nlohmann's strict one; the skipping below, which finds the spans, then
    // only ever walks valid text, and adds the depth cap.
    if (!nlohmann::json::accept(text)) {
        return false;
    }
    const std::size_t end = SkipValue(text, 0, 0);
    return end != Fail && SkipSpace(text, end) == text.size();
}

// An empty object gives an empty list, not nullopt. Duplicate keys are all kept, in text order.
std::optional<std::vector<std::pair<std::string, std::string_view>>> Members(std::string_view object) {
    object = Trim(object);
    if (object.empty() || object.front() != '{' || !IsValue(object)) {
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string_view>> members;
    std::size_t i = SkipSpace(object, 1);
    // Unchecked indexing here and below relies on IsValue having accepted the object, closing
    // brace included.
    if (object[i] == '}') {
        return members;
    }
    for (;;) {
        // For {"a": 1} the key spans offsets 1 to 4, the colon is at 4, the value spans 6 to 7,
        // and the brace at 7 ends the loop.
        const std::size_t keyStart = SkipSpace(object, i);
        const std::size_t keyEnd = SkipString(object, keyStart);
        std::optional<std::string> key = DecodeString(object.substr(keyStart, keyEnd - keyStart));
        if (!key) {
            return std::nullopt;
        }
        i = SkipSpace(object, keyEnd) + 1;  // past ':'
        const std::size_t valueStart = SkipSpace(object, i);
        // Depth 1, since the object itself is depth 0. This is the depth IsValue used for the same
        // value, so the call cannot fail now.
        const std::size_t valueEnd = SkipValue(object, valueStart, 1);
        members.emplace_back(std::move(*key), object.substr(valueStart, valueEnd - valueStart));
        i = SkipSpace(object, valueEnd);
        if (object[i] == '}') {
            return members;
        }
        ++i;  // ','
    }
}

// Works as Members does, without keys: "[1, [2]]" gives "1" and "[2]", the inner array left as raw
// text.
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

std::optional<std::string> DecodeString(const std::string_view text) {
    // With exceptions turned off, malformed text yields a discarded value, which is_string rejects
    // along with numbers, objects and the rest.
    const nlohmann::json parsed = nlohmann::json::parse(Trim(text), nullptr, false);
    if (!parsed.is_string()) {
        return std::nullopt;
    }
    return parsed.get<std::string>();
}

std::string Quote(const std::string_view text) { return StandinCore::JsonString(text); }

}  // namespace JsonText
