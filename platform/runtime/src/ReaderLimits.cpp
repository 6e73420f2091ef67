/*
 * Screens text for limits and encoding. One pass over JSON text tracks bracket depth and can look
 * for NUL bytes, without checking the grammar otherwise; one caller turns the outcome into a yes
 * or no, the other into a FormatException that carries the caller's label. The UTF-8 helpers copy
 * valid sequences and put U+FFFD in place of malformed ones.
 */
#include "Runtime/ReaderLimits.hpp"

#include "FileIo/Utf8.hpp"

namespace Runtime {

namespace {

constexpr std::size_t kNoProblem = std::string_view::npos;

// Scans once: the offset of the bracket that opens level maxDepth + 1 or, when nulCounts,
// of the first NUL byte, whichever comes first (isNul tells which), or kNoProblem.
std::size_t FirstJsonTextProblem(const std::string_view text, const int maxDepth, const bool nulCounts, bool& isNul) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // Tested before the string state, so a NUL inside a string counts too.
        if (c == '\0' && nulCounts) {
            isNul = true;
            return at;
        }
        // Brackets inside strings do not nest. The escape flag covers exactly one character, so in
        // "a\"[" the escaped quote leaves the string open and the bracket is ignored.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                // With maxDepth 2, the text [[[ stops at offset 2; depth equal to the limit is
                // accepted.
                if (++depth > maxDepth) {
                    isNul = false;
                    return at;
                }
                break;
            case ']':
            case '}': --depth; break;
            default: break;
        }
    }
    return kNoProblem;
}

}  // namespace

bool JsonNestsDeeperThan(const std::string_view text, const int maxDepth) {
    bool isNul = false;
    return FirstJsonTextProblem(text, maxDepth, false, isNul) != kNoProblem;
}

void CheckJsonText(const std::string_view text, const int maxDepth, const std::string_view what) {
    bool isNul = false;
    const std::size_t at = FirstJsonTextProblem(text, maxDepth, true, isNul);
    if (at == kNoProblem) {
        return;
    }
    if (isNul) {
        throw FormatException(std::string(what) + " holds a NUL byte at offset " + std::to_string(at));
    }
    throw FormatException(std::string(what) + " nests arrays and objects deeper than " + std::to_string(maxDepth) +
                          " levels");
}


bool IsValidUtf8(const std::string_view text) { return FileIo::IsUtf8(text); }

void AppendValidUtf8(std::string& out, const std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t bad = 0;
        const std::size_t length = FileIo::Utf8SequenceLength(text, at, bad);
        // A length of 0 marks a malformed stretch of bad bytes, which becomes a single U+FFFD. The
        // loop relies on bad being above zero to move on.
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            at += bad;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
}

std::string ToValidUtf8(const std::string_view text) {
    if (IsValidUtf8(text)) {
        return std::string(text);
    }
    std::string out;
    // Replacing one bad byte with the three bytes of U+FFFD adds two, so the extra 8 cover four
    // such replacements before the string has to grow.
    out.reserve(text.size() + 8);
    AppendValidUtf8(out, text);
    return out;
}

}  // namespace Runtime
