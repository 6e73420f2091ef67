#pragma once
// Text helpers over UTF-8 std::string, with the system's text rules where they
// differ from the C library's: white space is the runtime's Unicode set, ordinal order is
// UTF-16 code-unit order, case mapping is ASCII-only (invariant for the names we handle).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Runtime {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes the code point at pos and moves pos past it. An invalid or truncated sequence
// gives U+FFFD and skips its maximal invalid prefix (at least one byte).
char32_t NextCodePoint(std::string_view text, std::size_t& pos) noexcept;

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view codePoints);
// Appends one code point; surrogates and values past U+10FFFF are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

std::size_t CodePointCount(std::string_view text) noexcept;

// UTF-16 code units of a UTF-8 text (code points past U+FFFF as surrogate pairs).
std::u16string ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string FromUtf16(std::u16string_view units);
std::size_t Utf16Length(std::string_view text) noexcept;

// Calls visit(char16_t) for every UTF-16 code unit of text, without building a copy.
template <typename Visit>
void ForEachUtf16Unit(const std::string_view text, Visit&& visit) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = NextCodePoint(text, pos);
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            visit(static_cast<char16_t>(0xD800 + (v >> 10)));
            visit(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            visit(static_cast<char16_t>(cp));
        }
    }
}

// "\uXXXX" (lower-case hex digits when lowerHex) for one code point; a pair of escapes for
// code points past U+FFFF.
void AppendUnicodeEscape(std::string& out, char32_t codePoint, bool lowerHex = true);

// The runtime's white space: U+0009..U+000D, U+0020, U+0085, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
bool IsWhiteSpace(char32_t codePoint) noexcept;
bool IsNullOrWhiteSpace(std::string_view text) noexcept;

// <0, 0, >0 in UTF-16 code-unit order.
int CompareOrdinal(std::string_view a, std::string_view b) noexcept;
// As CompareOrdinal after ASCII upper-casing.
int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b) noexcept;
bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b) noexcept;

// White space as IsWhiteSpace defines it.
std::string_view Trim(std::string_view text) noexcept;
std::string_view TrimStart(std::string_view text) noexcept;
std::string_view TrimEnd(std::string_view text) noexcept;
// Trims the given ASCII characters.
std::string_view Trim(std::string_view text, std::string_view characters) noexcept;

enum class SplitOptions : unsigned { None = 0, RemoveEmptyEntries = 1, TrimEntries = 2 };
constexpr SplitOptions operator|(const SplitOptions a, const SplitOptions b) noexcept {
    return static_cast<SplitOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// Splits at every separator; an empty separator string gives the whole text.
std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options = SplitOptions::None);
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               SplitOptions options = SplitOptions::None);

std::string Join(std::string_view separator, const std::vector<std::string>& parts);

// Replaces every occurrence, scanning left to right; an empty pattern changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement);

// ASCII letters only; other bytes are kept.
std::string ToLowerInvariant(std::string_view text);
std::string ToUpperInvariant(std::string_view text);
constexpr char ToLowerAscii(const char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
constexpr char ToUpperAscii(const char c) noexcept { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The value of one hexadecimal digit (either case), or -1 when c is not one.
constexpr int HexDigitValue(const char c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace Runtime
