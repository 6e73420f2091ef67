// The game system: spawning, the win and the two losses (each raised once), counting a
// piece once, the timers and modes, the kill zone.
#include <gtest/gtest.h>

#include "Engine/BoxCollider.hpp"
#include "Engine/Random.hpp"
#include "Pemble/Tiles/Gameplay/KillZone.hpp"
#include "Pemble/Tiles/Sounds/VaulaEventsEnums.hpp"
#include "TilesTestSupport.hpp"

namespace {

using namespace TilesTest;
using Vaula::Common::VaulaEventsEnums;

// Exercises the game system through its public calls, with the engine stepped by hand: Load puts a
// level into game_, Collect or Remove takes pieces out of play, and Frames moves time on. The
// countdowns move when a test calls UpdateTimer, which takes off the length of the latest frame,
// so the timed tests pair it with Frames. Outcomes are read from ends_, the HUD in scene_, and the
// sounds counted by audio_. Tests that need another configuration build a GameSystem of their own
// and tear it down themselves.
class GameSystemTest : public TilesFixture {};

// The positions are drawn in the order y, x, z per piece, in the level's piece order, with
// a height range that widens with the piece's index; a booster's height is 10 and draws nothing.
TEST_F(GameSystemTest, SpawnPositionsFollowTheDrawOrderAndRanges) {
    // The bomb entry has a count of 0, so it adds no piece and must not use up a draw between the
    // A and B pieces.
    auto level = MakeLevel({{A, 7}, {Tag::Bomb, 0}, {B, 2}}, {});
    Engine::Random::InitState(77);
    std::vector<Engine::Vector3> expected;
    for (int i = 0; i < 7; ++i) {
        // Range leaves out its upper bound for integers: i = 1 gives Range(3, 4), always 3, while
        // i = 5 gives 3 to 7. The modulo brings i = 6 back to the empty range at 3. The call is
        // made even when the height is certain, so the generator is used exactly as in the spawn.
        const int y = Engine::Random::Range(3, 3 + i % 6);
        const int x = Engine::Random::Range(-4, 4);
        const int z = Engine::Random::Range(-3, 5);
        expected.emplace_back(x, y, z);
    }
    // The index starts again at 0 for the second kind. Counting on from 7 would give the last B
    // piece Range(3, 5) instead of Range(3, 4).
    for (int i = 0; i < 2; ++i) {
        const int y = Engine::Random::Range(3, 3 + i % 6);
        const int x = Engine::Random::Range(-4, 4);
        const int z = Engine::Random::Range(-3, 5);
        expected.emplace_back(x, y, z);
    }
    // The same seed again, so the level's draws repeat the sequence recorded above. One draw more,
    // or two swapped, would shift the positions that follow.
    Engine::Random::InitState(77);
    Load(level);
    ASSERT_EQ(game_->ViewsCount(), 9);
    for (int i = 0; i < 9; ++i) {
        const PieceView& view = *game_->Views()[static_cast<std::size_t>(i)];
        EXPECT_EQ(view.transform().position(), expected[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(view.GetTag(), i < 7 ? A : B);
        const Engine::Vector3 p = view.transform().position();
        EXPECT_GE(p.x, -4.0f);
        // The largest x is 3 and the largest z is 4, one below the bounds passed to Range.
        EXPECT_LE(p.x, 3.0f);
        EXPECT_GE(p.z, -3.0f);
        EXPECT_LE(p.z, 4.0f);
    }
    EXPECT_EQ(game_->Views()[0]->transform().position().y, 3.0f);
    EXPECT_EQ(game_->Views()[1]->transform().position().y, 3.0f);
    EXPECT_EQ(game_->Views()[6]->transform().position().y, 3.0f);
}

TEST_F(GameSystemTest, ABoosterSpawnsAtHeightTenWithoutAHeightDraw) {
    Engine::Random::InitState(5);
    // Two draws for the booster, x before z. A height draw in the spawn would take the first
    // number and change both.
    const int x = Engine::Random::Range(-4, 4);
    const int z = Engine::Random::Range(-3, 5);
    Engine::Random::InitState(5);
    auto models = std::make_shared<PieceModelCollection>(*models_);
    models->Pieces.Add(Tag::Bomb, PieceTemplates::BasicPiece);  // any template will do for the position
    GameSystem game(models, ThreeTierStreak(), clock_, nullptr);
    game.Init(nullptr, nullptr, &audio_, nullptr);
    game.LoadLevel(MakeLevel({{Tag::Bomb, 1}}, {}));
    EXPECT_EQ(game.Views()[0]->transform().position(), Engine::Vector3(x, 10, z));
    game.Teardown();
}

// Ids are not reused after a teardown: the first level takes first to first + 2, so the next one
// starts at first + 3. An id kept from an old level therefore cannot match a piece of the new one.
TEST_F(GameSystemTest, EveryPieceGetsAnActorIdOfItsOwnThatKeepsRisingAcrossLevels) {
    Load(MakeLevel({{A, 3}}, {}));
    const std::int32_t first = game_->Views()[0]->ActorId();
    EXPECT_EQ(game_->Views()[2]->ActorId(), first + 2);
    game_->Teardown();
    Load(MakeLevel({{A, 3}}, {}));
    EXPECT_EQ(game_->Views()[0]->ActorId(), first + 3);
}

TEST_F(GameSystemTest, TheWinComesInTheMiddleOfTheMatchThatMeetsTheLastGoal) {
    Load(MakeLevel({{A, 3}, {B, 3}}, {{A, 1}}));
    // Starting values that differ from the expected 3 and -1, so a handler that never ran fails
    // the checks below.
    int trayPiecesAtWin = -1;
    int tierAtWin = 99;
    // The handler reads the board and the tier while the event is being raised; after Frames
    // returns, the match is over and that state is gone.
    game_->OnGameEnd += Runtime::Event<EndGameCondition>::Handler([this, &trayPiecesAtWin, &tierAtWin](EndGameCondition) {
        trayPiecesAtWin = scene_.board->FullSlotCount();
        tierAtWin = game_->CurrentTier();
    });
    Collect(A);
    Collect(A);
    Collect(A);
    Frames(13);
    EXPECT_EQ(ends_, (std::vector<EndGameCondition>{EndGameCondition::Win}));
    // Raised by the first removal of the run: before the slots empty and the streak rises.
    EXPECT_EQ(trayPiecesAtWin, 3);
    EXPECT_EQ(tierAtWin, -1);
    EXPECT_EQ(game_->CurrentTier(), 0);
}

// With an empty goal list the win depends on the pieces left: three B pieces remain after the
// first match, so nothing is raised until the second match takes them.
TEST_F(GameSystemTest, WithoutGoalsTheLevelIsWonWhenTheLastBasicPieceLeavesPlay) {
    Load(MakeLevel({{A, 3}, {B, 3}}, {}));
    for (const Tag kind : {A, A, A}) {
        Collect(kind);
    }
    Frames(13);
    EXPECT_TRUE(ends_.empty());
    for (const Tag kind : {B, B, B}) {
        Collect(kind);
    }
    Frames(13);
    EXPECT_EQ(ends_, (std::vector<EndGameCondition>{EndGameCondition::Win}));
}

// A second removal of the same view, after the piece has been taken out of play, used to
// count its kind and check its goal again: the level could be won twice, or a goal lowered
// by a piece that was already counted.
TEST_F(GameSystemTest, AViewTakenOutOfPlayIsNeverCountedAgain) {
    Load(MakeLevel({{A, 3}, {B, 6}}, {{B, 2}}));
    BasicPieceView& piece = PilePiece(B);
    // The goal of 2 falls to 1 with the first call. If the second call counted as well, it would
    // reach 0 and raise a win, which the three checks below would show.
    game_->Remove(piece);
    game_->Remove(piece);
    EXPECT_EQ(game_->GetDestroyedCount(B), 1);
    EXPECT_EQ(game_->GetGoalKeeper().Goals()[0].Amount, 1);
    EXPECT_TRUE(ends_.empty());
}

TEST_F(GameSystemTest, TheLevelEndsOnceWhateverSignalsFollow) {
    Load(MakeLevel({{A, 3}, {B, 3}}, {{A, 1}}, 0.05f));
    game_->Remove(PilePiece(A));
    ASSERT_EQ(ends_, (std::vector<EndGameCondition>{EndGameCondition::Win}));
    game_->Remove(PilePiece(B));
    Frames(10);
    // No frame runs between these calls, so they take the same frame length off again and again
    // until the 0.05 s are gone. The timer may reach 0 after the win, but it must not add a loss.
    for (int i = 0; i < 10; ++i) {
        game_->UpdateTimer();
    }
    EXPECT_LE(game_->Timer(), 0.0f);
    EXPECT_EQ(ends_.size(), 1u);
    // A win stays a win.
    game_->ResumeAfterLoss();
    // The timer is still at or below 0 here, so this update would raise a loss if ResumeAfterLoss
    // had reopened the won level.
    game_->UpdateTimer();
    EXPECT_EQ(ends_.size(), 1u);
}

TEST_F(GameSystemTest, TheTimerLossIsRaisedOnceAndABoughtExtensionCanEndAgain) {
    Load(MakeLevel({{A, 3}}, {}, 0.05f));
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        game_->UpdateTimer();
    }
    EXPECT_EQ(ends_, (std::vector<EndGameCondition>{EndGameCondition::LoseOutOfTime}));
    // Resuming lets the level end again, and the added time gives the timer something to count.
    // The cap cuts the 60 s to 0.05 s, so the same six frames are enough for the second loss.
    game_->ResumeAfterLoss();
    game_->AddTime(60.0f);
    EXPECT_FLOAT_EQ(game_->Timer(), 0.05f);  // capped at the level's time
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        game_->UpdateTimer();
    }
    EXPECT_EQ(ends_.size(), 2u);
}

TEST_F(GameSystemTest, ADestroyedPieceReadsAsAbsentAtOnce) {
    Load(MakeLevel({{A, 3}}, {}));
    const Engine::Ref<PieceView> ref = game_->Views()[0];
    // The id is read before the destruction, because the handle gives no access to the piece
    // afterwards.
    const std::int32_t id = ref->ActorId();
    Engine::Destroy(ref->gameObject());
    EXPECT_FALSE(ref);
    PieceView* found = nullptr;
    // No frame has run since Destroy, so lookups and counts must skip the dead piece themselves
    // and not wait for a later clean-up: two of the three A pieces are counted.
    EXPECT_FALSE(game_->TryGetPieceViewById(id, found));
    EXPECT_EQ(game_->CountPieceViewsByTag(ToInt(A)), 2);
}

TEST_F(GameSystemTest, AFreezeHoldsTheTimerUntilItRunsOutThenItCountsDownInTheSameFrame) {
    Load(MakeLevel({{A, 3}}, {}, 10.0f));
    game_->FreezeTime(2.5f);
    EXPECT_TRUE(scene_.hud->iceOverlay->activeSelf());
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Freeze_Start)), 1);
    int frames = 0;
    // The frame limit keeps a freeze that never ends from hanging the test. Steps of 0.25 s add up
    // to 2.5 without rounding error, which makes the frame count exact.
    while (game_->IsTimeFrozen() && frames < 1000) {
        Frames(1, 0.25f);
        game_->UpdateTimer();
        ++frames;
        // Asked again after the update, because the update that ends the freeze already takes its
        // 0.25 s off the timer, leaving 9.75.
        if (game_->IsTimeFrozen()) {
            EXPECT_FLOAT_EQ(game_->Timer(), 10.0f);
        }
    }
    EXPECT_EQ(frames, 11);  // 10 steps of 0.25 s use the freeze up; the 11th ends it
    EXPECT_FLOAT_EQ(game_->Timer(), 9.75f);
    EXPECT_FALSE(scene_.hud->iceOverlay->activeSelf());
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Freeze_Stop)), 1);
}

