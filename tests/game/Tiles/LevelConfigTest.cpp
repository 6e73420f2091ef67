// Level JSON: applying it, the goal check with its messages, and the reader's limits.
#include <gtest/gtest.h>

#include <string>

#include "Pemble/Tiles/Gameplay/LevelConfig.hpp"
#include "Runtime/Exceptions.hpp"
#include "TilesTestSupport.hpp"

namespace {

using namespace Pemble::Tiles;
using TilesTest::LogCapture;

// The tests pass JSON texts to a LevelConfig and compare the pieces, goals, time and log lines
// that result. Most go through this helper, which sets the name before the text is applied,
// because the goal messages logged during the load start with it. The tests of rejected input and
// of absent text instead fill a LevelConfig by hand and call PopulateFromJson, since they need a
// known earlier value to show that it is kept. Problems with goals are only logged, while
// malformed or out-of-range input throws a FormatException.
LevelConfig Load(const std::string& json) {
    LevelConfig level;
    level.name = "level_007";
    level.LoadJson(json);
    return level;
}

TEST(LevelConfigTest, TheFirstEntryOfAKindWinsAndUnknownNamesBecomeOneNone) {
    LogCapture log;
    const LevelConfig level = Load(R"({"Pieces":[{"Tag":"RedSphere","Amount":6},{"Tag":"Bogus","Amount":4},
        {"Tag":"RedSphere","Amount":9},{"Tag":"Other","Amount":5},{"Tag":"BlueCube","Amount":3}],"Time":90.5,
        "Extra":{"ignored":true}})");
    // Five entries become three: RedSphere, one None for both unknown names, and BlueCube.
    ASSERT_EQ(level.Pieces.Count(), 3);
    const auto first = level.Pieces.begin();
    EXPECT_EQ(first->first, BasicKind(0));
    // The later RedSphere entry with 9 is dropped, neither replacing the 6 nor adding up to 15.
    EXPECT_EQ(first->second, 6);
    // Bogus and Other both map to None, so the same rule applies: the first amount, 4, stays and
    // the 5 is dropped.
    EXPECT_EQ(level.Pieces.Item(Tag::None), 4);
    EXPECT_EQ(level.Pieces.Item(BasicKind(1)), 3);
    EXPECT_FLOAT_EQ(level.Time, 90.5f);
    EXPECT_TRUE(level.Goals.empty());
}

// One goal and one piece entry of the same kind: the amounts that go in, the goal amount that must
// come out, and whether the change is logged.
struct GoalCase {
    const char* name;
    int pieces;
    int amount;
    bool custom;
    int expected;
    bool warns;
};
class ValidateGoalsTest : public ::testing::TestWithParam<GoalCase> {};
TEST_P(ValidateGoalsTest, BringsAmountsInLineWithThePieces) {
    const GoalCase c = GetParam();
    LogCapture log;
    const LevelConfig level = Load(R"({"Pieces":[{"Tag":"RedSphere","Amount":)" + std::to_string(c.pieces) +
                                   R"(}],"Goals":[{"Tag":"RedSphere","Amount":)" + std::to_string(c.amount) +
                                   R"(,"CustomAmount":)" + (c.custom ? "true" : "false") + "}]}");
    EXPECT_EQ(level.Goals[0].Amount, c.expected);
    const std::string warning = "level_007, updated RedSphere value in goals to " + std::to_string(c.expected) +
                                ", matching the piece amount.";
    // Compares the whole log, so an additional line fails too, and a goal left as it was must log
    // nothing.
    EXPECT_EQ(log.lines, c.warns ? std::vector<std::string>{warning} : std::vector<std::string>{});
}
// Without CustomAmount the goal takes the piece count, so 5 becomes 9. With it, the goal may stay
// lower, but 12 is cut to 9. With zero pieces a custom goal of 4 is left alone rather than cut to
// 0.
INSTANTIATE_TEST_SUITE_P(Cases, ValidateGoalsTest,
                         ::testing::Values(GoalCase{"raised", 9, 5, false, 9, true},
                                           GoalCase{"customStays", 9, 5, true, 5, false},
                                           GoalCase{"customLowered", 9, 12, true, 9, true},
                                           GoalCase{"customNoPieces", 0, 4, true, 4, false},
                                           GoalCase{"equal", 6, 6, false, 6, false}),
                         [](const auto& info) { return info.param.name; });

