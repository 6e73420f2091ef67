// The level map: which stages are open, their order (last on top), their texts, where the
// list opens, and the stage lookup the meta background uses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MetaTestSupport.hpp"
#include "Pemble/Tiles/UI/ProgressionScreen/ProgressionScreen.hpp"

namespace {

using namespace MetaTest;
using Pemble::Tiles::ProgressionCollection;
using Pemble::Tiles::ProgressionItemCharacters;
using Pemble::Tiles::ProgressionScreen;
using Pemble::Tiles::ProgressionScreenItem;
using C = ProgressionItemCharacters;
using ::testing::ElementsAre;

// Takes the list by value and moves it in; the result is const, so a test cannot alter stages the
// templates already hold.
std::shared_ptr<const ProgressionCollection> Stages(std::vector<Pemble::Tiles::ProgressionItem> items) {
    auto stages = std::make_shared<ProgressionCollection>();
    stages->items = std::move(items);
    return stages;
}

// Three stages of twenty levels, on a map of eight stage views.
std::shared_ptr<const ProgressionCollection> ThreeStages() {
    // Both ends of a range belong to the stage, and each range starts one past the previous end:
    // level 20 is Meadow, 21 is Lagoon.
    return Stages({{C::Character0, 1, 20, "Meadow"}, {C::Character1, 21, 40, "Lagoon"}, {C::Character2, 41, 60, "Dunes"}});
}

class ProgressionScreenTest : public MetaFixture {
protected:
    // The screen templates read again with these stages; the map is made at its first show.
    static void UseStages(std::shared_ptr<const ProgressionCollection> stages) {
        Pemble::Tiles::ScreenTemplates::RegisterAll(std::move(stages));
    }
    // Needs the panel spawned within ShowScreen's two frames, because the pointer is dereferenced
    // unchecked. Calling it again shows the same panel, so references from an earlier call stay
    // usable.
    ProgressionScreen& Map() {
        ShowScreen(ScreenId::ProgressionScreen);
        return *Screen<ProgressionScreen>(ScreenId::ProgressionScreen);
    }
    // Searches by character because the order on screen is the reverse of the stage list, which
    // makes positions misleading.
    static ProgressionScreenItem& View(ProgressionScreen& map, const C character) {
        for (const Engine::Ref<ProgressionScreenItem>& item : map.items) {
            if (item->Character() == character) return *item;
        }
        throw std::runtime_error("no view of that character");
    }
    // Exactly one of the two objects must be active; both on or both off fails the test, though
    // the value is still returned.
    static bool Locked(ProgressionScreenItem& view) {
        EXPECT_NE(view.locked->activeSelf(), view.unlocked->activeSelf());
        return view.locked->activeSelf();
    }
};

TEST_F(ProgressionScreenTest, AtTheFirstLevelOnlyTheFirstStageIsOpenAndTheListShowsItsEnd) {
    UseStages(ThreeStages());
    // Current levels count from 0, so this shows level 1: it reaches Meadow's first level but not
    // Lagoon's 21.
    progression_->SetCurrentLevel(0);
    ProgressionScreen& map = Map();
    EXPECT_FALSE(Locked(View(map, C::Character0)));
    EXPECT_TRUE(Locked(View(map, C::Character1)));
    EXPECT_TRUE(Locked(View(map, C::Character2)));
    // The first locked stage is the second: f = 0, and 0 / (8 views - 2) is the bottom.
    EXPECT_FLOAT_EQ(map.scrollRect->verticalNormalizedPosition(), 0.0f);
    // The list in reverse: the last entry first.
    EXPECT_EQ(View(map, C::Character2).transform().GetSiblingIndex(), 0u);
    EXPECT_EQ(View(map, C::Character1).transform().GetSiblingIndex(), 1u);
    EXPECT_EQ(View(map, C::Character0).transform().GetSiblingIndex(), 2u);
    // Title and range come from the same stage entry, so a view filled from the wrong one shows up
    // here.
    EXPECT_EQ(View(map, C::Character1).titles[0]->text(), "Lagoon");
    EXPECT_EQ(View(map, C::Character1).levels[0]->text(), "Level 21-40");
}

// The locked flags follow the order Character0, Character1, Character2, which is the stage order
// and not the order on screen.
struct ScrollCase {
    int current;
    float position;
    std::vector<bool> locked;
};

// MetaFixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ProgressionScrollTest : public ProgressionScreenTest, public ::testing::WithParamInterface<ScrollCase> {};

// A stage opens when the level shown (current + 1) reaches its first level; the list
// opens at the last open stage, f / (views - 2), or at the top when every stage is open.
TEST_P(ProgressionScrollTest, OpensAtTheLastOpenStage) {
    UseStages(ThreeStages());
    progression_->SetCurrentLevel(GetParam().current);
    ProgressionScreen& map = Map();
    std::vector<bool> locked;
    for (const C c : {C::Character0, C::Character1, C::Character2}) locked.push_back(Locked(View(map, c)));
    EXPECT_EQ(locked, GetParam().locked);
    EXPECT_FLOAT_EQ(map.scrollRect->verticalNormalizedPosition(), GetParam().position);
}

// With 19 the level shown is 20, short of 21, so f = 0. With 20 it is 21: Lagoon opens, f = 1 and
// the position is 1 / (8 - 2). 39 shows level 40 and changes nothing, while 40 shows 41 and opens
// the last stage, which puts the list at the top. 500 lies far past the map and stays there.
INSTANTIATE_TEST_SUITE_P(Levels, ProgressionScrollTest,
                         ::testing::Values(ScrollCase{19, 0.0f, {false, true, true}},
                                           ScrollCase{20, 1.0f / 6.0f, {false, false, true}},
                                           ScrollCase{39, 1.0f / 6.0f, {false, false, true}},
                                           ScrollCase{40, 1.0f, {false, false, false}},
                                           ScrollCase{500, 1.0f, {false, false, false}}));

// No level is set before the first show: the empty save folder means a new player, for whom Lagoon
// is locked.
TEST_F(ProgressionScreenTest, ShownAgainItFollowsTheProgressAndHomeLeadsBack) {
    UseStages(ThreeStages());
    ProgressionScreen& map = Map();
    EXPECT_TRUE(Locked(View(map, C::Character1)));
    ShowScreen(ScreenId::MetaScreen);
    // Hiding the map must take its click handler off; otherwise each further show would add
    // another and one tap would run them all.
    EXPECT_EQ(map.homeButton->onClick.GetListenerCount(), 0);
    progression_->SetCurrentLevel(20);
    // The result is dropped because map still refers to the same panel, now refreshed for level
    // 21.
    Map();
    EXPECT_FALSE(Locked(View(map, C::Character1)));
    Press(*map.homeButton);
    EXPECT_TRUE(ScreenShown(ScreenId::MetaScreen));
    EXPECT_FALSE(ScreenShown(ScreenId::ProgressionScreen));
}

// The name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
struct LookupCase {
    const char* name;
    std::vector<Pemble::Tiles::ProgressionItem> stages;
    int level;
    C expected;
};

// The lookup works on plain data, so no engine, services or save folder are set up.
class StageLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(StageLookupTest, FindsTheStageHoldingTheLevel) {
    ProgressionCollection stages;
    stages.items = GetParam().stages;
    // The call returns the stage's character, despite its name, and not a position in the list.
    EXPECT_EQ(stages.GetItemDataIndex(GetParam().level), GetParam().expected);
}

// The characters differ from the positions 0, 1 and 2, so returning a position by mistake would
// fail.
const std::vector<Pemble::Tiles::ProgressionItem> Three = {
    {C::Character3, 1, 20, "a"}, {C::Character5, 21, 40, "b"}, {C::Character6, 41, 60, "c"}};

// Levels 40 and 41 pin both inclusive ends. Outside the map, 0 and 61 both give the last of three
// stages, but a single stage gives Character0 for level 11 rather than its own Character4, the
// same answer as an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, StageLookupTest,
    ::testing::Values(LookupCase{"FirstLevel", Three, 1, C::Character3}, LookupCase{"EndsIncluded", Three, 40, C::Character5},
                      LookupCase{"StartIncluded", Three, 41, C::Character6},
                      LookupCase{"PastTheMapTakesTheLast", Three, 61, C::Character6},
                      LookupCase{"BeforeTheMapTakesTheLast", Three, 0, C::Character6},
                      LookupCase{"OneStagePastItTakesZero", {{C::Character4, 1, 10, "a"}}, 11, C::Character0},
                      LookupCase{"NoStages", {}, 5, C::Character0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