TEST_F(GameSystemTest, LongStreaksReuseTheLastTierAndTheStreakRunsOut) {
    Load(MakeLevel({{A, 3}}, {}));
    // The tier starts at -1 for no streak, so six increments reach 5. The HUD counts from one and
    // shows x6.
    for (int i = 0; i < 6; ++i) {
        game_->IncrementStreakTier();
    }
    EXPECT_EQ(game_->CurrentTier(), 5);
    EXPECT_EQ(game_->MaxTier(), 5);
    EXPECT_FLOAT_EQ(game_->StreakTimer(), 3.0f);
    EXPECT_EQ(scene_.hud->streakTierText->text(), "x6");
    EXPECT_TRUE(scene_.hud->streakBar->activeSelf());
    // 31 steps of 0.1 s make 3.1 s, one step past the 3 s of the tier, so the result does not hang
    // on rounding at exactly 0. The highest tier reached outlives the lost streak.
    for (int i = 0; i < 31; ++i) {
        Frames(1, 0.1f);
        game_->UpdateTimer();
    }
    EXPECT_EQ(game_->CurrentTier(), -1);
    EXPECT_EQ(game_->MaxTier(), 5);
    EXPECT_FALSE(scene_.hud->streakBar->activeSelf());
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Streak_Lost)), 1);
}

