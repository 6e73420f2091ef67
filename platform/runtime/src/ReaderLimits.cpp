#include "Runtime/ReaderLimits.hpp"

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
        if (c == '\0' && nulCounts) {
            isNul = true;
            return at;
        }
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

namespace {

// Length of the well-formed sequence at text[at], or 0 with `bad` set to the length of
// the maximal ill-formed subpart to replace (at least 1).
std::size_t WellFormedLength(const std::string_view text, const std::size_t at, std::size_t& bad) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    bad = 1;
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= text.size()) {
            bad = i;
            return 0;
        }
        const unsigned char next = byte(at + i);
        const unsigned char from = i == 1 ? low : 0x80;
        const unsigned char to = i == 1 ? high : 0xBF;
        if (next < from || next > to) {
            bad = i;
            return 0;
        }
    }
    return length;
}

}  // namespace

bool IsValidUtf8(const std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t bad = 0;
        const std::size_t length = WellFormedLength(text, at, bad);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

void AppendValidUtf8(std::string& out, const std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t bad = 0;
        const std::size_t length = WellFormedLength(text, at, bad);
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
    out.reserve(text.size() + 8);
    AppendValidUtf8(out, text);
    return out;
}

}  // namespace Runtime
