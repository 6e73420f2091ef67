// The colour bombs, the time freeze, the hunter and fever mode, fired in the real engine
// and played out by stepping frames.
#include <gtest/gtest.h>

#include <set>

#include "Engine/Find.hpp"
#include "Engine/Random.hpp"
#include "Pemble/Tiles/Boosters/ColorbombBoosterView.hpp"
#include "Pemble/Tiles/Boosters/FeverBoosterView.hpp"
#include "Pemble/Tiles/Boosters/FreezeTimeBoosterView.hpp"
#include "Pemble/Tiles/Boosters/HunterBoosterView.hpp"
#include "Pemble/Tiles/Sounds/VaulaEventsEnums.hpp"
#include "Pemble/Tiles/View/MissileView.hpp"
#include "BoosterTestSupport.hpp"

namespace {

using namespace TilesTest;
using Vaula::Common::VaulaEventsEnums;

class BoosterTest : public BoosterFixture {
protected:
    // Pieces of the kinds in a row on the board, each kind `count` times.
    void Row(const std::vector<std::pair<Tag, int>>& kinds) {
        float x = -4.0f;
        float z = -3.5f;
        for (const auto& [kind, count] : kinds) {
            for (int i = 0; i < count; ++i) {
                Place(kind, {x, 0.55f, z});
                x += 1.2f;
                if (x > 3.5f) {
                    x = -4.0f;
                    z += 1.2f;
                }
            }
        }
    }
    int PiecesOf(const Tag kind) const { return game_->CountPieceViewsByTag(ToInt(kind)); }
};

// --- Colour bombs ---

// Goal kinds are spared while another kind is there: the non-goal kind with most
// targetable pieces is taken, even when a goal kind has more.
TEST_F(BoosterTest, AColourBombTakesTheNonGoalKindWithMostTargetablePieces) {
    LoadEmpty({{A, 6}});
    Row({{A, 6}, {B, 2}, {C, 3}, {D, 3}});
    Engine::Ref<ColorbombBoosterView> bomb = &Place<ColorbombBoosterView>(Tag::ColorBomb, {3.0f, 0.55f, 3.0f});
    EXPECT_EQ(bomb->ChooseTag(), C);  // C and D tie: the first wins
    bomb->OnCollect();
    Frames(120);
    EXPECT_EQ(PiecesOf(C), 0);
    EXPECT_EQ(PiecesOf(A), 6);
    EXPECT_EQ(PiecesOf(D), 3);
    EXPECT_EQ(game_->GetDestroyedCount(C), 3);
    EXPECT_FALSE(bomb);
}

// The bomb's routine runs on after the bomb has left the game system's lists; a game
// system gone meanwhile is gone for the routine too (run under ASan: no freed memory).
TEST_F(BoosterTest, AColourBombWhoseGameSystemGoesMidRoutineFinishesWithoutIt) {
    LoadEmpty({{A, 6}});
    Row({{B, 3}, {C, 2}});  // B goes; C stays, so the level does not end
    Engine::Ref<ColorbombBoosterView> bomb = &Place<ColorbombBoosterView>(Tag::ColorBomb, {3.0f, 0.55f, 3.0f});
    bomb->OnCollect();
    for (int frame = 0; frame < 200 && PiecesOf(B) > 0; ++frame) {
        Frames(1);  // until the take; the routine then waits out the effect
    }
    ASSERT_EQ(PiecesOf(B), 0);
    ASSERT_TRUE(bomb);
    EXPECT_EQ(bomb->GetGameSystem(), game_.get());
    game_.reset();
    EXPECT_EQ(bomb->GetGameSystem(), nullptr);
    const std::size_t sounds = audio_.triggered.size();
    Frames(60);
    EXPECT_FALSE(bomb);
    EXPECT_EQ(audio_.triggered.size(), sounds);  // no voice-over from the gone game system
}

TEST_F(BoosterTest, WhenEveryKindIsAGoalAColourBombPicksOneAtRandom) {
    LoadEmpty({{A, 2}, {B, 4}});
    Row({{A, 2}, {B, 4}});
    auto& bomb = Place<ColorbombBoosterView>(Tag::ColorBomb, {3.0f, 0.55f, 3.0f});
    std::set<Tag> chosen;
    for (unsigned seed = 1; seed <= 16; ++seed) {
        Engine::Random::InitState(seed);
        const int expected = Engine::Random::Range(0, 2);
        Engine::Random::InitState(seed);
        const Tag tag = bomb.ChooseTag();
        EXPECT_EQ(tag, expected == 0 ? A : B) << seed;
        chosen.insert(tag);
    }
    EXPECT_EQ(chosen.size(), 2u);
}

// The kind's pieces in the tray go too, and the tray closes up behind them.
TEST_F(BoosterTest, AColourBombTakesTheKindsPiecesFromTheTrayToo) {
    LoadEmpty({{A, 3}});
    Row({{C, 4}, {A, 3}});
    Collect(C);
    Collect(C);
    Collect(A);
    Frames(30);
    ASSERT_EQ(Tray()[2], A);
    auto& bomb = Place<ColorbombBoosterView>(Tag::ColorBomb, {3.0f, 0.55f, 3.0f});
    bomb.OnCollect();
    EXPECT_EQ(game_->StreakTimerPaused(), 1);
    Frames(45);  // past the wait before the trails: they fly
    EXPECT_FALSE(Engine::FindObjectsOfType<ColorbombMissileView>().empty());
    Frames(75);
    EXPECT_EQ(PiecesOf(C), 0);
    EXPECT_EQ(Tray()[0], A);
    EXPECT_EQ(Tray()[1], Tag::None);
    EXPECT_EQ(game_->GetDestroyedCount(C), 4);
    EXPECT_EQ(game_->StreakTimerPaused(), 0);
    EXPECT_TRUE(Engine::FindObjectsOfType<ColorbombMissileView>().empty());
}

TEST_F(BoosterTest, ASmallColourBombTakesAtMostItsTargetCount) {
    LoadEmpty();
    Row({{B, 7}});
    auto& bomb = Place<ColorbombBoosterView>(Tag::MiniColorBomb, {3.0f, 0.55f, 3.0f});
    ASSERT_EQ(bomb.maxTargetAmount, 3);
    bomb.OnCollect();
    Frames(150);
    EXPECT_EQ(PiecesOf(B), 4);
}

TEST_F(BoosterTest, AColourBombWithNoBasicPieceInPlayOnlyTakesItselfOut) {
    LoadEmpty();
    auto& bomb = Place<ColorbombBoosterView>(Tag::ColorBomb, {0.0f, 0.55f, 0.0f});
    bomb.OnCollect();
    EXPECT_FALSE(bomb.IsAlive());
    EXPECT_EQ(game_->GetDestroyedCount(Tag::ColorBomb), 1);
    EXPECT_EQ(game_->StreakTimerPaused(), 0);
}

// --- Time freeze ---

TEST_F(BoosterTest, TheFreezeHoldsTheLevelTimerForItsDuration) {
    Load(MakeLevel({}, {}, 10.0f));
    auto& freeze = Place<FreezeTimeBoosterView>(Tag::TimeFreeze, {0.0f, 0.55f, 0.0f});
    freeze.freezeTime = 2.5f;
    freeze.OnCollect();
    EXPECT_FALSE(freeze.IsAlive());
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Freeze_Start)), 1);
    for (int i = 0; i < 145; ++i) {  // 2.42 s
        Engine::RunFrame(Dt);
        game_->UpdateTimer();
    }
    EXPECT_EQ(game_->Timer(), 10.0f);
    for (int i = 0; i < 15; ++i) {
        Engine::RunFrame(Dt);
        game_->UpdateTimer();
    }
    EXPECT_LT(game_->Timer(), 10.0f);
    EXPECT_GT(game_->Timer(), 9.7f);
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Freeze_Stop)), 1);
}