TEST_F(GameSystemTest, APausedStreakTimerStandsStill) {
    Load(MakeLevel({{A, 3}}, {}));
    game_->IncrementStreakTier();
    game_->AddPauseStreakTimer(true);
    Frames(1, 0.25f);
    game_->UpdateTimer();
    EXPECT_FLOAT_EQ(game_->StreakTimer(), 5.0f);
    game_->AddPauseStreakTimer(false);
    // No new frame is needed: the update uses the 0.25 s of the frame above, which the pause kept
    // from being counted, and 5.0 becomes 4.75.
    game_->UpdateTimer();
    EXPECT_FLOAT_EQ(game_->StreakTimer(), 4.75f);
}

TEST_F(GameSystemTest, AStreakRewardIsSpawnedAtTheBoosterSpawnPointWithItsSound) {
    auto streak = std::make_shared<StreakConfig>();
    // A is the reward while the level holds just B pieces, so the A found at index 3, behind the
    // three level pieces, can only come from the streak. Its position is the configured point,
    // with no random draw.
    streak->streakTiers = {StreakTier{A, 5.0f, nullptr, "RewardPop"}};
    GameSystem game(models_, streak, clock_, nullptr);
    auto gameplay = std::make_shared<GameplayConfig>();
    gameplay->boosterSpawnPosition = Engine::Vector3(1.0f, 12.0f, 2.0f);
    game.Init(gameplay, scene_.hud.Get(), &audio_, nullptr);
    game.LoadLevel(MakeLevel({{B, 3}}, {}));
    game.IncrementStreakTier();
    ASSERT_EQ(game.ViewsCount(), 4);
    EXPECT_EQ(game.Views()[3]->GetTag(), A);
    EXPECT_EQ(game.Views()[3]->transform().position(), Engine::Vector3(1.0f, 12.0f, 2.0f));
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Ui_Show)), 1);
    EXPECT_TRUE(scene_.hud->streakRewardVfx->activeSelf());
    game.Teardown();
}

