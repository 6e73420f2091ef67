// The bomb through the real physics: what its blast removes (non-goal pieces within the
// junk radius, up to maxTargetAmount in overlap order), how it pushes the rest, and the
// chain of boosters it fires, each once.
#include <gtest/gtest.h>

#include "Engine/Physics.hpp"
#include "Pemble/Tiles/Boosters/BombBoosterView.hpp"
#include "Pemble/Tiles/Boosters/ColorbombBoosterView.hpp"
#include "Pemble/Tiles/Sounds/VaulaEventsEnums.hpp"
#include "BoosterTestSupport.hpp"

namespace {

using namespace TilesTest;
using Vaula::Common::VaulaEventsEnums;

class BoosterBombTest : public BoosterFixture {
protected:
    static constexpr float Floor = 0.55f;
    int Blasts() const { return audio_.Count(ToInt(VaulaEventsEnums::Bomb_Blast)); }
};

// Five non-goal pieces within the junk radius and a limit of two: the first two in overlap
// (creation) order go; the other three, a goal piece beside them and a piece beyond the
// junk radius are pushed away and up.
TEST_F(BoosterBombTest, RemovesTheFirstNonGoalPiecesInReachUpToItsLimitAndPushesTheRest) {
    LoadEmpty({{A, 3}});
    auto& bomb = Place<BombBoosterView>(Tag::Bomb, {0.0f, Floor, 0.0f});
    bomb.maxTargetAmount = 2;
    const Engine::Vector3 junkSpots[] = {{1.3f, Floor, 0.0f}, {-1.3f, Floor, 0.0f}, {0.0f, Floor, 1.3f},
                                         {0.0f, Floor, -1.3f}, {1.25f, Floor, 1.25f}};
    std::vector<Engine::Ref<PieceView>> junk;
    for (const Engine::Vector3& spot : junkSpots) {
        junk.emplace_back(&Place(B, spot));
    }
    Engine::Ref<PieceView> goal = &Place(A, {-1.25f, Floor, 1.25f});
    Engine::Ref<PieceView> far = &Place(C, {3.2f, Floor, 0.0f});

    bomb.OnCollect();

    EXPECT_FALSE(junk[0]);
    EXPECT_FALSE(junk[1]);
    for (std::size_t i = 2; i < junk.size(); ++i) {
        ASSERT_TRUE(junk[i]) << i;
        EXPECT_GT(junk[i]->rigidbody()->velocity().y, 0.5f) << i;
    }
    ASSERT_TRUE(goal);
    EXPECT_GT(goal->rigidbody()->velocity().y, 0.5f);
    ASSERT_TRUE(far);
    EXPECT_GT(far->rigidbody()->velocity().x, 0.1f);  // away from the bomb
    EXPECT_EQ(game_->GetDestroyedCount(B), 2);
    EXPECT_EQ(game_->GetDestroyedCount(A), 0);
    EXPECT_EQ(game_->GetDestroyedCount(Tag::Bomb), 1);
    EXPECT_EQ(Blasts(), 1);
    EXPECT_FALSE(bomb.IsAlive());
    EXPECT_EQ(game_->ViewsCount(), 5);
}

TEST_F(BoosterBombTest, WithoutALimitItRemovesEveryNonGoalPieceWithinTheJunkRadiusOnly) {
    LoadEmpty();
    auto& bomb = Place<BombBoosterView>(Tag::Bomb, {0.0f, Floor, 0.0f});
    Engine::Ref<PieceView> near = &Place(B, {1.3f, Floor, 0.0f});
    Engine::Ref<PieceView> edge = &Place(B, {0.0f, Floor, 2.0f});
    Engine::Ref<PieceView> beyond = &Place(B, {-3.0f, Floor, 0.0f});
    bomb.OnCollect();
    EXPECT_FALSE(near);
    EXPECT_FALSE(edge);
    EXPECT_TRUE(beyond);
    EXPECT_EQ(bomb.RemovedByLastBlast(), 2);
}

// A piece at the bomb's very centre has no offset to push along; it still flies straight up.
TEST_F(BoosterBombTest, APieceAtTheCentreIsPushedStraightUp) {
    LoadEmpty({{A, 1}});
    auto& bomb = Place<BombBoosterView>(Tag::Bomb, {0.0f, 3.0f, 0.0f});
    PieceView& centre = Place(A, {0.0f, 3.0f, 0.0f});
    bomb.OnCollect();
    const Engine::Vector3 v = centre.rigidbody()->velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.z, 0.0f, 1e-4f);
    EXPECT_NEAR(v.y, bomb.forceCurve.Evaluate(1.0f) * bomb.forceMultiplier, 1e-3f);
}