// --- Hunter ---

TEST_F(BoosterTest, TheHunterMarksPiecesOfOneKindInThePile) {
    LoadEmpty();
    Row({{B, 5}});
    auto& hunter = Place<HunterBoosterView>(Tag::Hunter, {3.0f, 0.55f, 3.0f});
    hunter.OnCollect();
    EXPECT_FALSE(hunter.IsAlive());
    EXPECT_TRUE(game_->hunterActive);
    EXPECT_EQ(game_->HuntedIds().size(), 3u);
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Hunter_Mark)), 1);
}

// --- Fever ---

class FeverTest : public BoosterTest {
protected:
    FeverBoosterView& FireFever(const float feverTime = 6.0f) {
        auto& fever = Place<FeverBoosterView>(Tag::Fever, {3.0f, 0.55f, 3.0f});
        fever.feverTime = feverTime;
        fever.OnCollect();
        return fever;
    }
    void Play(const int frames) {
        for (int i = 0; i < frames; ++i) {
            Engine::RunFrame(Dt);
            game_->UpdateTimer();
        }
    }
};

TEST_F(FeverTest, ATapTakesThePieceAndAsManyMoreOfItsKindAsAreLeft) {
    LoadEmpty();
    Row({{B, 2}, {C, 1}});
    FeverBoosterView& fever = FireFever();
    ASSERT_TRUE(game_->IsFeverActive());
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Fever_Start)), 1);
    ASSERT_NE(fever.Overlay(), nullptr);
    game_->TryCollectPiece(PilePiece(B));
    Play(60);
    EXPECT_EQ(PiecesOf(B), 0);
    EXPECT_EQ(game_->GetDestroyedCount(B), 2);
    EXPECT_EQ(game_->FeverCollectCount(), 1);
    EXPECT_EQ(Tray()[0], Tag::None);  // fever takes pieces past the tray
}

