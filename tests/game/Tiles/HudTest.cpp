// The in-level HUD: goal widgets, the timer text and bar, the streak tier and its reward.
#include <gtest/gtest.h>

#include "Engine/UI/UiObjects.hpp"
#include "Engine/UI/UiSystem.hpp"
#include "TilesTestSupport.hpp"

namespace {

using namespace TilesTest;

// Drives the HUD directly, with goals, timer and streak values passed in by the test; two tests
// use the HUD of the loaded scene instead. Widgets take the level's goals in list order, and a
// goal's number is what is still to be collected. Effects that take time, such as hiding a cleared
// goal or revealing a reward, move on with Frames.
class HudTest : public TilesFixture {
protected:
    // The frame has to run before a test sets the timer, because the bar's full width, from which
    // the shorter widths are worked out, is taken in Start.
    UIManager& ThreeWidgetHud() {
        UIManager& hud = BuildHud(3, std::make_shared<const GoalSpriteCollection>(GoalSpriteCollection::ForAllKinds()));
        Frames(1);  // Start: the timer bar's width
        return hud;
    }
    // Lists the widgets' own active flags in widget order, so a whole row is compared in one
    // check.
    static std::vector<bool> Shown(const UIManager& hud) {
        std::vector<bool> shown;
        for (const auto& goal : hud.goals) {
            shown.push_back(goal->gameObject().activeSelf());
        }
        return shown;
    }
};

TEST_F(HudTest, TwoGoalsOnThreeWidgetsHideTheThirdAndFourShowTheFirstThree) {
    UIManager& hud = ThreeWidgetHud();
    hud.SetupGoals(*MakeLevel({{A, 3}, {B, 6}}, {{A, 3}, {B, 6}}));
    EXPECT_EQ(Shown(hud), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(hud.goals[1]->GoalText->text(), "6");
    EXPECT_EQ(hud.goals[1]->GoalTag, B);
    EXPECT_EQ(hud.goals[1]->GoalImage->sprite()->name, "Cube");
    // The same HUD is set up a second time, so the widget hidden for the two-goal level has to
    // come back. The fourth goal, D, finds no widget and is left out without an error.
    hud.SetupGoals(*MakeLevel({{A, 3}, {B, 3}, {C, 3}, {D, 3}}, {{A, 3}, {B, 3}, {C, 3}, {D, 3}}));
    EXPECT_EQ(Shown(hud), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(hud.goals[2]->GoalTag, C);
}

TEST_F(HudTest, CountsFollowTheTrayAndAClearedGoalHidesAfterItsAnimation) {
    UIManager& hud = ThreeWidgetHud();
    hud.SetupGoals(*MakeLevel({{A, 3}, {B, 3}}, {{A, 2}, {B, 3}}));
    hud.AddToGoal(C);  // not a goal: nothing
    EXPECT_EQ(hud.goals[0]->GoalNum, 2);
    // Adding to a goal lowers the number shown, since it counts what is left: 2 becomes 1, then 0.
    // RemoveFromGoal goes the other way.
    hud.AddToGoal(A);
    EXPECT_EQ(hud.goals[0]->GoalText->text(), "1");
    hud.AddToGoal(A);
    EXPECT_EQ(hud.goals[0]->GoalNum, 0);
    hud.AddToGoal(A);  // already at 0: stays, no effect
    EXPECT_EQ(hud.goals[0]->GoalNum, 0);
    EXPECT_TRUE(hud.goals[0]->gameObject().activeSelf());
    Frames(80);  // 1.2 s of cleared animation
    EXPECT_FALSE(hud.goals[0]->gameObject().activeSelf());
    hud.RemoveFromGoal(A);  // a piece back to the pile: shown again
    EXPECT_TRUE(hud.goals[0]->gameObject().activeSelf());
    EXPECT_EQ(hud.goals[0]->GoalText->text(), "1");
}

TEST_F(HudTest, AGoalRaisedAgainDuringItsClearedAnimationStaysOnScreen) {
    UIManager& hud = ThreeWidgetHud();
    hud.SetupGoals(*MakeLevel({{A, 3}}, {{A, 1}}));
    hud.AddToGoal(A);
    Frames(10);
    // The goal rises from 0 to 1 while the animation is still running. The hide waiting at its end
    // must be dropped, or the 80 frames below would take an open goal off the screen.
    hud.RemoveFromGoal(A);
    Frames(80);
    EXPECT_TRUE(hud.goals[0]->gameObject().activeSelf());
    EXPECT_EQ(hud.goals[0]->GoalNum, 1);
}

TEST_F(HudTest, TheTimerShowsMinutesAndSecondsAndTheBarShrinksWithTheTimeLeft) {
    UIManager& hud = ThreeWidgetHud();
    hud.SetupGoals(*MakeLevel({{A, 3}}, {}, 120.0f));
    const float full = hud.timerBarMaskWidth();
    // A width of 0 would make the proportional check below pass without proving anything.
    ASSERT_GT(full, 0.0f);
    // The two values near a whole second settle the rounding: cutting off the fraction would show
    // 00:59 here, and rounding up would show 00:01 for 0.0004. The bar is at about half of its
    // width, 59.9996 of 120.
    hud.SetTimer(59.9996f);
    EXPECT_EQ(hud.timerText->text(), "01:00");
    EXPECT_NEAR(hud.timerBarMask->rect().width, full * 59.9996f / 120.0f, 1e-3f);
    hud.SetTimer(0.0004f);
    EXPECT_EQ(hud.timerText->text(), "00:00");
    hud.SetTimer(600.0f);
    EXPECT_EQ(hud.timerText->text(), "10:00");
}

TEST_F(HudTest, LevelTextAndTheGameSystemsTimerReachTheHud) {
    Load(MakeLevel({{A, 3}}, {{A, 3}}, 75.4f));
    scene_.hud->SetLevel("12");
    EXPECT_EQ(scene_.hud->levelText->text(), "Level 12");
    // One frame takes a little off 75.4 s, which still reads as 75 s, or 01:15.
    Frames(1);
    game_->UpdateTimer();
    EXPECT_EQ(scene_.hud->timerText->text(), "01:15");
}

TEST_F(HudTest, TheStreakTierCountsFromOneAndARewardShowsAfterASecond) {
    UIManager& hud = ThreeWidgetHud();
    auto sprite = std::make_shared<Engine::UI::Sprite>();
    sprite->name = "BombIcon";
    // Without a picture there is no reward to show, so the tier text changes alone.
    hud.SetStreakTier(0, nullptr, "RewardPop", false);
    EXPECT_EQ(hud.streakTierText->text(), "x1");
    EXPECT_FALSE(hud.streakReward->gameObject().activeSelf());
    hud.SetStreakTier(1, sprite, "RewardPop", true);
    // The effect starts at once, while the reward picture itself waits out its delay.
    EXPECT_TRUE(hud.streakRewardVfx->activeSelf());
    Frames(30);
    EXPECT_FALSE(hud.streakReward->gameObject().activeSelf());
    // A second reward within the second replaces the pending one.
    auto second = std::make_shared<Engine::UI::Sprite>();
    second->name = "FreezeIcon";
    hud.SetStreakTier(2, second, "RewardPop", true);
    // Now 70 frames after the first reward but 40 after the second. A first reward still pending
    // would have appeared by this point.
    Frames(40);
    EXPECT_FALSE(hud.streakReward->gameObject().activeSelf());
    // 65 frames after the second reward its own delay is over, and its picture is the one shown.
    Frames(25);
    EXPECT_TRUE(hud.streakReward->gameObject().activeSelf());
    EXPECT_EQ(hud.streakReward->sprite()->name, "FreezeIcon");
    EXPECT_EQ(hud.streakTierText->text(), "x3");
}

TEST_F(HudTest, TheStreakBarFillsShowTheTimeLeftOfTheTier) {
    UIManager& hud = ThreeWidgetHud();
    hud.StreakTimer(true);
    // 1.5 s left of 6 s fills both halves to 0.25.
    hud.SetStreakTimer(1.5f, 6.0f);
    EXPECT_FLOAT_EQ(hud.streakFillLeft->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(hud.streakFillRight->fillAmount(), 0.25f);
    // Switching off the main canvas must take the camera canvas with it, as the HUD is drawn on
    // both.
    hud.SetMainCanvasActive(false);
    EXPECT_FALSE(hud.mainCanvasGO->activeSelf());
    EXPECT_FALSE(hud.cameraCanvas->gameObject().activeSelf());
}

TEST_F(HudTest, AGoalKindWithoutAPictureIsAConfigurationError) {
    // The empty collection has no picture for A. Setup throws instead of showing a goal without
    // one, so the gap is noticed when the level is set up.
    UIManager& hud = BuildHud(2, std::make_shared<const GoalSpriteCollection>());
    EXPECT_THROW(hud.SetupGoals(*MakeLevel({{A, 3}}, {{A, 3}})), Runtime::KeyNotFoundException);
}

}  // namespace

namespace {

using namespace TilesTest;

// The HUD over the top of the screen stays clear of the board below it: every element of
// the top bar, the goal row, the streak bar and the streak reward lies above the board's
// far rim as the level camera shows it.
TEST_F(HudTest, TheHudAboveTheBoardLeavesItsRimClear) {
    namespace L = LevelSceneLayout;
    float rimTop = 0.0f;
    // Both far corners are projected, left and right, and the higher one on screen is kept as the
    // limit.
    for (const float x : {-0.5f, 0.5f}) {
        const Engine::Vector3 corner(L::BoardCenterX + x * (L::BoardWidth + 0.7f), 0.7f, L::BoardCenterZ + 0.5f * (L::BoardDepth + 0.7f));
        rimTop = std::max(rimTop, scene_.camera->WorldToScreenPoint(corner).y);
    }
    UIManager& hud = *scene_.hud;
    // The reward at its picture's native size, as the streak shows it.
    hud.SetStreakTier(2, GoalSpriteCollection::RewardPictures().Sprites.Item(Tag::Bomb).sprite, "RewardPop", false);
    // The names go into the failure messages. An element missing from the scene is caught by the
    // null check in the loop before its rectangle is read.
    std::vector<std::pair<std::string, const Engine::GameObject*>> elements = {
        {"streak bar", hud.streakBar.Get()},
        {"streak reward", &hud.streakReward->gameObject()},
        {"reward background", &hud.streakRewardBackgroundAnim->gameObject()},
        {"reward effect", hud.streakRewardVfx.Get()},
        {"timer bar", &hud.timerBarMask->gameObject()},
    };
    for (const auto& goal : hud.goals) {
        elements.emplace_back("goal widget", &goal->gameObject());
    }
    for (const auto& [name, object] : elements) {
        ASSERT_NE(object, nullptr) << name;
        const Engine::Rect rect = Engine::UI::RectTransformUtility::ScreenRect(*Engine::UI::GetRectTransform(*object));
        // Screen y grows upwards, so an element's lower edge has to be above the rim; touching it
        // counts as a failure.
        EXPECT_GT(rect.yMin(), rimTop) << name << " reaches down over the board (" << rect.yMin() << " <= " << rimTop << ")";
    }
}

}  // namespace
