/*
 * Decodes, encodes, compares and edits UTF-8 text, with lengths and ordering available in UTF-16
 * terms. NextCodePoint is the shared decoder: it reads one code point, or one malformed stretch as
 * U+FFFD, and moves the position forward in both cases, which is what ends the loops built on it.
 * Comparison splits code points past U+FFFF into surrogates and orders by unit, while splitting,
 * joining and replacing work on plain bytes. No state is kept between calls.
 */
#include "Runtime/Text.hpp"

#include <algorithm>

namespace Runtime {
namespace {

bool IsContinuation(const unsigned char byte) noexcept { return (byte & 0xC0) == 0x80; }

bool HasOption(const SplitOptions options, const SplitOptions flag) noexcept {
    return (static_cast<unsigned>(options) & static_cast<unsigned>(flag)) != 0;
}

void AddPart(std::vector<std::string>& parts, std::string_view part, const SplitOptions options) {
    // Trimming comes before the empty test, so with both options set a part made only of spaces is
    // removed.
    if (HasOption(options, SplitOptions::TrimEntries)) {
        part = Trim(part);
    }
    if (part.empty() && HasOption(options, SplitOptions::RemoveEmptyEntries)) {
        return;
    }
    parts.emplace_back(part);
}

// Orders by UTF-16 unit after passing each through map, which differs from byte order: U+FF5E has
// smaller UTF-8 bytes than U+1F600, yet sorts after it because 0xFF5E is greater than the
// surrogate 0xD83D.
template <typename Map>
int CompareUnits(const std::string_view a, const std::string_view b, Map map) noexcept {
    std::size_t pa = 0;
    std::size_t pb = 0;
    // Pending low surrogates when a code point past U+FFFF was split into two units.
    char16_t lowA = 0;
    char16_t lowB = 0;
    auto next = [](const std::string_view text, std::size_t& pos, char16_t& low) -> int {
        // Zero can mean "none pending" because low surrogates start at 0xDC00.
        if (low != 0) {
            const char16_t unit = low;
            low = 0;
            return unit;
        }
        if (pos >= text.size()) {
            return -1;
        }
        const char32_t cp = NextCodePoint(text, pos);
        if (cp >= 0x10000) {
            // U+1F600 gives v = 0xF600, hence 0xD83D now and 0xDE00 on the next call.
            const char32_t v = cp - 0x10000;
            low = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
            return static_cast<int>(0xD800 + (v >> 10));
        }
        return static_cast<int>(cp);
    };
    for (;;) {
        const int ua = next(a, pa, lowA);
        const int ub = next(b, pb, lowB);
        if (ua < 0 || ub < 0) {
            // Text that ends first sorts first; if both end together they are equal.
            return ua < 0 ? (ub < 0 ? 0 : -1) : 1;
        }
        const int ma = map(ua);
        const int mb = map(ub);
        if (ma != mb) {
            return ma < mb ? -1 : 1;
        }
    }
}

}  // namespace

// Requires pos to be inside the text, since the lead byte is read unchecked.
char32_t NextCodePoint(const std::string_view text, std::size_t& pos) noexcept {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    // Bounds for the second byte only; some lead bytes narrow them below, and later bytes use the
    // full 0x80 to 0xBF range.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0) {
            low = 0xA0;  // no overlong forms
        } else if (lead == 0xED) {
            high = 0x9F;  // no surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xF0) {
            // A smaller second byte would encode a value below U+10000, which fits in three bytes.
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;  // nothing past U+10FFFF
        }
    } else {
        ++pos;
        return ReplacementCharacter;
    }
    std::size_t at = pos + 1;
    for (int i = 1; i < length; ++i, ++at) {
        if (at >= text.size()) {
            // A sequence cut off by the end of the text yields one replacement for all its bytes.
            pos = at;
            return ReplacementCharacter;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        const unsigned char min = i == 1 ? low : 0x80;
        const unsigned char max = i == 1 ? high : 0xBF;
        if (byte < min || byte > max) {
            // The offending byte is not consumed, so it is decoded on its own next: E2 41 gives
            // U+FFFD and then A.
            pos = at;
            return ReplacementCharacter;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (byte & 0x3F);
    }
    pos = at;
    return cp;
}

std::u32string DecodeUtf8(const std::string_view text) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        out.push_back(NextCodePoint(text, pos));
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values past U+10FFFF have no UTF-8 form, so they are replaced before the
    // length is chosen.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = ReplacementCharacter;
    }
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC: the top four bits, then two groups of six.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(const std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (const char32_t cp : codePoints) {
        AppendUtf8(out, cp);
    }
    return out;
}

// Each malformed stretch counts as one, in line with what DecodeUtf8 produces.
std::size_t CodePointCount(const std::string_view text) noexcept {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        NextCodePoint(text, pos);
        ++count;
    }
    return count;
}

std::u16string ToUtf16(const std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    ForEachUtf16Unit(text, [&](const char16_t unit) { out.push_back(unit); });
    return out;
}

std::string FromUtf16(const std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            // The low half has been used, so the loop must step over it.
            ++i;
        } else {
            AppendUtf8(out, unit);  // a lone surrogate becomes U+FFFD
        }
    }
    return out;
}

std::size_t Utf16Length(const std::string_view text) noexcept {
    std::size_t length = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Code points past U+FFFF need a surrogate pair: U+1F600 counts 2 although it takes four
        // bytes in UTF-8.
        length += NextCodePoint(text, pos) >= 0x10000 ? 2 : 1;
    }
    return length;
}

