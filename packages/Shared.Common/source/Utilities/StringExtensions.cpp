/*
 * Splits text into lines and tests whether UTF-8 text is blank. The IsNullOrWhiteSpace overloads
 * for optional and C strings settle the null case first and then hand a view to the main overload,
 * which decodes one code point at a time and stops at the first that is not white space. Empty
 * text counts as blank, while SplitLines turns it into one empty piece.
 */
#include "Vesk/Shared/Common/Utilities/StringExtensions.hpp"

namespace Vesk::Shared::Common {

namespace {

// Decodes one UTF-8 code point at text[at]; advances at. Malformed bytes decode as
// U+FFFD (which is not white space).
char32_t DecodeAt(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    int length = 1;
    char32_t code = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else if (lead >= 0xE0) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0x80) {
        ++at;
        return U'\uFFFD';
    }
    if (at + static_cast<std::size_t>(length) > text.size()) {
        at = text.size();
        return U'\uFFFD';
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        // The offending byte is not consumed, since it may start a character of its own: for E2
        // 41, at moves by one and the next call reads 41 as "A".
        if ((next & 0xC0u) != 0x80u) {
            at += static_cast<std::size_t>(i);
            return U'\uFFFD';
        }
        // Each continuation byte adds six bits: E3 80 80 goes 0x3, 0xC0, 0x3000, the ideographic
        // space.
        code = (code << 6) | (next & 0x3Fu);
    }
    at += static_cast<std::size_t>(length);
    return code;
}

}  // namespace

bool StringExtensions::IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::vector<std::string> StringExtensions::SplitLines(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t breakLength = 0;
        // The first match wins, so a longer combination has to precede its own prefix in
        // eolCombinations.
        for (const std::string_view eol : eolCombinations) {
            if (text.substr(at, eol.size()) == eol) {
                breakLength = eol.size();
                break;
            }
        }
        if (breakLength == 0) {
            ++at;
            continue;
        }
        pieces.emplace_back(text.substr(start, at - start));
        at += breakLength;
        start = at;
    }
    // Text ending in a line break therefore yields a final empty piece.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

bool StringExtensions::IsNullOrWhiteSpace(std::string_view value) {
    std::size_t at = 0;
    while (at < value.size()) {
        if (!IsWhiteSpace(DecodeAt(value, at))) {
            return false;
        }
    }
    return true;
}

bool StringExtensions::IsNullOrWhiteSpace(const std::optional<std::string>& value) {
    return !value || IsNullOrWhiteSpace(std::string_view(*value));
}

bool StringExtensions::IsNullOrWhiteSpace(const char* value) {
    return value == nullptr || IsNullOrWhiteSpace(std::string_view(value));
}

}  // namespace Vesk::Shared::Common