TEST_F(GameSystemTest, AVoiceOverWaitsForMoreThanItsCoolDown) {
    auto voice = std::make_shared<BoosterVoiceOverSoundCollection>();
    voice->Sounds.Add(Tag::Bomb, {true, std::string("VO_Bomb"), 3});
    game_->Init(nullptr, scene_.hud.Get(), &audio_, voice);
    clock_->seconds = 100;
    game_->TriggerVoiceOverSound(Tag::Bomb);
    // Exactly 3 s after the first sound is not yet enough for a cool-down of 3; at 104 the gap is
    // 4 and the sound plays again.
    clock_->seconds = 103;
    game_->TriggerVoiceOverSound(Tag::Bomb);
    EXPECT_EQ(audio_.Count("VO_Bomb"), 1);
    clock_->seconds = 104;
    game_->TriggerVoiceOverSound(Tag::Bomb);
    EXPECT_EQ(audio_.Count("VO_Bomb"), 2);
    game_->TriggerVoiceOverSound(Tag::Hunter);  // no entry: nothing
    EXPECT_EQ(audio_.triggered.size(), 2u);
}

TEST_F(GameSystemTest, TheHunterMarksOnlyWhatTheTrayDoesNotHoldYet) {
    Load(MakeLevel({{A, 6}}, {}));
    Collect(A);
    // Three pieces are asked for and the tray already holds one A, so two are marked, and neither
    // may be the one in the tray.
    game_->ActivateHunter(5.0f, 3);
    EXPECT_EQ(game_->HuntedIds().size(), 2u);
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Hunter_Mark)), 1);
    for (const std::int32_t id : game_->HuntedIds()) {
        PieceView* view = nullptr;
        ASSERT_TRUE(game_->TryGetPieceViewById(id, view));
        EXPECT_TRUE(view->outlineGO()->activeSelf());
        EXPECT_FALSE(scene_.board->HasId(id));
    }
    // The hunt runs out: the marks go.
    for (int i = 0; i < 52; ++i) {
        Frames(1, 0.1f);
        game_->UpdateTimer();
    }
    EXPECT_FALSE(game_->hunterActive);
    EXPECT_TRUE(game_->HuntedIds().empty());
}

