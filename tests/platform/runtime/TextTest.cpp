/*
 * Checks text helpers that store UTF-8 but follow UTF-16 rules where lengths, escapes and ordering
 * are concerned. Malformed input is expected to turn into U+FFFD rather than to fail. The
 * trimming, case and splitting checks fix the edge cases that callers would notice, such as empty
 * pieces and non-ASCII letters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Text.hpp"

namespace {

TEST(Text, DecodingReplacesInvalidSequences) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // Literals are split before the letter a because a hex escape takes every hex digit that
    // follows, and a is one.
    const Case cases[] = {
        {"a\xC3\xA9", U"a\u00E9"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xFF" "a", U"\uFFFDa"},
        {"\xC3", U"\uFFFD"},                  // truncated at the end
        {"\xE2\x82" "a", U"\uFFFDa"},         // truncated sequence is one replacement
        {"\xC0\xAF", U"\uFFFD\uFFFD"},        // overlong lead is invalid on its own
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Runtime::DecodeUtf8(c.bytes), c.expected);
    }
    EXPECT_EQ(Runtime::EncodeUtf8(U"a\u00E9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(Text, Utf16UnitsAndEscapes) {
    const std::string text = "A\xC3\xA9\xF0\x9F\x98\x80";
    // U+1F600 less 0x10000 is 0xF600; its top ten bits give D83D and its low ten bits DE00. The
    // seven bytes are therefore four units but three code points.
    EXPECT_EQ(Runtime::ToUtf16(text), (std::u16string{u'A', u'\u00E9', 0xD83D, 0xDE00}));
    EXPECT_EQ(Runtime::Utf16Length(text), 4u);
    EXPECT_EQ(Runtime::CodePointCount(text), 3u);
    EXPECT_EQ(Runtime::FromUtf16(Runtime::ToUtf16(text)), text);
    // A high surrogate without its partner becomes U+FFFD, and the x after it is kept.
    EXPECT_EQ(Runtime::FromUtf16(std::u16string{0xD83D, u'x'}), "\xEF\xBF\xBDx");

    std::string escaped;
    Runtime::AppendUnicodeEscape(escaped, 0x1F600);
    // The last argument switches the hex digits to upper case.
    Runtime::AppendUnicodeEscape(escaped, 0xE9, false);
    EXPECT_EQ(escaped, "\\ud83d\\ude00\\u00E9");
}

TEST(Text, WhiteSpaceIsTheRuntimeSet) {
    for (const char32_t c : {U'\t', U'\n', U'\v', U'\f', U'\r', U' ', U'\u0085', U'\u00A0', U'\u1680', U'\u2000',
                             U'\u200A', U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000'}) {
        EXPECT_TRUE(Runtime::IsWhiteSpace(c)) << static_cast<unsigned>(c);
    }
    // Characters often taken for spaces, such as the zero-width U+200B and the byte order mark
    // U+FEFF, are not in the set.
    for (const char32_t c : {U'a', U'\u200B', U'\uFEFF', U'\u0008', U'\u180E'}) {
        EXPECT_FALSE(Runtime::IsWhiteSpace(c)) << static_cast<unsigned>(c);
    }
    // Trimming works on whole code points: U+3000 takes three bytes and U+00A0 two.
    EXPECT_EQ(Runtime::Trim("\xE3\x80\x80 x y\t\xC2\xA0"), "x y");
    EXPECT_EQ(Runtime::TrimStart("  x "), "x ");
    EXPECT_EQ(Runtime::TrimEnd("  x "), "  x");
    EXPECT_EQ(Runtime::Trim("--x-", "-"), "x");
    EXPECT_TRUE(Runtime::IsNullOrWhiteSpace(" \t"));
}

TEST(Text, OrdinalCompareFollowsUtf16Units) {
    EXPECT_LT(Runtime::CompareOrdinal("B", "a"), 0);
    EXPECT_LT(Runtime::CompareOrdinal("ab", "abc"), 0);
    EXPECT_EQ(Runtime::CompareOrdinal("abc", "abc"), 0);
    // U+1F600 is a surrogate pair (0xD83D...) and sorts before U+FFFD in UTF-16 order.
    EXPECT_LT(Runtime::CompareOrdinal("\xF0\x9F\x98\x80", "\xEF\xBF\xBD"), 0);
    EXPECT_TRUE(Runtime::EqualsOrdinalIgnoreCase("Mali-G76", "mali-g76"));
    EXPECT_FALSE(Runtime::EqualsOrdinalIgnoreCase("Mali", "Malo"));
    // Case mapping touches ASCII letters and leaves the bytes of U+00C9 as they are.
    EXPECT_EQ(Runtime::ToLowerInvariant("AbC-\xC3\x89"), "abc-\xC3\x89");
    EXPECT_EQ(Runtime::ToUpperInvariant("abc"), "ABC");
}

TEST(Text, SplitJoinReplace) {
    using Runtime::SplitOptions;
    EXPECT_EQ(Runtime::Split("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
    // Pieces are trimmed before empty ones are removed, so the middle piece, a single space,
    // disappears.
    EXPECT_EQ(Runtime::Split(" a , ,b", ',', SplitOptions::RemoveEmptyEntries | SplitOptions::TrimEntries),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Runtime::Split("a::b", "::"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Runtime::Split("", ','), (std::vector<std::string>{""}));
    EXPECT_EQ(Runtime::Join(", ", {"a", "b", "c"}), "a, b, c");
    // Matching runs left to right without overlap: the first two letters are replaced and the
    // third remains.
    EXPECT_EQ(Runtime::ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Runtime::ReplaceAll("abc", "", "x"), "abc");
}

}  // namespace
