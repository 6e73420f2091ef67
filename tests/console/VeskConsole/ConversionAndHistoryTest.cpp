/*
 * Exercises the way typed words become method arguments, along with the command history, the echo
 * texts and the log. CastParameters matches words to parameters, fills in defaults and relies on a
 * converter for the parameter's type; the tables below test the converters and the numeric bounds
 * one value at a time. History cases go through Engine::PlayerPrefs, which a second CommandHistory
 * reads back, so that storage is wiped around each of them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cmath>
#include <optional>

#include <string>
#include <vector>

#include "Engine/PlayerPrefs.hpp"
#include "Runtime/Exceptions.hpp"
#include "Vesk/VeskConsole/Console/CommandHistory.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDStrings.hpp"
#include "Vesk/VeskConsole/Console/LogManager.hpp"

using namespace Vesk::VeskConsole;
using ::testing::EndsWith;
using ::testing::HasSubstr;

namespace {

// A type without a converter, used for the refusal cases.
struct Payload {};

class Target {
public:
    int a = 0;
    float b = 0.0f;
    void Set(int first, float second) {
        a = first;
        b = second;
    }
    void Take(Payload) {}
    static void DescribeConsole(TypeBuilder<Target>& type) {
        // Only b has a default, so Set accepts one or two words and refuses none or three.
        type.Method("Set", &Target::Set).Parameters({"a", "b"}).Default(1, 1.0f);
        type.Method("Take", &Target::Take).Parameters({"payload"});
    }
};

// Returns a reference into the type's description, so it must not be kept past a reset of
// ConsoleTypes. An unknown name throws, so a misspelt one fails the test at once.
const MethodInfo& MethodNamed(const std::string& name) {
    for (const auto& method : ConsoleTypes::Of<Target>().DeclaredMethods()) {
        if (method->name == name) {
            return *method;
        }
    }
    throw std::logic_error("no method " + name);
}

// An empty result means that the action did not throw.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

}  // namespace

TEST(CastParameters, FillsDefaultsAndRefusesExtraWords) {
    const MethodInfo& set = MethodNamed("Set");
    // The single word becomes a, and b is filled with its default 1.0f.
    const std::vector<std::any> arguments = CMDHelper::CastParameters("Set 5", set, {"5"});
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(std::any_cast<int>(arguments[0]), 5);
    EXPECT_EQ(std::any_cast<float>(arguments[1]), 1.0f);

    const std::string error = ErrorOf([&] { CMDHelper::CastParameters("Set 5 2.5 3", set, {"5", "2.5", "3"}); });
    EXPECT_THAT(error, EndsWith("\r\nIncorrect number of parameters"));
    // The expected format shows the runtime names Int32 and Single, not the C++ ones, and the
    // reason always closes the message.
    EXPECT_EQ(error, "Error executing:\r\n'Set 5 2.5 3'\r\nExpected format: Set(<color=#aaaaff>Int32</color> a, "
                     "<color=#aaaaff>Single</color> b)\r\nIncorrect number of parameters");
    // With no words at all a is still missing, as it has no default.
    EXPECT_THROW(CMDHelper::CastParameters("Set", set, {}), CMDNumberOfParameterExceptionException);
}

TEST(CastParameters, ClassTypedParameterHasNoConverter) {
    EXPECT_THROW(CMDHelper::CastParameters("Take x", MethodNamed("Take"), {"x"}), CMDTypeConverterNotFoundException);
}

TEST(CastParameters, UnparsableWordNamesTheTypeAndValue) {
    // One word is enough for Set, so the count check passes and the failure comes from parsing.
    const std::string error = ErrorOf([&] { CMDHelper::CastParameters("Set abc", MethodNamed("Set"), {"abc"}); });
    EXPECT_THAT(error, EndsWith("\r\nCan't parse 'abc' into type <color=#aaaaff>Int32</color>"));
}

// A case whose expected text is absent is refused.
struct ConverterCase {
    // Held as a type_index, so one table can mix rows for different types and pick the converter
    // at run time.
    std::type_index type;
    std::string text;
    std::optional<std::string> expected;
};

class Converters : public ::testing::TestWithParam<ConverterCase> {};

TEST_P(Converters, ReadTextAsTheirType) {
    const auto converter = CMDHelper::InternalGetConverter(GetParam().type);
    // Refused rows also need a converter: the refusal must come from calling it, not from its
    // absence.
    ASSERT_TRUE(converter.has_value());
    if (!GetParam().expected) {
        EXPECT_THROW((*converter)(GetParam().text), std::exception) << GetParam().text;
        // Required, because the expected text is absent in these rows and must not be dereferenced
        // below.
        return;
    }
    // Comparing as text lets one table cover different value types, so rows give the normalised
    // form: 0x1F and #10 are read as hexadecimal and come back as 31 and 16, TRUE as True, 1e3 as
    // 1000.
    EXPECT_EQ(ValueTypes::ToText((*converter)(GetParam().text)), *GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Converters,
    ::testing::Values(ConverterCase{typeid(int), "-12", "-12"}, ConverterCase{typeid(int), "0x1F", "31"},
                      ConverterCase{typeid(int), "#10", "16"}, ConverterCase{typeid(bool), "TRUE", "True"},
                      ConverterCase{typeid(float), "2.5", "2.5"}, ConverterCase{typeid(std::string), " a b", " a b"},
                      ConverterCase{typeid(std::uint8_t), "255", "255"},
                      ConverterCase{typeid(float), "1.5x", std::nullopt},
                      ConverterCase{typeid(double), "2.5 3", std::nullopt},
                      // One sign at most, for integers and floats alike.
                      ConverterCase{typeid(int), "+5", "5"}, ConverterCase{typeid(int), "+-5", std::nullopt},
                      ConverterCase{typeid(int), "-+5", std::nullopt}, ConverterCase{typeid(int), "--5", std::nullopt},
                      ConverterCase{typeid(int), "+", std::nullopt}, ConverterCase{typeid(int), "-", std::nullopt},
                      ConverterCase{typeid(std::int64_t), "+-9", std::nullopt},
                      ConverterCase{typeid(std::uint32_t), "+-0", std::nullopt},
                      ConverterCase{typeid(float), "+2.5", "2.5"}, ConverterCase{typeid(float), "-.5", "-0.5"},
                      ConverterCase{typeid(double), "1e3", "1000"}, ConverterCase{typeid(float), "+-2", std::nullopt},
                      ConverterCase{typeid(double), "+-2.5", std::nullopt}, ConverterCase{typeid(double), "-+2", std::nullopt},
                      ConverterCase{typeid(double), "+", std::nullopt}, ConverterCase{typeid(double), "0x1p3", std::nullopt},
                      // The runtime's spellings of the special values, not the C library's.
                      ConverterCase{typeid(double), "Infinity", "Infinity"},
                      ConverterCase{typeid(float), "-Infinity", "-Infinity"}, ConverterCase{typeid(double), "NaN", "NaN"},
                      ConverterCase{typeid(double), "inf", std::nullopt}, ConverterCase{typeid(float), "-inf", std::nullopt},
                      ConverterCase{typeid(double), "nan", std::nullopt},
                      ConverterCase{typeid(double), "nan(123)", std::nullopt},
                      ConverterCase{typeid(float), "+-Infinity", std::nullopt}));

// Numbers from the page arrive as doubles; the wide integer types' bounds are exactly 2^63
// and 2^64, which double(max) rounds up to.
struct RangeCase {
    std::type_index type;
    double value;
    bool fits;
};

class IntegerRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(IntegerRange, AcceptsExactlyTheValuesTheTypeHolds) {
    // The value goes in as a double whatever the target type, which is why the bounds matter.
    const auto convert = [&] { return CMDHelper::ConvertValueToType(GetParam().type, GetParam().value); };
    if (GetParam().fits)
        EXPECT_NO_THROW(convert()) << GetParam().value;
    else
        EXPECT_THROW(convert(), Runtime::OverflowException) << GetParam().value;
}

// nextafter picks the closest double on the other side of a bound. Just below 2^63 doubles are
// 1024 apart, so the largest accepted int64 value is 2^63 - 1024; just below 2^64 the step is
// 2048. The value -2^63 itself fits, and the next double below it does not. The -1e300 only gives
// the direction.
INSTANTIATE_TEST_SUITE_P(
    Bounds, IntegerRange,
    ::testing::Values(RangeCase{typeid(std::int64_t), std::ldexp(1.0, 63), false},
                      RangeCase{typeid(std::int64_t), std::nextafter(std::ldexp(1.0, 63), 0.0), true},
                      RangeCase{typeid(std::int64_t), -std::ldexp(1.0, 63), true},
                      RangeCase{typeid(std::int64_t), std::nextafter(-std::ldexp(1.0, 63), -1e300), false},
                      RangeCase{typeid(std::uint64_t), std::ldexp(1.0, 64), false},
                      RangeCase{typeid(std::uint64_t), std::nextafter(std::ldexp(1.0, 64), 0.0), true},
                      RangeCase{typeid(std::uint64_t), -1.0, false},
                      RangeCase{typeid(std::int32_t), 2147483648.0, false},
                      RangeCase{typeid(std::int32_t), -2147483648.0, true}));

TEST(Converters, OutOfRangeAndGarbageFail) {
    // 256 is one past the largest 8-bit value and must fail rather than wrap to 0.
    EXPECT_ANY_THROW((*CMDHelper::InternalGetConverter(typeid(std::uint8_t)))("256"));
    EXPECT_ANY_THROW((*CMDHelper::InternalGetConverter(typeid(int)))("1.5"));
    EXPECT_FALSE(CMDHelper::InternalGetConverter(typeid(Payload)).has_value());
}

TEST(ConvertValueToType, CommaReadsAsDecimalPointAndOtherTypesPassThrough) {
    // The comma becomes a decimal point for a float target, while a string target keeps it, as
    // "x,y" shows below.
    EXPECT_EQ(std::any_cast<float>(CMDHelper::ConvertValueToType(typeid(float), std::string("0,5"))), 0.5f);
    EXPECT_EQ(std::any_cast<int>(CMDHelper::ConvertValueToType(typeid(int), std::string("7"))), 7);
    EXPECT_EQ(std::any_cast<std::string>(CMDHelper::ConvertValueToType(typeid(std::string), std::string("x,y"))),
              "x,y");
    EXPECT_TRUE(std::any_cast<bool>(CMDHelper::ConvertValueToType(typeid(bool), std::string("True"))));
}

TEST(CMDStringsTest, CommandEchoWithAndWithoutArguments) {
    EXPECT_EQ(CMDStrings::Command("List"), "<color=#00ff00> ~ List</color>");
    // A present value is printed with its type name, and an empty one as null without a type. Here
    // 2.0f reads as 2, with no decimal part.
    const std::vector<std::any> args{2.0f, std::any()};
    EXPECT_EQ(CMDStrings::Command("AppSpeedSet", args),
              "<color=#00ff00> ~ AppSpeedSet</color>(<color=#00ff00><color=#aaaaff>Single</color> 2</color>, "
              "<color=#00ff00>null</color>)");
    EXPECT_EQ(CMDStrings::UnknownCommandException("x"), "Unknown command: x");
}

class HistoryTest : public ::testing::Test {
protected:
    // Clearing beforehand as well keeps entries stored earlier from leaking into the first case.
    void SetUp() override { Engine::PlayerPrefs::DeleteAll(); }
    void TearDown() override { Engine::PlayerPrefs::DeleteAll(); }
    // Reads the stored text itself, so the cases also check that a command is saved as soon as it
    // is executed.
    static std::string Stored() { return Engine::PlayerPrefs::GetString("ConsoleCommandHistory"); }
};

TEST_F(HistoryTest, CaseInsensitiveRepeatMovesToFrontTrimmed) {
    CommandHistory history;
    history.CommandExecuted("help");
    history.CommandExecuted("list");
    history.CommandExecuted(" HELP ");
    // The newest entry comes first. The repeat replaces the old entry and keeps the latest
    // spelling, trimmed: "list, help" becomes "HELP, list".
    EXPECT_EQ(Stored(), "HELP\nlist");
    // Blank input is not recorded and leaves the stored text unchanged.
    history.CommandExecuted("   ");
    EXPECT_EQ(Stored(), "HELP\nlist");
}

TEST_F(HistoryTest, KeepsTwentyNewestAcrossRuns) {
    {
        // The inner scope ends this history before the next one is built, so the reloaded entries
        // must come from storage.
        CommandHistory history;
        for (int i = 0; i < 25; ++i) {
            history.CommandExecuted("cmd" + std::to_string(i));
        }
    }
    CommandHistory reloaded;
    ASSERT_EQ(reloaded.GetHistory().size(), 20u);
    EXPECT_EQ(reloaded.GetHistory().front(), "cmd24");
    // Of cmd0 to cmd24 the five oldest, cmd0 to cmd4, are dropped.
    EXPECT_EQ(reloaded.GetHistory().back(), "cmd5");
}

TEST_F(HistoryTest, BrowsingStartsAtNewestAndWraps) {
    Engine::PlayerPrefs::SetString("ConsoleCommandHistory", "a\nb\nc");
    CommandHistory history;
    // The first step lands on the newest entry instead of moving past it; going back again wraps
    // to the oldest, c.
    EXPECT_EQ(history.GetPreviousCommand(), "a");
    EXPECT_EQ(history.GetPreviousCommand(), "c");
    EXPECT_EQ(history.GetPreviousCommand(), "b");
    // Executing a command restarts browsing. The order stays a, b, c because a was already in
    // front, so the next step gives a again and then b.
    history.CommandExecuted("a");
    EXPECT_EQ(history.GetNextCommand(), "a");
    EXPECT_EQ(history.GetNextCommand(), "b");
}

TEST_F(HistoryTest, EmptyMiddleLineSurvivesLoadingAndEmptyHistoryBrowsesToEmpty) {
    Engine::PlayerPrefs::SetString("ConsoleCommandHistory", "a\n\nb");
    // The empty line between two entries counts as an entry of its own.
    EXPECT_EQ(CommandHistory().GetHistory().size(), 3u);
    Engine::PlayerPrefs::DeleteAll();
    // Built after the wipe because a history loads its entries from storage. Browsing with no
    // entries gives an empty text instead of failing.
    CommandHistory empty;
    EXPECT_EQ(empty.GetNextCommand(), "");
}

TEST(LogEntryTest, DefaultColourFollowsKindAndExplicitColourIsKept) {
    EXPECT_EQ(CMDHelper::ColorToHex(LogEntry(Engine::LogType::Warning, "w").Color()), "D5E10A");
    // An explicit colour wins over the one derived from the kind of entry.
    EXPECT_EQ(CMDHelper::ColorToHex(LogEntry(Engine::LogType::Warning, "w", std::nullopt, false,
                                             Engine::UI::Color::White())
                                        .Color()),
              "FFFFFF");
    // Markup tags are stripped from the serializable text, and the words inside them stay.
    EXPECT_EQ(LogEntry(Engine::LogType::Log, "<b>x</b> y").SerializableMessage(), "x y");
    EXPECT_EQ(LogEntry(Engine::LogType::Log, "c", std::nullopt, true).ColoredMessage(), "<color=#00FF00>c</color>");
}

// The search resumes one character after the last hit, which cannot count a tag twice because
// "<br>" does not overlap itself.
static int CountBreaks(const std::string& html) {
    int count = 0;
    for (std::size_t at = html.find("<br>"); at != std::string::npos; at = html.find("<br>", at + 1)) {
        ++count;
    }
    return count;
}

TEST(LogEntryTest, WebMarkupBreaks) {
    const LogEntry plain(Engine::LogType::Log, "hello");
    EXPECT_EQ(CMDHelper::GetHTMLToSendToWebConsole(plain), plain.ColoredMessageWithTimeStamp() + "<br>");
    const LogEntry error(Engine::LogType::Error, "bad", std::string("at A\nat B"));
    // The two-line trace accounts for two breaks, one replacing its newline and one at its end;
    // the third lies outside it.
    EXPECT_EQ(CountBreaks(CMDHelper::GetHTMLToSendToWebConsole(error)), 3);
    EXPECT_THAT(CMDHelper::GetHTMLToSendToWebConsole(error), HasSubstr("at A<br>at B<br>"));
}

TEST(LogManagerTest, TellsOfNewAndClearedLines) {
    LogManager log;
    int created = 0;
    int cleared = 0;
    // Handlers are attached before the first entry so that both creations are counted.
    log.LogEntryCreatedEvent += [&created](const std::shared_ptr<LogEntry>&) { ++created; };
    log.LogClearedEvent += [&cleared] { ++cleared; };
    const auto entry = log.CreateEntry(Engine::LogType::Log, "one", false);
    log.CreateEntry(Engine::LogType::Log, "two", false);
    // Removing one entry does not raise the cleared event: the count of 1 below comes from
    // ClearEntries alone.
    log.RemoveEntry(entry);
    EXPECT_EQ(log.Entries().size(), 1u);
    log.ClearEntries();
    EXPECT_EQ(created, 2);
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(log.Entries().empty());
}