class KillZoneTest : public TilesFixture {};

TEST_F(KillZoneTest, AFallenGoalPieceCountsTowardItsGoalAndCanWinTheLevel) {
    Load(MakeLevel({{A, 3}, {B, 3}}, {{A, 1}}));
    BasicPieceView& piece = PilePiece(A);
    const std::int32_t id = piece.ActorId();
    // Placed 6 units above the zone and sent down at 30 units a second, the piece enters it by
    // falling, in about 0.2 s, instead of starting inside.
    piece.transform().SetPosition(Engine::Vector3(0.0f, LevelSceneLayout::KillZoneY + 6.0f, 0.0f));
    piece.rigidbody()->SetVelocity(Engine::Vector3(0.0f, -30.0f, 0.0f));
    // The handle turns false when the piece is destroyed. The plain reference must not be used
    // after the frames below, which is why the id was copied first.
    const Engine::Ref<PieceView> ref = piece;
    Frames(40);
    if (ref) {
        ADD_FAILURE() << "still at " << ref->transform().position().y;
    }
    EXPECT_FALSE(ref);
    EXPECT_EQ(ends_, (std::vector<EndGameCondition>{EndGameCondition::Win}));
    EXPECT_EQ(scene_.hud->goals[0]->GoalNum, 0);
    EXPECT_EQ(game_->GetDestroyedCount(A), 1);
    EXPECT_TRUE(log_->Contains("Kill zone destroyed RedSphere " + std::to_string(id))) << ::testing::PrintToString(log_->lines);
}

TEST_F(KillZoneTest, ObjectsThatAreNoPiecesAreIgnored) {
    Load(MakeLevel({{A, 3}}, {}));
    Engine::GameObject& crate = Engine::GameObject::Create("Crate");
    crate.transform().SetPosition(Engine::Vector3(0.0f, LevelSceneLayout::KillZoneY, 0.0f));
    // The collider and the body let the physics world see the crate in the zone. It carries no
    // piece view, so it must survive and end nothing.
    crate.AddComponent<Engine::BoxCollider>();
    crate.AddComponent<Engine::Rigidbody>();
    Frames(5);
    EXPECT_TRUE(crate.IsAlive());
    EXPECT_TRUE(ends_.empty());
}

}  // namespace

namespace {

using namespace TilesTest;

class GameSystemLifecycleTest : public TilesFixture {};

TEST_F(GameSystemLifecycleTest, TeardownRemovesEveryPieceAndSubscriberAndReloadStartsTheLevelAgain) {
    Load(MakeLevel({{A, 3}, {B, 3}}, {{A, 3}}));
    Collect(A);
    // Handles to the old pieces are copied before the reload, since Views() lists the new ones
    // afterwards. Each must then read as destroyed.
    std::vector<Engine::Ref<PieceView>> pieces(game_->Views().begin(), game_->Views().end());
    game_->Reload();
    for (const Engine::Ref<PieceView>& piece : pieces) {
        EXPECT_FALSE(piece);
    }
    EXPECT_EQ(game_->ViewsCount(), 6);
    EXPECT_EQ(game_->GetGoalKeeper().Goals()[0].Amount, 3);
    EXPECT_EQ(game_->OnGameEnd.Count(), 0u);  // subscribers dropped with the teardown
    EXPECT_EQ(scene_.board->FullSlotCount(), 0);  // destroyed pieces leave their slots empty
}

}  // namespace
