/*
 * Pins the text JsonSerializer writes and what it reads back, then the text that JsonObjectBuilder
 * and the array joiner make. The two structs list their fields in a JsonMembers tuple and the enum
 * gets its texts from a macro, so one Session takes the writer through strings, an enum, numbers,
 * an optional, maps and nested lists. Where a test compares with literal text, a change in
 * spacing, escapes or member order fails it. Others write a value, read it back and compare
 * fields. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <Runtime/EnumTraits.hpp>
#include <Runtime/Exceptions.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/Json/JsonSerializer.hpp"
#include "Vesk/Shared/Common/Json/JsonObjectBuilder.hpp"
#include "Vesk/Shared/Common/Json/QuickJsonExtensionMethods.hpp"

using Vesk::Json::JsonSerializer;
using Vesk::Shared::Common::QuickJsonExtensionMethods;
using Vesk::Shared::Common::Json::JsonObjectBuilder;

namespace JsonTestTypes {
enum class Kind { Idle, Running };

struct Sample {
    int a = 0;
    std::vector<int> b;
    // The order of this tuple is the order of the members in the written text, so swapping the two
    // breaks the literal comparisons below.
    static constexpr auto JsonMembers() {
        return std::make_tuple(Vesk::Json::Field("a", &Sample::a), Vesk::Json::Field("b", &Sample::b));
    }
};

struct Session {
    std::string name;
    Kind kind = Kind::Idle;
    double speed = 0.0;
    char key = 0;
    bool active = false;
    std::optional<std::string> note;  // left out while empty
    std::map<std::string, int> counts;
    std::map<int, int> byNumber;      // no text keys: written as {}
    std::vector<Sample> samples;
    static constexpr auto JsonMembers() {
        // The first argument of Field is the key in the text, and it may differ from the member's
        // name: byNumber is written as by_number.
        return std::make_tuple(Vesk::Json::Field("name", &Session::name), Vesk::Json::Field("kind", &Session::kind),
                               Vesk::Json::Field("speed", &Session::speed), Vesk::Json::Field("key", &Session::key),
                               Vesk::Json::Field("active", &Session::active), Vesk::Json::Field("note", &Session::note),
                               Vesk::Json::Field("counts", &Session::counts),
                               Vesk::Json::Field("by_number", &Session::byNumber),
                               Vesk::Json::Field("samples", &Session::samples));
    }
};
}  // namespace JsonTestTypes

// These texts serve both directions: Kind::Running is written as "Running", and a text outside
// this list, such as "Flying", makes the reader throw.
RUNTIME_ENUM_NAMES(JsonTestTypes::Kind, {JsonTestTypes::Kind::Idle, "Idle"}, {JsonTestTypes::Kind::Running, "Running"});

using namespace JsonTestTypes;

TEST(JsonSerializer, CompactWriterConventions) {
    Session session;
    session.name = "a\"b\\c\n\x01";
    session.kind = Kind::Running;
    session.speed = 0.5;
    // A char is written as its number, so 'A' becomes 65 and not a one-letter string.
    session.key = 'A';
    session.counts = {{"x\"y", 1}};
    session.byNumber = {{1, 2}};
    session.samples = {Sample{1, {1, 2}}};
    EXPECT_EQ(JsonSerializer::Serialize(session),
              R"({"name":"a\"b\\c\n\u0001","kind":"Running","speed":0.5,"key":65,"active":false,)"
              R"("counts":{"x\"y":1},"by_number":{},"samples":[{"a":1,"b":[1,2]}]})");
    // At the top level there is no member to leave out, so an empty optional becomes null here,
    // unlike the empty note above.
    EXPECT_EQ(JsonSerializer::Serialize(std::optional<int>()), "null");
    // The exponent form has an upper-case E and an explicit plus sign.
    EXPECT_EQ(JsonSerializer::Serialize(1e20), "1E+20");
    EXPECT_EQ(JsonSerializer::Serialize(std::string("caf\xC3\xA9")), "\"caf\xC3\xA9\"");
}

// byNumber stays unset here, because its entries are written as {} and could not come back.
TEST(JsonSerializer, ReadsBackWhatItWrites) {
    Session session;
    session.name = "tab\there \"quoted\"";
    session.kind = Kind::Running;
    session.speed = -2.25;
    session.key = 'z';
    session.active = true;
    session.note = "n";
    session.counts = {{"k\\", 3}};
    session.samples = {Sample{4, {5}}};
    // The second argument asks for indented text, so the trip also shows that the reader accepts
    // line breaks and spaces between tokens.
    const Session back = JsonSerializer::Deserialize<Session>(JsonSerializer::Serialize(session, true));
    EXPECT_EQ(back.name, session.name);
    EXPECT_EQ(back.kind, Kind::Running);
    // -2.25 has an exact binary form, so comparing with == is sound.
    EXPECT_EQ(back.speed, -2.25);
    EXPECT_EQ(back.key, 'z');
    EXPECT_TRUE(back.active);
    EXPECT_EQ(back.note, "n");
    EXPECT_EQ(back.counts, session.counts);
    // This has to be an ASSERT: the next line indexes samples[0], which must not run on an empty
    // vector.
    ASSERT_EQ(back.samples.size(), 1u);
    EXPECT_EQ(back.samples[0].b, std::vector<int>{5});
}

TEST(JsonSerializer, IndentGivesSevenLines) {
    const std::string compact = JsonSerializer::Serialize(Sample{1, {1, 2}});
    // A nesting level adds four spaces, a colon gets one space after it, and the closing brace has
    // no line end behind it.
    EXPECT_EQ(JsonSerializer::Indent(compact),
              "{\n"
              "    \"a\": 1,\n"
              "    \"b\": [\n"
              "        1,\n"
              "        2\n"
              "    ]\n"
              "}");
    // Both ways to indented text must agree: the flag of Serialize, and Indent run over compact
    // text.
    EXPECT_EQ(JsonSerializer::Serialize(Sample{1, {1, 2}}, true), JsonSerializer::Indent(compact));
}

TEST(JsonSerializer, IndentCases) {
    struct Case {
        const char* compact;
        const char* indented;
    };
    // An empty text stays empty, while an empty object still gets an inner line that holds just
    // the four spaces of its indent.
    const Case cases[] = {
        {"", ""},
        {"{}", "{\n    \n}"},
        // Punctuation inside a string is copied; an escaped quote does not end it.
        {R"({"t":"a,b:{c}\"]"})", "{\n    \"t\": \"a,b:{c}\\\"]\"\n}"},
        // An escaped backslash before a quote: the quote does end the string.
        {R"(["x\\",1])", "[\n    \"x\\\\\",\n    1\n]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonSerializer::Indent(c.compact), c.indented) << c.compact;
    }
}

TEST(JsonSerializer, ReaderErrorsPassThrough) {
    // The text breaks off after the colon, so parsing itself fails and the parser's own exception
    // type comes out unwrapped.
    EXPECT_THROW(JsonSerializer::Deserialize<Sample>("{\"a\":"), nlohmann::json::parse_error);
    // This text is valid JSON. The failure comes later, when "Flying" is looked up as a Kind,
    // hence the other exception type.
    EXPECT_THROW(JsonSerializer::Deserialize<Session>(R"({"kind":"Flying"})"), Runtime::ArgumentException);
}

// The writer's words for non-finite numbers read back as those numbers; the same words in
// strings, or where no number may stand, are left to the parser.
TEST(JsonSerializer, ReadsBackNonFiniteNumbers) {
    // The plain 1.5 at the end shows that an ordinary number next to the three words keeps its
    // value.
    const std::vector<double> numbers{std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(), 1.5};
    const std::string text = JsonSerializer::Serialize(numbers);
    ASSERT_EQ(text, "[NaN,Infinity,-Infinity,1.5]") << "the written form stays";
    const auto back = JsonSerializer::Deserialize<std::vector<double>>(text);
    ASSERT_EQ(back.size(), 4u);
    // NaN is not equal to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(back[0]));
    EXPECT_EQ(back[1], std::numeric_limits<double>::infinity());
    EXPECT_EQ(back[2], -std::numeric_limits<double>::infinity());
    EXPECT_EQ(back[3], 1.5);

    Session session;
    // This puts the word in a member of an object and, with indented output, after a colon and a
    // space instead of a bracket or comma.
    session.speed = -std::numeric_limits<double>::infinity();
    session.name = "NaN";
    const Session read = JsonSerializer::Deserialize<Session>(JsonSerializer::Serialize(session, true));
    EXPECT_EQ(read.speed, session.speed);
    EXPECT_EQ(read.name, "NaN") << "a word inside a string is text";

    // A string that looks like the reader's own stand-in is text as well.
    const auto strings = JsonSerializer::Deserialize<std::vector<std::string>>(R"(["\u001fvesk-0:NaN"])");
    // In the C++ literal the escape \x1f ends before the v, which is no hex digit, so both sides
    // hold the same bytes.
    EXPECT_EQ(strings, std::vector<std::string>{"\x1fvesk-0:NaN"});
    // A look-alike string and a real NaN stand in one text. A reader that went by content would
    // turn both into numbers, but only b may become one.
    const auto mixed = JsonSerializer::Deserialize<nlohmann::json>(R"({"a":"\u001fvesk-0:NaN","b":NaN})");
    EXPECT_EQ(mixed["a"], "\x1fvesk-0:NaN");
    EXPECT_TRUE(std::isnan(mixed["b"].get<double>()));

    // Empty strings, keys and words side by side: each word is read by its place in the
    // text, never by what a string holds.
    const auto places = JsonSerializer::Deserialize<nlohmann::json>(R"(["",NaN,"\"",{"":-Infinity,"x":"","y":[Infinity,""]}])");
    // The four items are an empty string, NaN, a string holding one quote, and an object. If the
    // escaped quote in the third upset the tracking of where strings end, the words after it would
    // be misread.
    ASSERT_EQ(places.size(), 4u);
    EXPECT_EQ(places[0], "");
    EXPECT_TRUE(std::isnan(places[1].get<double>()));
    EXPECT_EQ(places[2], "\"");
    // places is const, so operator[] cannot insert a missing key; the key must exist, and here it
    // is the empty string.
    EXPECT_EQ(places[3][""], -std::numeric_limits<double>::infinity());
    EXPECT_EQ(places[3]["x"], "");
    EXPECT_EQ(places[3]["y"][0], std::numeric_limits<double>::infinity());
    EXPECT_EQ(places[3]["y"][1], "");

    // A word counts only as a complete value. Touching letters or digits, a doubled minus or a key
    // position leave it in the text, and the parser then refuses it. The three object cases try a
    // lone key, a repeated key and a key after a comma.
    for (const char* bad : {"[NaNx]", "[xNaN]", "{NaN:1}", "{NaN:1,NaN:2}", "{\"a\":1,NaN:2}", "[Infinity1]", "[--Infinity]"}) {
        EXPECT_THROW(JsonSerializer::Deserialize<nlohmann::json>(bad), nlohmann::json::parse_error) << bad;
    }
}

TEST(JsonObjectBuilder, BuildsClosesAndRefuses) {
    JsonObjectBuilder empty;
    EXPECT_EQ(empty.ToString(), "{}");

    JsonObjectBuilder builder;
    builder.Add("a", 1).Add("b", "x");
    EXPECT_TRUE(builder.IsOpen());
    // The builder puts a space after colons and commas, unlike the compact form of JsonSerializer.
    EXPECT_EQ(builder.ToString(), R"({"a": 1, "b": "x"})");
    // The first ToString closed the object, and the second must return the same text without
    // adding another brace.
    EXPECT_EQ(builder.ToString(), R"({"a": 1, "b": "x"})");
    EXPECT_FALSE(builder.IsOpen());
    try {
        builder.Add("c", std::int64_t{2});
        // Reached only when Add did not throw. Without it, a builder that stayed open would pass
        // this test unnoticed.
        ADD_FAILURE();
    } catch (const Runtime::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Builder cannot be used anymore because calling ToString() closes it for future writing");
    }
}

TEST(JsonObjectBuilder, EscapesKeysAndTexts) {
    JsonObjectBuilder builder;
    builder.Add("k\"ey", "va\\lue\n");
    const std::string text = builder.ToString();
    EXPECT_EQ(text, R"({"k\"ey": "va\\lue\n"})");
    // Reading the text with a separate parser shows that the escapes mean the original characters,
    // beyond matching the expected spelling.
    EXPECT_EQ(nlohmann::json::parse(text).at("k\"ey"), "va\\lue\n");
}

TEST(JsonObjectBuilder, EscapesOtherControlCharactersInUpperCaseHex) {
    JsonObjectBuilder builder;
    builder.Add("c", std::string_view("\x1F\x0B", 2));
    EXPECT_EQ(builder.ToString(), R"({"c": "\u001F\u000B"})");
}

TEST(QuickJsonExtensionMethods, JoinsItemsIntoAnArray) {
    // Here the callback returns the item, while the one below appends its own text to the buffer.
    // The joiner accepts both forms and, for no items, gives just the brackets.
    EXPECT_EQ(QuickJsonExtensionMethods::ToJsonArrayString(std::vector<int>{}, [](int n) { return n; }), "[]");
    // The callback writes 10 and then 20; the brackets and the comma between them come from the
    // joiner.
    EXPECT_EQ(QuickJsonExtensionMethods::ToJsonArrayString(std::vector<int>{1, 2},
                                                           [](std::string& sb, int n) { sb += std::to_string(n * 10); }),
              "[10,20]");
}