// Three bombs within reach of each other: the first fires the second, which fires the
// third; the first's own overlap list still holds the third, which must not go off again.
TEST_F(BoosterBombTest, AChainFiresEveryBoosterInReachOnce) {
    LoadEmpty();
    auto& first = Place<BombBoosterView>(Tag::Bomb, {0.0f, Floor, 0.0f});
    Engine::Ref<BombBoosterView> second = &Place<BombBoosterView>(Tag::Bomb, {2.0f, Floor, 0.0f});
    Engine::Ref<BombBoosterView> third = &Place<BombBoosterView>(Tag::Bomb, {1.8f, Floor, 1.8f});
    Engine::Ref<PieceView> reachedBySecond = &Place(B, {3.8f, Floor, 0.0f});
    first.OnCollect();
    EXPECT_EQ(Blasts(), 3);
    EXPECT_EQ(game_->GetDestroyedCount(Tag::Bomb), 3);
    EXPECT_FALSE(second);
    EXPECT_FALSE(third);
    EXPECT_FALSE(reachedBySecond);
    EXPECT_EQ(game_->GetDestroyedCount(B), 1);
    EXPECT_EQ(game_->ViewsCount(), 0);
}

// A colour bomb stays in play while its routine runs: the outer blast of a chain still
// holds it in its overlap list after the inner blast fired it, and must not fire it again.
TEST_F(BoosterBombTest, AColourBombReachedByTwoBlastsFiresOnce) {
    LoadEmpty();
    Place(B, {-3.5f, Floor, -3.5f});
    auto& first = Place<BombBoosterView>(Tag::Bomb, {0.0f, Floor, 0.0f});
    Place<BombBoosterView>(Tag::Bomb, {2.0f, Floor, 0.0f});
    auto& colourBomb = Place<ColorbombBoosterView>(Tag::ColorBomb, {1.8f, Floor, 1.8f});
    first.OnCollect();
    EXPECT_EQ(Blasts(), 2);
    EXPECT_EQ(audio_.Count(*colourBomb.explodeSfx), 1);
    EXPECT_EQ(game_->StreakTimerPaused(), 1);
    Frames(120);
    EXPECT_EQ(game_->StreakTimerPaused(), 0);
    EXPECT_EQ(game_->GetDestroyedCount(Tag::ColorBomb), 1);
}

// The blast leaves two of a kind in play, both in the tray: the tray clears them as a pair.
TEST_F(BoosterBombTest, ABlastThatLeavesTheLastOfAKindInTheTrayLetsThemClear) {
    LoadEmpty();
    Place(B, {-3.5f, Floor, -3.5f});
    Place(B, {-3.5f, Floor, 3.5f});
    Engine::Ref<PieceView> third = &Place(B, {1.3f, Floor, 0.0f});
    Place(C, {3.5f, Floor, 3.5f});
    auto& bomb = Place<BombBoosterView>(Tag::Bomb, {0.0f, Floor, 0.0f});
    Collect(B);
    Collect(B);
    Frames(30);
    ASSERT_EQ(Tray()[1], B);
    bomb.OnCollect();
    EXPECT_FALSE(third);
    EXPECT_EQ(Tray()[0], Tag::None);
    EXPECT_EQ(game_->GetDestroyedCount(B), 3);
}

// A piece a colour bomb has claimed is the colour bomb's: a blast meanwhile pushes it but
// does not take it.
TEST_F(BoosterBombTest, ABlastDoesNotTakeAPieceAColourBombHasClaimed) {
    LoadEmpty();
    Engine::Ref<PieceView> claimed = &Place(B, {1.3f, Floor, 0.0f});
    Place(B, {-3.0f, Floor, -3.0f});
    auto& colourBomb = Place<ColorbombBoosterView>(Tag::ColorBomb, {-3.0f, Floor, 3.0f});
    auto& bomb = Place<BombBoosterView>(Tag::Bomb, {0.0f, Floor, 0.0f});
    colourBomb.OnCollect();
    ASSERT_FALSE(game_->IsTargetablePiece(claimed->ActorId()));
    bomb.OnCollect();
    EXPECT_TRUE(claimed);
    EXPECT_EQ(game_->GetDestroyedCount(B), 0);
    Frames(120);  // the colour bomb's routine takes its pieces
    EXPECT_FALSE(claimed);
    EXPECT_EQ(game_->GetDestroyedCount(B), 2);
}

}  // namespace
