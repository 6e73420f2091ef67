// Piece views: models and outline copies, selection, the three motion channels stepped in
// the physics step, the landing and merge sounds.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "Engine/MeshRenderer.hpp"
#include "Engine/Time.hpp"
#include "Pemble/Tiles/Sounds/VaulaEventsEnums.hpp"
#include "TilesTestSupport.hpp"

namespace {

using namespace TilesTest;
using Vaula::Common::VaulaEventsEnums;

class PieceViewTest : public TilesFixture {
protected:
    BasicPieceView& Spawn(const Tag kind) {
        // The cast is to a reference, so a kind whose view is not a BasicPieceView throws here
        // instead of giving a null.
        auto& view = dynamic_cast<BasicPieceView&>(game_->SpawnPieceByTag(kind, Engine::Vector3(0.0f, 4.0f, 0.0f)));
        view.OnCollect();  // kinematic: only the channels move it
        return view;
    }
    // Each frame lasts exactly one fixed step, so n frames advance the motion channels by n
    // physics steps.
    static void FixedSteps(const int n) { Frames(n, Engine::Time::fixedDeltaTime()); }
};

TEST_F(PieceViewTest, TheModelOfTheKindGivesTheColliderItsMeshAndAHiddenOutlineCopy) {
    BasicPieceView& view = Spawn(B);
    EXPECT_EQ(view.viewTag(), B);
    ASSERT_NE(view.meshFilter(), nullptr);
    // The handles themselves are compared: collider, filter and PieceLooks must share one mesh,
    // not hold equal ones.
    EXPECT_EQ(view.collider()->sharedMesh(), view.meshFilter()->sharedMesh());
    EXPECT_EQ(view.meshFilter()->sharedMesh(), PieceLooks::MeshOf(B));
    ASSERT_NE(view.outlineGO(), nullptr);
    EXPECT_FALSE(view.outlineGO()->activeSelf());
    EXPECT_EQ(view.outlineGO()->GetComponent<Engine::MeshRenderer>()->sharedMaterial(), view.outlineMaterial);
    EXPECT_EQ(view.moveDoneAnimCount(), 2u);  // the model's and the copy's
}

TEST_F(PieceViewTest, KindsLookDistinct) {
    // Shape and colour together form the key, so the set reaches the number of basic kinds only if
    // no pair repeats. Neighbouring kinds must differ more strongly, in both shape and colour.
    std::set<std::pair<int, std::array<float, 3>>> looks;
    for (int i = 0; i < BasicKindCount; ++i) {
        const PieceLooks::Look look = PieceLooks::LookOf(BasicKind(i));
        looks.insert({static_cast<int>(look.shape), {look.color.r, look.color.g, look.color.b}});
        if (i > 0) {
            const PieceLooks::Look before = PieceLooks::LookOf(BasicKind(i - 1));
            EXPECT_NE(look.shape, before.shape);
            EXPECT_NE(look.color, before.color);
        }
    }
    EXPECT_EQ(looks.size(), static_cast<std::size_t>(BasicKindCount));
}

TEST_F(PieceViewTest, SelectingAndDeselectingLeavesScaleOneAndTheOutlineHidden) {
    BasicPieceView& view = Spawn(A);
    // The odd starting scale shows that selecting writes an absolute value: multiplying would give
    // 0.4 * 1.1 = 0.44, not 1.1.
    view.transform().SetLocalScale(Engine::Vector3(0.4f));
    view.OnSelect();
    EXPECT_EQ(view.transform().localScale(), Engine::Vector3(1.1f));
    EXPECT_TRUE(view.outlineGO()->activeSelf());
    view.OnDeselect();
    EXPECT_EQ(view.transform().localScale(), Engine::Vector3(1.0f));
    EXPECT_FALSE(view.outlineGO()->activeSelf());
}

TEST_F(PieceViewTest, TheHunterOutlineSwapsTheCopysMaterialAndBack) {
    BasicPieceView& view = Spawn(A);
    // The piece is not selected here, so the hunter outline has to show the hidden copy by itself
    // as well as change its material.
    view.SetHunterOutline(true);
    const auto* renderer = view.outlineGO()->GetComponent<Engine::MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterial(), view.hunterOutlineMaterial);
    EXPECT_TRUE(view.outlineGO()->activeSelf());
    view.SetHunterOutline(false);
    // The same renderer pointer is read again: the material is swapped on the existing copy and no
    // new copy is made.
    EXPECT_EQ(renderer->sharedMaterial(), view.outlineMaterial);
    EXPECT_FALSE(view.outlineGO()->activeSelf());
}

