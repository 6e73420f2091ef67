// The facade reading text it did not write: numbers a member cannot hold, deep nesting,
// and text that is not UTF-8 written so that it reads back.
#include <gmock/gmock.h>

#include <Runtime/Exceptions.hpp>
#include <Vesk/Json/JsonSerializer.hpp>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

using Vesk::Json::JsonSerializer;

namespace {

// One member for each kind of number with its own limits, so a value too large for one can be
// tried without involving the others.
struct Numbers {
    int count = 0;
    unsigned flags = 0;
    char letter = 'a';
    std::int64_t big = 0;
    float ratio = 0.0f;
    // Ties each JSON name to a member pointer; these names are the ones that appear in the error
    // messages.
    static constexpr auto JsonMembers() {
        return std::make_tuple(Vesk::Json::Field("count", &Numbers::count), Vesk::Json::Field("flags", &Numbers::flags),
                               Vesk::Json::Field("letter", &Numbers::letter), Vesk::Json::Field("big", &Numbers::big),
                               Vesk::Json::Field("ratio", &Numbers::ratio));
    }
};

// Adds one level of nesting, so an error inside Numbers has to carry the outer name as well.
struct Outer {
    Numbers inner;
    static constexpr auto JsonMembers() { return std::make_tuple(Vesk::Json::Field("inner", &Outer::inner)); }
};

struct BadNumber {
    const char* json;
    // Only a fragment of the full error text, matched as a substring.
    const char* message;
};

class BadNumberTest : public ::testing::TestWithParam<BadNumber> {};

// Never wrapped, cut or cast: a FormatException that names the member.
TEST_P(BadNumberTest, IsAFormatExceptionNamingTheMember) {
    try {
        JsonSerializer::Deserialize<Numbers>(GetParam().json);
        FAIL() << GetParam().json << " was read";
    } catch (const Runtime::FormatException& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(GetParam().message));
    }
}

// Several values would look plausible after a careless conversion: 4294967297 is 2^32 + 1 and
// would wrap to 1 in a 32-bit int, 321 is 256 + 65 and would become 'A', and 2.5 would be cut to
// 2. 1e39 fits a double but not a float. 1e400 does not even fit a double, so it fails before any
// member is known and the message names none.
INSTANTIATE_TEST_SUITE_P(
    Values, BadNumberTest,
    ::testing::Values(BadNumber{R"({"count":1e300})", "Member 'count': The value: 1e+300 is not a whole number"},
                      BadNumber{R"({"count":4294967297})", "Member 'count': The value: 4294967297 is not"},
                      BadNumber{R"({"count":2.5})", "Member 'count': The value: 2.5 is not a whole number"},
                      BadNumber{R"({"flags":-1})", "Member 'flags': The value: -1 is not a non-negative"},
                      BadNumber{R"({"letter":321})", "Member 'letter': The value: 321 is not"},
                      BadNumber{R"({"big":1e300})", "Member 'big': The value: 1e+300 is not"},
                      BadNumber{R"({"ratio":1e39})", "Member 'ratio': The value: 1e+39 is not a floating-point"},
                      BadNumber{R"({"count":"7"})", "Member 'count': The value: a text is not"},
                      BadNumber{R"({"big":1e400})", "holds a number out of range"}));

TEST(JsonInputTest, ANestedMemberIsNamedFromTheOutside) {
    try {
        JsonSerializer::Deserialize<Outer>(R"({"inner":{"count":1e10}})");
        FAIL();
    } catch (const Runtime::FormatException& error) {
        // 1e10 is a whole number but lies beyond a 32-bit int. Each level puts its own name in
        // front, so the path reads from the outermost member inwards.
        EXPECT_THAT(error.what(), ::testing::StartsWith("Member 'inner': Member 'count': "));
    }
    // The accepted counterparts: 3.0 has no fraction, so it may fill an unsigned member.
    const Numbers fits = JsonSerializer::Deserialize<Numbers>(R"({"count":-3,"flags":3.0,"letter":255,"ratio":0.5})");
    EXPECT_EQ(fits.count, -3);
    EXPECT_EQ(fits.flags, 3u);
    // The cast is needed where char is signed, because the stored value is then -1 and would not
    // equal 255.
    EXPECT_EQ(fits.letter, static_cast<char>(255));
}

TEST(JsonInputTest, DeepTextIsRefusedBeforeItIsRead) {
    // Deep enough to exhaust the stack of a recursive reader, so the depth has to be checked up
    // front.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_THROW(JsonSerializer::Deserialize<nlohmann::json>(deep), Runtime::FormatException);
    EXPECT_THROW(JsonSerializer::Deserialize<Outer>("{\"inner\":" + deep + "}"), Runtime::FormatException);
    // 64 levels are the deepest accepted nesting; 65 are refused in the next test.
    EXPECT_NO_THROW(JsonSerializer::Deserialize<nlohmann::json>(std::string(64, '[') + std::string(64, ']')));
}

// The kit's one way to parse text checks it: no unchecked parse is public.
template <typename S>
concept HasUncheckedParse = requires(std::string_view text) { S::Parse(text); };
// The concept is false when Parse is missing or not accessible, so adding a public one that takes
// text stops compilation here.
static_assert(!HasUncheckedParse<JsonSerializer>);

TEST(JsonInputTest, ParsingRefusesANulADeepTextAndAnOutOfRangeNumber) {
    using namespace std::string_literals;
    // The s suffix keeps the characters after the embedded NUL. A plain C string would end at the
    // NUL, leaving the valid object {"a":1} and hiding the case.
    for (const std::string& text : {"{\"a\":1}\0{\"a\":2}"s, "[1,\0]"s, std::string(65, '[') + std::string(65, ']'),
                                    "[1e400]"s}) {
        // PrintToString escapes the NUL, so a failure message shows the whole text.
        EXPECT_THROW(JsonSerializer::ParseChecked(text), Runtime::FormatException) << ::testing::PrintToString(text);
    }
    EXPECT_NO_THROW(JsonSerializer::ParseChecked(std::string(64, '[') + std::string(64, ']')));
    // NaN is not standard JSON, yet the reader takes it as a number, so it must not be refused
    // along with the out-of-range values.
    EXPECT_TRUE(std::isnan(JsonSerializer::ParseChecked("[NaN]")[0].get<double>()));
}

// What the writer writes, its reader reads: ill-formed UTF-8 goes out as U+FFFD.
TEST(JsonInputTest, InvalidUtf8IsWrittenReplacedAndReadsBack) {
    // The literal is split after \xFF because the following "a" would otherwise be read as another
    // hex digit. FF can never occur in UTF-8, and C0 AF is an overlong form whose bytes are
    // replaced one by one, giving three replacement characters in all.
    const std::string bad = "Ad\xFF" "a \xC0\xAF";
    const std::string text = JsonSerializer::Serialize(bad);
    EXPECT_EQ(text, "\"Ad\xEF\xBF\xBD" "a \xEF\xBF\xBD\xEF\xBF\xBD\"");
    EXPECT_EQ(JsonSerializer::Deserialize<std::string>(text), "Ad\xEF\xBF\xBD" "a \xEF\xBF\xBD\xEF\xBF\xBD");
    nlohmann::json keyed;
    // Object keys need the same treatment as values, or the written text could not be read back.
    keyed["k\xFE"] = "v";
    EXPECT_NO_THROW(JsonSerializer::Deserialize<nlohmann::json>(JsonSerializer::Serialize(keyed)));
    EXPECT_EQ(JsonSerializer::Serialize(std::string("caf\xC3\xA9")), "\"caf\xC3\xA9\"") << "valid text is kept";
}

}  // namespace
