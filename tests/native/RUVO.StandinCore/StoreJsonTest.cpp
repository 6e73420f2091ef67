// The stand-ins' store JSON: every text written comes back unchanged, control characters
// included; the reader takes the grammar other readers take (real numbers, big integers,
// a byte-order mark) and refuses what they refuse, within explicit caps; what it reads is
// written back byte for byte.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "AccountStandin/Json.hpp"

namespace {

using AccountStandin::Json;

std::string RoundTrip(const std::string& text) {
    Json::Object object;
    object["name"] = Json(text);
    return Json::Parse(Json(std::move(object)).Dump()).Text("name", "<missing>");
}

class StoreTextTest : public ::testing::TestWithParam<std::string> {};

TEST_P(StoreTextTest, ComesBackUnchanged) { EXPECT_EQ(RoundTrip(GetParam()), GetParam()); }

// Literals are split after \x01 and \x1f because a hex escape takes as many hex digits as follow:
// "\x01b" would be a single character. The last text covers UTF-8 sequences of two, three and four
// bytes.
INSTANTIATE_TEST_SUITE_P(Texts, StoreTextTest,
                         ::testing::Values(std::string("plain"), std::string("a\x01" "b\x1f" "c"),
                                           std::string("bell\a back\b feed\f"), std::string("q\"uote\\ / slash"),
                                           std::string("line\nbreak\ttab\rreturn"),
                                           std::string("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2")));

TEST(StoreJson, IllFormedUtf8IsWrittenAsReplacementCharactersSoTheStoreReadsBack) {
    const std::string replacement = "\xef\xbf\xbd";
    // Each byte that belongs to no valid sequence gets a replacement of its own. After ED the
    // second byte may not exceed 9F, so in ED A0 80 the ED fails alone, then A0 and 80 as stray
    // continuation bytes: three in all. F4 allows at most 8F next, which gives four for F4 90 80
    // 80.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, std::string>>{
             {"a\xff" "b", "a" + replacement + "b"},
             {"\xc3", replacement},                                    // cut short
             {"\xc0\xaf", replacement + replacement},                 // overlong
             {"\xed\xa0\x80", replacement + replacement + replacement},  // a surrogate
             {"\xf4\x90\x80\x80", replacement + replacement + replacement + replacement}}) {  // past U+10FFFF
        EXPECT_EQ(RoundTrip(text), expected);
    }
}

TEST(StoreJson, ReadsUnicodeEscapesAsUtf8) {
    const Json value = Json::Parse(R"({"t":"\u0041\u00e9\u20ac\ud83c\udfb2\u0001"})");
    // D83C and DFB2 form a surrogate pair: 0x10000 + (0x3C << 10) + 0x3B2 = 0x1F3B2, written in
    // UTF-8 as F0 9F 8E B2.
    EXPECT_EQ(value.Text("t"), "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb2\x01");
}

TEST(StoreJson, RefusesBrokenUnicodeEscapes) {
    for (const char* text : {R"({"t":"\u12"})", R"({"t":"\u12g4"})", R"({"t":"\udfb2"})", R"({"t":"\ud83c"})",
                             R"({"t":"\ud83c\u0041"})"}) {
        EXPECT_THROW(Json::Parse(text), std::runtime_error) << text;
    }
}

// Read, then written: the same bytes.
class StoreJsonKeepsTest : public ::testing::TestWithParam<std::string> {};

// Dump must keep a number's own spelling: through a double, 100.0 and 1e3 could come back as 100
// and 1000, and 18446744073709551616, one above the unsigned 64-bit maximum, fits no 64-bit
// integer.
TEST_P(StoreJsonKeepsTest, WritesBackWhatItRead) { EXPECT_EQ(Json::Parse(GetParam()).Dump(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Texts, StoreJsonKeepsTest,
                         ::testing::Values(R"({"price":0.99})", R"({"price":100.0})", R"({"price":1e3})",
                                           R"({"huge":1e300,"tiny":-1.5E-300})", R"([9223372036854775807])",
                                           R"([-9223372036854775808])", R"([9223372036854775808])",
                                           R"([18446744073709551615])", R"([18446744073709551616])",
                                           R"({"a":[true,false,null,{}],"b":"café"})"));

TEST(StoreJson, IntTakesExactIntegersOnlyAndAnswersTheFallbackForTheRest) {
    const Json value = Json::Parse(
        R"({"i":12,"r":100.0,"e":1e3,"f":0.99,"big":9223372036854775808,"huge":1e300,"neg":-9223372036854775808})");
    // Int judges the value, not the spelling: 100.0 and 1e3 are whole and accepted, 0.99 is not.
    // 9223372036854775808 is one above the int64 maximum and gives the fallback, while its
    // negative is the minimum and passes.
    EXPECT_EQ(value.Int("i", -1), 12);
    EXPECT_EQ(value.Int("r", -1), 100);
    EXPECT_EQ(value.Int("e", -1), 1000);
    EXPECT_EQ(value.Int("f", -1), -1);
    EXPECT_EQ(value.Int("big", -1), -1) << "above int64: never wrapped";
    EXPECT_EQ(value.Int("huge", -1), -1);
    EXPECT_EQ(value.Int("neg", -1), INT64_MIN);
}

TEST(StoreJson, ALeadingByteOrderMarkIsSkipped) {
    EXPECT_EQ(Json::Parse("\xEF\xBB\xBF{\"a\":1}").Int("a"), 1);
}

TEST(StoreJson, RefusesWhatTheGrammarRefuses) {
    // The length 8 keeps the NUL after the closing brace, which is refused as trailing content.
    // \xEF\xBB is a byte-order mark cut short, so it is not skipped.
    for (const std::string& text :
         {std::string("[012]"), std::string("[-01]"), std::string("{\"a\":\"\xff\"}"), std::string("{\"a\":\"\xc3\"}"),
          std::string("{\"a\":1}\0", 8), std::string("{\"a\":1} x"), std::string("[1,]"), std::string("[.5]"),
          std::string("\xEF\xBB{}"), std::string("")}) {
        EXPECT_THROW(Json::Parse(text), std::runtime_error) << text;
    }
}

TEST(StoreJson, TheDepthAndSizeCapsAreExactAndTheErrorNamesNoText) {
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_NO_THROW(Json::Parse(nested(Json::MaxDepth)));
    EXPECT_THROW(Json::Parse(nested(Json::MaxDepth + 1)), std::runtime_error);
    // The two quotes count towards the cap, so MaxBytes - 2 letters fill it exactly. The insert at
    // index 1 lands inside the quotes: the text stays well formed, and its size is the sole reason
    // for the refusal.
    std::string big = "\"" + std::string(Json::MaxBytes - 2, 'a') + "\"";
    EXPECT_NO_THROW(Json::Parse(big));
    big.insert(1, "a");
    EXPECT_THROW(Json::Parse(big), std::runtime_error);
    try {
        Json::Parse(R"({"key":"SECRET\u0001x)");
        FAIL();
    } catch (const std::runtime_error& fault) {
        EXPECT_EQ(std::string(fault.what()).find("SECRET"), std::string::npos) << fault.what();
        EXPECT_NE(std::string(fault.what()).find("at byte"), std::string::npos) << fault.what();
    }
}

}  // namespace
