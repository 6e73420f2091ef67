// The stand-ins' store JSON: every text written comes back unchanged, control characters
// included, and the reader takes the escapes the writer and other writers use.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "AccountStandin/Json.hpp"

namespace {

using AccountStandin::Json;

std::string RoundTrip(const std::string& text) {
    Json::Object object;
    object["name"] = Json(text);
    // The fallback differs from all the texts tested, so a lost key fails the comparison.
    return Json::Parse(Json(std::move(object)).Dump()).Text("name", "<missing>");
}

class StoreTextTest : public ::testing::TestWithParam<std::string> {};

TEST_P(StoreTextTest, ComesBackUnchanged) { EXPECT_EQ(RoundTrip(GetParam()), GetParam()); }

// Some literals are split because \x takes every hex digit that follows, and b and c are hex
// digits.
INSTANTIATE_TEST_SUITE_P(Texts, StoreTextTest,
                         ::testing::Values(std::string("plain"), std::string("a\x01" "b\x1f" "c"),
                                           std::string("bell\a back\b feed\f"), std::string("q\"uote\\ / slash"),
                                           std::string("line\nbreak\ttab\rreturn"),
                                           std::string("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2")));

TEST(StoreJson, ReadsUnicodeEscapesAsUtf8) {
    // The pair d83c, dfb2 joins into one code point: 0x10000 + (0x3C << 10) + 0x3B2 = 0x1F3B2,
    // four bytes in UTF-8.
    const Json value = Json::Parse(R"({"t":"\u0041\u00e9\u20ac\ud83c\udfb2\u0001"})");
    EXPECT_EQ(value.Text("t"), "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb2\x01");
}

TEST(StoreJson, RefusesBrokenUnicodeEscapes) {
    // In order: too few digits, a non-hex digit, a low surrogate alone, a high one alone, and a
    // high one followed by an ordinary character.
    for (const char* text : {R"({"t":"\u12"})", R"({"t":"\u12g4"})", R"({"t":"\udfb2"})", R"({"t":"\ud83c"})",
                             R"({"t":"\ud83c\u0041"})"}) {
        EXPECT_THROW(Json::Parse(text), std::runtime_error) << text;
    }
}

}  // namespace