TEST_F(PieceViewTest, AMoveToTheCurrentPositionLeavesTheRunningMoveAlone) {
    BasicPieceView& view = Spawn(A);
    view.SetMoveTo(Engine::Vector3(2.0f, 4.0f, 0.0f), 0.2f);
    FixedSteps(3);
    const float timer = view.moveTimer();
    EXPECT_GT(timer, 0.0f);
    // The target equals where the piece is at this moment, so the call is dropped whole. Timer and
    // old target both stay, and the piece still travels on to x = 2.
    view.SetMoveTo(view.transform().position(), 0.5f);
    EXPECT_EQ(view.moveTimer(), timer);
    EXPECT_EQ(view.movePosTo(), Engine::Vector3(2.0f, 4.0f, 0.0f));
}

TEST_F(PieceViewTest, ARotationToTheSameRotationIsIgnoredButItsNegationStartsOne) {
    BasicPieceView& view = Spawn(A);
    const Engine::Quaternion current = view.transform().rotation();
    view.SetRotateTo(current, 0.3f);
    EXPECT_EQ(view.rotateDuration(), 0.0f);
    // A quaternion and its negation describe the same rotation but differ in every non-zero
    // component. The check for "same rotation" therefore works on components, and the negated one
    // starts a turn with its timer at zero.
    view.SetRotateTo(-current, 0.3f);
    EXPECT_EQ(view.rotateDuration(), 0.3f);
    EXPECT_EQ(view.rotateTimer(), 0.0f);
}

TEST_F(PieceViewTest, AChannelAppliesItsValueBeforeAdvancingAndNeverSnapsToItsTarget) {
    BasicPieceView& view = Spawn(A);
    const float step = Engine::Time::fixedDeltaTime();
    // A duration of 2.5 steps makes the end fall between two steps. The steps apply t = 0, 0.4 and
    // 0.8, so the scale goes 1.0, 1.4, 1.8; the timer then stands past the duration and the
    // remaining steps change nothing. The target 2.0 is never written.
    view.SetScaleTo(Engine::Vector3(2.0f), 2.5f * step);
    FixedSteps(1);
    EXPECT_EQ(view.transform().localScale(), Engine::Vector3(1.0f));  // t = 0 applied first
    FixedSteps(5);
    // Last applied: t = 2 steps / 2.5 steps = 0.8.
    EXPECT_NEAR(view.transform().localScale().x, 1.8f, 1e-5f);
}

TEST_F(PieceViewTest, EachCompletedMovePlaysTheLandingAnimationAndSoundOnce) {
    BasicPieceView& view = Spawn(A);
    // Sounds recorded while the piece was spawned are dropped, so the counts below belong to the
    // moves alone.
    audio_.triggered.clear();
    view.SetMoveTo(Engine::Vector3(1.0f, 4.0f, 0.0f), 0.1f);
    // Ten steps run well past the end of the move, so a count of one also shows that a piece at
    // rest does not repeat its landing.
    FixedSteps(10);
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Piece_Land_Tray)), 1);
    view.SetMoveTo(Engine::Vector3(2.0f, 4.0f, 0.0f), 0.1f);
    FixedSteps(10);
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Piece_Land_Tray)), 2);
}

TEST_F(PieceViewTest, AKindsOwnSoundIsTriggeredByNameInPlaceOfTheDefault) {
    auto sounds = std::make_shared<PieceSoundCollection>();
    // The entry leaves the first event unset and names the other two; the second is the one heard
    // when a piece lands.
    sounds->Sounds.Add(B, {std::nullopt, std::string("Piece_Land_Tray_2"), std::string("Piece_Merge_2")});
    sounds_ = sounds;
    // The sound collection is handed over when the game is built, so the test makes a game of its
    // own in place of the fixture's.
    GameSystem game(models_, ThreeTierStreak(), clock_, sounds_);
    game.Init(nullptr, nullptr, &audio_, nullptr);
    auto& view = dynamic_cast<BasicPieceView&>(game.SpawnPieceByTag(B, Engine::Vector3(0.0f, 4.0f, 0.0f)));
    view.OnCollect();
    view.SetMoveTo(Engine::Vector3(1.0f, 4.0f, 0.0f), 0.1f);
    FixedSteps(10);
    EXPECT_EQ(audio_.Count("Piece_Land_Tray_2"), 1);
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Piece_Land_Tray)), 0);
    // The fixture knows nothing of this local game, so it is torn down by hand before it goes out
    // of scope.
    game.Teardown();
}

