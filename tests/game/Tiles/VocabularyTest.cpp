// Kinds and groups, goals, the timer text and the grid utilities: pure functions.
#include <gtest/gtest.h>

#include "Pemble/Tiles/Gameplay/GoalKeeper.hpp"
#include "Pemble/Tiles/Gameplay/Tag.hpp"
#include "Pemble/Tiles/Util/BoardUtil.hpp"
#include "Pemble/Tiles/Util/TimerText.hpp"

namespace {

using namespace Pemble::Tiles;
using Valdry::byte4;

// One row: a raw tag value, a group mask, and whether the tag should count as part of that group.
struct GroupCase {
    std::int32_t tag;
    std::int32_t group;
    bool expected;
};
class TagGroupTest : public ::testing::TestWithParam<GroupCase> {};
// Both overloads run on the same row, so the one taking an integer and the one taking a Tag cannot
// drift apart.
TEST_P(TagGroupTest, MasksTheTagWithTheGroupMask) {
    const GroupCase c = GetParam();
    EXPECT_EQ(TilesTagExtensions::TagGroup(c.tag, c.group), c.expected);
    EXPECT_EQ(TilesTagExtensions::TagGroup(static_cast<Tag>(c.tag), c.group), c.expected);
}
// The value 0 belongs to neither group it is tried with, and 0x32004 is in one group but not in
// the other.
INSTANTIATE_TEST_SUITE_P(Cases, TagGroupTest,
                         ::testing::Values(GroupCase{0x32004, TilesGroup::BOOSTER, true},
                                           GroupCase{0x32004, TilesGroup::BASIC, false},
                                           GroupCase{0, TilesGroup::BASIC, false},
                                           GroupCase{0, TilesGroup::BOOSTER, false},
                                           GroupCase{0x31061, TilesGroup::BASIC, true},
                                           GroupCase{0x34000, TilesGroup::OTHER, true}));

TEST(TagTest, NamesAndParsing) {
    EXPECT_EQ(TagName(BasicKind(0)), "RedSphere");
    EXPECT_EQ(TagName(Tag::MidColorBomb), "MidColorBomb");
    EXPECT_EQ(ParseTagOrNone("BlueCube"), BasicKind(1));
    EXPECT_EQ(ParseTagOrNone("bluecube"), Tag::None);  // case matters
    // 204800 is 0x32000, the numeric value of Tag::Bomb.
    EXPECT_EQ(ParseTagOrNone("204800"), Tag::Bomb);    // a decimal number parses too
    EXPECT_EQ(ParseTagOrNone("Nonsense"), Tag::None);
    int defined = 0;
    // Walks each value below 0x35000 and counts the defined ones, so a tag added or removed in
    // that range changes the total and must be matched here.
    for (int value = 0; value < 0x35000; value += 1) {
        defined += IsDefinedTag(static_cast<Tag>(value)) ? 1 : 0;
    }
    EXPECT_EQ(defined, 107);
}

// One update of kind 0 lowers both of its goals, 3 to 2 and 2 to 1, not just the first one.
TEST(GoalKeeperTest, TwoGoalsOfOneKindFallTogetherAndNeverBelowZero) {
    GoalKeeper keeper;
    keeper.SetGoals({{BasicKind(0), 3, false}, {BasicKind(0), 2, false}, {BasicKind(1), 1, false}});
    EXPECT_TRUE(keeper.UpdateGoal(BasicKind(0), 1));
    EXPECT_EQ(keeper.Goals()[0].Amount, 2);
    EXPECT_EQ(keeper.Goals()[1].Amount, 1);
    // Three pieces against a goal of 1 stop at 0 and still report a change; the next update finds
    // no open goal of that kind and returns false.
    EXPECT_TRUE(keeper.UpdateGoal(BasicKind(1), 3));
    EXPECT_EQ(keeper.Goals()[2].Amount, 0);
    EXPECT_FALSE(keeper.UpdateGoal(BasicKind(1), 1));
    // Kind 0 still has 2 and 1 to go, so one met goal is not a win.
    EXPECT_FALSE(keeper.CheckWin());
    LevelGoal goal;
    // When no open goal is found, the out value is left equal to a default goal.
    EXPECT_FALSE(keeper.TryGetActiveGoalByTag(BasicKind(1), goal));
    EXPECT_EQ(goal, LevelGoal{});
    EXPECT_TRUE(keeper.TryGetActiveGoalByTag(BasicKind(0), goal));
    // Of the two open goals of this kind the first one is returned.
    EXPECT_EQ(goal.Amount, 2);
    EXPECT_EQ(keeper.GetActiveGoals().size(), 2u);
}

// An empty list counts as won at once. A goal of -2 is already met: an update returns false and
// leaves it at -2, neither lowered further nor raised to 0.
TEST(GoalKeeperTest, NoGoalsWinsAndNegativeAmountsCountAsMet) {
    GoalKeeper keeper;
    EXPECT_TRUE(keeper.CheckWin());
    EXPECT_FALSE(keeper.UpdateGoal(BasicKind(0), 1));
    keeper.SetGoals({{BasicKind(0), -2, false}});
    EXPECT_TRUE(keeper.CheckWin());
    EXPECT_FALSE(keeper.UpdateGoal(BasicKind(0), 1));
    EXPECT_EQ(keeper.Goals()[0].Amount, -2);
    EXPECT_FALSE(keeper.CheckGoalByTag(BasicKind(0)));
}

// The keeper counts down its own copy, so the level's goals still hold their starting amounts
// afterwards.
TEST(GoalKeeperTest, SettingGoalsCopiesThem) {
    std::vector<LevelGoal> level = {{BasicKind(0), 3, false}};
    GoalKeeper keeper;
    keeper.SetGoals(level);
    keeper.UpdateGoal(BasicKind(0), 1);
    EXPECT_EQ(level[0].Amount, 3);
}

// One row: a time in seconds and the text expected for it.
struct TimerCase {
    float seconds;
    const char* text;
};
class TimerTextTest : public ::testing::TestWithParam<TimerCase> {};
TEST_P(TimerTextTest, RoundsToTheMillisecondAndShowsMinutesAndSeconds) {
    EXPECT_EQ(TimerText::ToString(GetParam().seconds), GetParam().text);
}
// 59.9996 rounds to 60.000 and so shows 01:00, while 59.4994 becomes 59.499 and its fraction is
// cut, giving 00:59. A negative time shows 00:00. Hours are not shown: 3661 seconds are 61 minutes
// and 1 second, which gives 01:01.
INSTANTIATE_TEST_SUITE_P(Cases, TimerTextTest,
                         ::testing::Values(TimerCase{59.9996f, "01:00"}, TimerCase{0.0004f, "00:00"},
                                           TimerCase{600.0f, "10:00"}, TimerCase{75.4f, "01:15"},
                                           TimerCase{-0.3f, "00:00"}, TimerCase{3661.0f, "01:01"},
                                           TimerCase{59.4994f, "00:59"}));

// Stepping below 0 wraps within a byte, so 0 - 1 gives 255 for that component alone; the fourth
// component, 9, is carried over unchanged.
TEST(BoardUtilTest, AdjacencyWrapsPerComponentAndDistanceUsesUnsignedValues) {
    EXPECT_TRUE(BoardUtil::GetAdjacent(byte4(0, 0, 0, 9), BoardUtil::GridPattern::UpLeft, BoardUtil::GridLayer::Bot)
                    .Equals(byte4(255, 1, 255, 9)));
    const byte4 p(5, 6, 7, 8);
    EXPECT_TRUE(BoardUtil::GetAdjacent(p, BoardUtil::GridPattern::Cross, BoardUtil::GridLayer::None).Equals(p));
    // Wrapping does not make neighbours: 0 and 255 are not adjacent, although a step from one
    // leads to the other.
    EXPECT_FALSE(BoardUtil::IsAdjacent(byte4(0, 5, 0, 0), byte4(255, 5, 0, 0)));
    // The third components differ by 9 and the two still count as adjacent.
    EXPECT_TRUE(BoardUtil::IsAdjacent(byte4(3, 5, 0, 0), byte4(3, 6, 9, 0)));
    // 3 + 255 = 258; the 7s in the last two components are not added. Read as signed, 255 would be
    // -1 and the sum too small.
    EXPECT_EQ(BoardUtil::GetManhattanDistance(byte4(0, 0, 7, 7), byte4(3, 255, 0, 0)), 258);
    // With no component selected nothing is compared, so any two values are equal.
    EXPECT_TRUE(BoardUtil::IsEqual(byte4(1, 2, 3, 4), byte4(9, 9, 9, 9), BoardUtil::Byte4Mask::None));
    EXPECT_TRUE(BoardUtil::ContainsPos({byte4(1, 2, 0, 0)}, byte4(1, 2, 5, 5), BoardUtil::Byte4Mask::XY));
    EXPECT_TRUE(BoardUtil::GetByte4(BoardUtil::Direction::DownLeft).Equals(byte4(255, 255, 0, 0)));
}

// At 1.5 the results are the even numbers -4 and -6, and at the whole 1.0 the result is -5.
// Raising the second argument from 0 to 2 lowers the order by two.
TEST(ViewUtilTest, RenderOrderRoundsHalvesToEven) {
    EXPECT_EQ(ViewUtil::BoardRenderOrder(1.5f, 0), -4);
    EXPECT_EQ(ViewUtil::BoardRenderOrder(1.5f, 2), -6);
    EXPECT_EQ(ViewUtil::BoardRenderOrder(1.0f, 2), -5);
}

}  // namespace