// The error concerns the goals as a group: two missing kinds still give a single line.
TEST(LevelConfigTest, GoalsAllMissingFromThePiecesLogOneError) {
    LogCapture log;
    Load(R"({"Pieces":[{"Tag":"RedSphere","Amount":3}],"Goals":[{"Tag":"BlueCube","Amount":3},{"Tag":"YellowCylinder","Amount":2}]})");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"level_007, some goals tag missing from pieces."}));
}

TEST(LevelConfigTest, OneGoalAmongThePiecesMeansNoErrorAndTheMissingOneKeepsItsAmount) {
    LogCapture log;
    const LevelConfig level = Load(
        R"({"Pieces":[{"Tag":"RedSphere","Amount":3}],"Goals":[{"Tag":"BlueCube","Amount":7},{"Tag":"RedSphere","Amount":3}]})");
    EXPECT_TRUE(log.lines.empty());
    // BlueCube has no pieces to be matched against, so its 7 stays and no line is logged.
    EXPECT_EQ(level.Goals[0].Amount, 7);
}

TEST(LevelConfigTest, WithoutGoalsTheGoalListIsEmpty) {
    const LevelConfig level = Load(R"({"Pieces":[{"Tag":"RedSphere","Amount":3}],"Time":30})");
    EXPECT_TRUE(level.Goals.empty());
}

TEST(LevelConfigTest, WithoutTextNothingChanges) {
    LevelConfig level;
    level.Time = 5.0f;
    // Json was never set, so the call must return without an exception and leave the fields alone.
    level.PopulateFromJson();
    EXPECT_FLOAT_EQ(level.Time, 5.0f);
}

struct BadCase {
    const char* name;
    std::string json;
    std::string message;
};
class LevelReaderTest : public ::testing::TestWithParam<BadCase> {};
TEST_P(LevelReaderTest, RejectsBadInputNamingTheLevelAndTheFieldAndChangesNothing) {
    LevelConfig level;
    level.name = "level_013";
    // No case contains this value, so finding it again afterwards shows that the failed read
    // neither stored nor reset the time.
    level.Time = 77.0f;
    level.Json = GetParam().json;
    try {
        level.PopulateFromJson();
        // Reached only when nothing was thrown. An exception of another type is not caught here
        // and fails the test as well.
        FAIL() << "no error";
    } catch (const Runtime::FormatException& error) {
        // rfind with position 0 matches only at the start, so the expected text is a prefix and a
        // case may leave out the end of the message.
        EXPECT_EQ(std::string(error.what()).rfind(GetParam().message, 0), 0u) << error.what();
    }
    EXPECT_FLOAT_EQ(level.Time, 77.0f);
}
// hugeAmount does not fit a 32-bit int, so the range has to be checked before the value is
// narrowed. tooDeep nests its arrays under an unknown field, three levels down already, which
// shows that the depth limit also covers fields that are otherwise ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelReaderTest,
    ::testing::Values(
        BadCase{"negativeAmount", R"({"Pieces":[{"Tag":"RedSphere","Amount":-3}]})",
                "level_013: Pieces[0].Amount must be between 0 and 999 (is -3)"},
        BadCase{"hugeAmount", R"({"Pieces":[{"Tag":"RedSphere","Amount":99999999999}]})",
                "level_013: Pieces[0].Amount must be between 0 and 999"},
        BadCase{"fractionalAmount", R"({"Goals":[{"Tag":"RedSphere","Amount":2.5}]})",
                "level_013: Goals[0].Amount must be a whole number"},
        BadCase{"tagNotText", R"({"Pieces":[{"Tag":12,"Amount":3}]})", "level_013: Pieces[0].Tag must be a text"},
        BadCase{"timeNegative", R"({"Time":-1})", "level_013: Time must be between 0 and 86400 seconds"},
        BadCase{"timeText", R"({"Time":"soon"})", "level_013: Time must be a number"},
        BadCase{"piecesNotArray", R"({"Pieces":{"Tag":"RedSphere"}})", "level_013: Pieces must be an array"},
        BadCase{"notJson", R"({"Pieces":[)", "level_013: text is not valid JSON"},
        BadCase{"notObject", R"([1,2,3])", "level_013: text must be a JSON object"},
        BadCase{"tooDeep", R"({"Pieces":[{"Tag":"RedSphere","Amount":1,"x":[[[[[[[[[[1]]]]]]]]]]}]})",
                "level_013: text nests arrays and objects deeper than 8 levels"},
        BadCase{"customNotBool", R"({"Goals":[{"Tag":"RedSphere","Amount":1,"CustomAmount":1}]})",
                "level_013: Goals[0].CustomAmount must be true or false"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