TEST_F(PieceViewTest, WithoutAnimationsAPieceArrivesSilently) {
    BasicPieceView& view = Spawn(A);
    // Passing true takes in inactive children as well, which is how the animation on the hidden
    // outline copy is reached.
    for (Engine::Animation* animation : view.GetComponentsInChildren<Engine::Animation>(true)) {
        Engine::DestroyImmediate(animation);
    }
    // The view must gather its animations again after they are destroyed; it now finds none, and
    // the landing sound goes with them.
    view.SetupAnim();
    audio_.triggered.clear();
    view.SetMoveTo(Engine::Vector3(1.0f, 4.0f, 0.0f), 0.1f);
    FixedSteps(10);
    EXPECT_TRUE(audio_.triggered.empty());
}

TEST_F(PieceViewTest, AMatchedPieceMergesOnceAndIsDestroyedTheStepAfterItArrives) {
    BasicPieceView& view = Spawn(A);
    view.SetMoveTo(Engine::Vector3(1.0f, 4.0f, 0.0f), 0.1f);
    FixedSteps(10);
    audio_.triggered.clear();
    // The view is about to be destroyed, and the Ref turns false when that happens. The plain
    // reference must not be used after that step.
    const Engine::Ref<PieceView> ref = view;
    view.MatchAndRemove(Engine::Vector3(3.0f, 4.0f, 0.0f));  // keeps the last duration, 0.1 s
    EXPECT_EQ(view.moveDuration(), 0.1f);
    int steps = 0;
    // The loop stops at the very step in which the piece arrives, so the one after it can be
    // checked separately. The cap of 100 keeps a move that never finishes from hanging the test.
    while (view.moveTimer() < view.moveDuration() && steps < 100) {
        FixedSteps(1);
        ++steps;
    }
    EXPECT_GE(steps, 5);
    EXPECT_TRUE(ref);  // arrived in this step; destroyed in the next
    FixedSteps(1);
    EXPECT_FALSE(ref);
    // A matched piece plays the merge sound in place of the landing one, although it too ends a
    // move.
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Piece_Merge)), 1);
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Piece_Land_Tray)), 0);
}

TEST_F(PieceViewTest, TheMiddlePieceFliesNowhereAndGoesAfterTheSameTime) {
    BasicPieceView& view = Spawn(A);
    view.SetMoveTo(Engine::Vector3(1.0f, 4.0f, 0.0f), 0.1f);
    FixedSteps(10);
    const Engine::Vector3 here = view.transform().position();
    const Engine::Ref<PieceView> ref = view;
    // The target is the piece's own position, which SetMoveTo would ignore. Here the timer has to
    // run its full duration all the same, so that the piece vanishes no sooner than one that has a
    // way to fly.
    view.MatchAndRemove(here);
    int steps = 0;
    while (view.moveTimer() < view.moveDuration() && steps < 100) {
        FixedSteps(1);
        ++steps;
    }
    EXPECT_GE(steps, 5);
    EXPECT_TRUE(ref);
    EXPECT_EQ(view.transform().position(), here);
    FixedSteps(1);
    EXPECT_FALSE(ref);
}

TEST_F(PieceViewTest, AViewIsTakenOutOfPlayAndFiredOnlyOnce) {
    BasicPieceView& view = Spawn(A);
    EXPECT_TRUE(view.TryMarkFired());
    EXPECT_FALSE(view.TryMarkFired());
    game_->RemoveOnly(view);
    EXPECT_TRUE(view.IsOutOfPlay());
    // RemoveOnly has already marked the view, so a second mark reports false; that result tells a
    // caller it was not the first.
    EXPECT_FALSE(view.MarkOutOfPlay());
}

TEST_F(PieceViewTest, RemovingTheMeshAndSettingItUpAgainMakesASecondCopy) {
    BasicPieceView& view = Spawn(A);
    Engine::GameObject* firstCopy = view.outlineGO();
    view.RemoveMesh();
    view.SetupMesh(A);
    EXPECT_NE(view.outlineGO(), firstCopy);
    // No frame has run since RemoveMesh, and the first copy can still be read: it is switched off,
    // while outlineGO already points to the new one.
    EXPECT_FALSE(firstCopy->activeSelf());
}

}  // namespace