// The first tap claims all three pieces of the kind; a second tap in the same frame on one
// of them finds it claimed and starts nothing.
TEST_F(FeverTest, TwoTapsNeverShareAPiece) {
    LoadEmpty();
    Row({{B, 3}, {C, 1}});
    FeverBoosterView& fever = FireFever();
    const std::vector<PieceView*> pieces = game_->GetPieceViewsByTag(ToInt(B), true);
    game_->TryCollectPiece(*pieces[0]);
    game_->TryCollectPiece(*pieces[1]);
    EXPECT_EQ(fever.RunningCollects(), 1u);
    Play(60);
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Fever_Burst)), 1);
    EXPECT_EQ(game_->GetDestroyedCount(B), 3);
    EXPECT_EQ(game_->FeverCollectCount(), 1);
}

// Fever mode ends while a collect still runs: the booster stays until that collect has
// taken its pieces, then goes with its overlay.
TEST_F(FeverTest, ItsEndWaitsForTheRunningCollects) {
    LoadEmpty();
    Row({{B, 3}, {C, 1}});
    Engine::Ref<FeverBoosterView> fever = &FireFever(0.1f);
    game_->TryCollectPiece(PilePiece(B));
    Play(10);  // past the fever time, inside the collect's 0.6 s
    EXPECT_FALSE(game_->IsFeverActive());
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Fever_Stop)), 1);
    ASSERT_TRUE(fever);
    EXPECT_TRUE(fever->RemoveOnDone());
    Engine::Ref<Engine::GameObject> overlay = fever->Overlay();
    Play(40);
    EXPECT_FALSE(fever);
    EXPECT_FALSE(overlay);
    EXPECT_EQ(game_->GetDestroyedCount(B), 3);
}

TEST_F(FeverTest, WithNoCollectRunningTheBoosterGoesWhenFeverEnds) {
    LoadEmpty();
    Row({{B, 3}});
    Engine::Ref<FeverBoosterView> fever = &FireFever(0.1f);
    Play(10);
    EXPECT_FALSE(fever);
    EXPECT_EQ(PiecesOf(B), 3);
}

}  // namespace
