/*
 * Checks the guards that stand between untrusted JSON text and typed fields: number conversion,
 * nesting depth, NUL bytes and UTF-8 repair. Conversion is tried in two forms, one that returns an
 * empty optional and one that throws a FormatException naming the field. The text checks work on
 * raw characters and need no parsed document. Tables drive the number and UTF-8 cases, so a new
 * case is one more row.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "Runtime/Exceptions.hpp"
#include "Runtime/ReaderLimits.hpp"

namespace {

// Builds arrays inside one another: a depth of 2 gives [[]].
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// One JSON text with the answer expected for each target type; the flags are independent, since
// 2147483648 fits uint32 but not int32.
struct NumberCase {
    const char* json;
    bool fitsInt32;
    bool fitsUInt32;
    bool fitsUInt8;
    bool fitsFloat;
};

class JsonNumberTest : public ::testing::TestWithParam<NumberCase> {};

// Each value against the fields it may be read into: whole and in range for integers,
// finite and in range for floats; anything else is refused, never wrapped or cast.
TEST_P(JsonNumberTest, FitsOnlyTheFieldsThatHoldIt) {
    // The parser stores 7 as unsigned, -1 as signed and 3.0 as floating point, so the rows reach
    // the conversion through different number kinds.
    const nlohmann::json value = nlohmann::json::parse(GetParam().json);
    EXPECT_EQ(Runtime::JsonNumberAs<std::int32_t>(value).has_value(), GetParam().fitsInt32);
    EXPECT_EQ(Runtime::JsonNumberAs<std::uint32_t>(value).has_value(), GetParam().fitsUInt32);
    EXPECT_EQ(Runtime::JsonNumberAs<std::uint8_t>(value).has_value(), GetParam().fitsUInt8);
    EXPECT_EQ(Runtime::JsonNumberAs<float>(value).has_value(), GetParam().fitsFloat);
}

// Several rows would look plausible if cast: 4294967297 is 2^32 + 1 and would wrap to 1, and 321
// would become 65 in eight bits. 1e39 is finite as a double but above the float maximum of about
// 3.4e38. 3.0 counts as whole, while a quoted 7 is text and is not converted.
INSTANTIATE_TEST_SUITE_P(Values, JsonNumberTest,
                         ::testing::Values(NumberCase{"7", true, true, true, true},
                                           NumberCase{"-1", true, false, false, true},
                                           NumberCase{"321", true, true, false, true},
                                           NumberCase{"4294967297", false, false, false, true},
                                           NumberCase{"2147483648", false, true, false, true},
                                           NumberCase{"-2147483648", true, false, false, true},
                                           NumberCase{"18446744073709551615", false, false, false, true},
                                           NumberCase{"3.0", true, true, true, true},
                                           NumberCase{"2.5", false, false, false, true},
                                           NumberCase{"1e300", false, false, false, false},
                                           NumberCase{"1e39", false, false, false, false},
                                           NumberCase{"\"7\"", false, false, false, false},
                                           NumberCase{"true", false, false, false, false},
                                           NumberCase{"null", false, false, false, false}));

TEST(ReaderLimitsTest, TheRefusalNamesTheFieldAndTheValue) {
    try {
        Runtime::ReadJsonNumber<int>(nlohmann::json::parse("1e300"), "lives");
        FAIL() << "1e300 read into an int";
    } catch (const Runtime::FormatException& error) {
        // The value is shown as the JSON library prints it, 1e+300, and the width in brackets
        // follows the target type.
        EXPECT_STREQ(error.what(), "lives: 1e+300 is not a whole number in range (32-bit)");
    }
    EXPECT_EQ(Runtime::ReadJsonNumber<std::int64_t>(nlohmann::json(-5), "x"), -5);
}

// A value that is no number may be a key pasted into the wrong member: only its kind shows.
TEST(ReaderLimitsTest, TheRefusalOfANonNumberNamesItsKindNeverItsText) {
    // The array and the object carry the same marker text inside them, so a message that printed
    // their contents would fail as well.
    for (const auto& [json, kind] : {std::pair{nlohmann::json("SECRETKEY123"), "a text"},
                                     std::pair{nlohmann::json::array({"SECRETKEY123"}), "an array"},
                                     std::pair{nlohmann::json::object({{"k", "SECRETKEY123"}}), "an object"},
                                     std::pair{nlohmann::json(true), "a boolean"}}) {
        try {
            Runtime::ReadJsonNumber<std::uint16_t>(json, "port");
            ADD_FAILURE() << kind << " read into a number";
        } catch (const Runtime::FormatException& error) {
            // The whole message is compared, so any extra text breaks the test. An unsigned target
            // adds "non-negative" to the wording.
            EXPECT_EQ(std::string(error.what()),
                      std::string("port: ") + kind + " is not a non-negative whole number in range (16-bit)");
        }
    }
}

TEST(ReaderLimitsTest, DepthCountsBracketsOutsideStringsOnly) {
    // The limit is inclusive: 64 levels pass a limit of 64 and 65 do not.
    EXPECT_FALSE(Runtime::JsonNestsDeeperThan(Nested(64), 64));
    EXPECT_TRUE(Runtime::JsonNestsDeeperThan(Nested(65), 64));
    // The escaped quote does not end the string, so the eight brackets stay text and the depth is
    // 1.
    EXPECT_FALSE(Runtime::JsonNestsDeeperThan(R"({"a":"[[[[\"[[[["})", 2));
    // Here the backslash itself is escaped, so the next quote does end the string and the depth
    // reaches 4: one brace and three brackets. Taking that quote as escaped would give 1. The text
    // is not valid JSON, which the count does not require.
    EXPECT_TRUE(Runtime::JsonNestsDeeperThan(R"({"a":"\\",[[[]]]})", 3));
    EXPECT_THROW(Runtime::CheckJsonText(Nested(100000), 64, "x.json"), Runtime::FormatException);
}

// A half-written file padded with NUL bytes must not read as the part before the first NUL
// (a parser fed a C string would stop there); a NUL is refused wherever it stands.
TEST(ReaderLimitsTest, ANulByteIsRefusedWithItsOffset) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after the NUL; a plain literal would be cut there on
    // conversion. The NUL stands after a complete document (offset 7), inside a string (offset 7)
    // and alone (offset 0).
    for (const std::string& text : {"{\"a\":1}\0garbage{"s, "{\"a\":\"x\0\"}"s, "\0"s}) {
        try {
            Runtime::CheckJsonText(text, 64, "save.json");
            ADD_FAILURE() << "a NUL byte was let through";
        } catch (const Runtime::FormatException& error) {
            EXPECT_EQ(std::string(error.what()), "save.json holds a NUL byte at offset " + std::to_string(text.find('\0')));
        }
    }
    EXPECT_NO_THROW(Runtime::CheckJsonText("{\"a\":\"\\u0000\"}", 64, "save.json"));  // an escaped NUL is text
}

// The name becomes part of the test name, so it must be unique and made of letters and digits.
struct Utf8Case {
    const char* name;
    std::string text;
    std::string valid;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, IllFormedSequencesAreReplaced) {
    EXPECT_EQ(Runtime::ToValidUtf8(GetParam().text), GetParam().valid);
    // Ties the two functions together: a text counts as valid exactly when repair leaves it
    // unchanged.
    EXPECT_EQ(Runtime::IsValidUtf8(GetParam().text), GetParam().text == GetParam().valid);
}

// U+FFFD encoded as UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

// The number of replacements shows where decoding resumes. E2 82 is a correct start cut short and
// gives one. C0 cannot start a sequence, A0 cannot follow ED, and 90 cannot follow F4, so in those
// rows each byte is replaced separately, giving two, three and four.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Test,
    ::testing::Values(Utf8Case{"Ascii", "plain", "plain"},
                      Utf8Case{"FourByte", "a\xF0\x9F\x8E\xB2z", "a\xF0\x9F\x8E\xB2z"},
                      Utf8Case{"StrayContinuation", "a\x80z", "a" + kReplacement + "z"},
                      Utf8Case{"Overlong", "\xC0\xAF", kReplacement + kReplacement},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
                      Utf8Case{"PastTheLastCodePoint", "\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
                      Utf8Case{"Truncated", "ab\xE2\x82", "ab" + kReplacement},
                      Utf8Case{"Latin1", "caf\xE9", "caf" + kReplacement}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

}  // namespace