void AppendUnicodeEscape(std::string& out, const char32_t codePoint, const bool lowerHex) {
    const char* digits = lowerHex ? "0123456789abcdef" : "0123456789ABCDEF";
    auto appendUnit = [&](const char32_t unit) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) {
            out.push_back(digits[(unit >> shift) & 0xF]);
        }
    };
    if (codePoint >= 0x10000 && codePoint <= 0x10FFFF) {
        const char32_t v = codePoint - 0x10000;
        appendUnit(0xD800 + (v >> 10));
        appendUnit(0xDC00 + (v & 0x3FF));
    } else {
        // A lone surrogate is escaped as it stands, whereas AppendUtf8 would replace it.
        appendUnit(codePoint > 0x10FFFF ? ReplacementCharacter : codePoint);
    }
}

bool IsWhiteSpace(const char32_t c) noexcept {
    // Control characters 0x1C to 0x1F are not treated as white space.
    if (c <= 0x20) {
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    }
    if (c < 0x85) {
        return false;
    }
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsNullOrWhiteSpace(const std::string_view text) noexcept { return Trim(text).empty(); }

int CompareOrdinal(const std::string_view a, const std::string_view b) noexcept {
    return CompareUnits(a, b, [](const int unit) { return unit; });
}

int CompareOrdinalIgnoreCase(const std::string_view a, const std::string_view b) noexcept {
    // Folding to upper case matters for order: an underscore (0x5F) sorts after all ASCII letters,
    // where folding to lower case would put it before them.
    return CompareUnits(a, b, [](const int unit) { return (unit >= 'a' && unit <= 'z') ? unit - 32 : unit; });
}

bool EqualsOrdinalIgnoreCase(const std::string_view a, const std::string_view b) noexcept {
    // ASCII folding keeps byte lengths, so differing sizes settle the answer without decoding.
    return a.size() == b.size() && CompareOrdinalIgnoreCase(a, b) == 0;
}

std::string_view TrimStart(std::string_view text) noexcept {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Decoding advances a copy, so pos still marks the start of the first character to keep.
        std::size_t next = pos;
        if (!IsWhiteSpace(NextCodePoint(text, next))) {
            break;
        }
        pos = next;
    }
    return text.substr(pos);
}

std::string_view TrimEnd(std::string_view text) noexcept {
    // Walk back to the start of each trailing code point.
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        // Steps back three bytes at most, enough for the longest sequence of four.
        while (start > 0 && IsContinuation(static_cast<unsigned char>(text[start])) && text.size() - start < 4) {
            --start;
        }
        std::size_t pos = start;
        const char32_t cp = NextCodePoint(text, pos);
        // If decoding stops short of the end, the tail is not one whole code point, so it is kept.
        if (pos != text.size() || !IsWhiteSpace(cp)) {
            break;
        }
        text.remove_suffix(text.size() - start);
    }
    return text;
}

std::string_view Trim(const std::string_view text) noexcept { return TrimEnd(TrimStart(text)); }

std::string_view Trim(std::string_view text, const std::string_view characters) noexcept {
    const std::size_t first = text.find_first_not_of(characters);
    // Covers empty text as well as text made only of the given characters; the empty view returned
    // still points into the original. Matching is by byte, so multi-byte characters in the set are
    // not treated as units.
    if (first == std::string_view::npos) {
        return text.substr(text.size());
    }
    const std::size_t last = text.find_last_not_of(characters);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> Split(const std::string_view text, const char separator, const SplitOptions options) {
    // The view refers to the local parameter, which is fine because the parts are copied into
    // strings before the call returns.
    return Split(text, std::string_view(&separator, 1), options);
}

std::vector<std::string> Split(const std::string_view text, const std::string_view separator,
                               const SplitOptions options) {
    std::vector<std::string> parts;
    // An empty separator would be found at start each time and the loop would not advance, so the
    // whole text becomes the one part.
    if (separator.empty()) {
        AddPart(parts, text, options);
        return parts;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(separator, start);
        if (found == std::string_view::npos) {
            // The rest after the last separator is a part even when empty: a,,b gives a, an empty
            // part and b, and empty text gives one empty part unless empties are removed.
            AddPart(parts, text.substr(start), options);
            return parts;
        }
        AddPart(parts, text.substr(start, found - start), options);
        start = found + separator.size();
    }
}

std::string Join(const std::string_view separator, const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i != 0) {
            out += separator;
        }
        out += parts[i];
    }
    return out;
}

std::string ReplaceAll(const std::string_view text, const std::string_view pattern, const std::string_view replacement) {
    // An empty pattern would match without advancing, so the text is returned unchanged.
    if (pattern.empty()) {
        return std::string(text);
    }
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(pattern, start);
        if (found == std::string_view::npos) {
            out += text.substr(start);
            return out;
        }
        out += text.substr(start, found - start);
        out += replacement;
        // The search resumes after the match in the source, so inserted text is not scanned again
        // and replacing a with aa ends.
        start = found + pattern.size();
    }
}

std::string ToLowerInvariant(const std::string_view text) {
    std::string out(text);
    // Maps byte by byte, so the length stays the same.
    std::transform(out.begin(), out.end(), out.begin(), ToLowerAscii);
    return out;
}

std::string ToUpperInvariant(const std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), ToUpperAscii);
    return out;
}

}  // namespace Runtime
