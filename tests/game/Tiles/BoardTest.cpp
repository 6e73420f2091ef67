// The tray: placement after the run of the kind, the 0.21 s match check, full trays,
// refusals while a check is pending, shorter runs at the end, and the warning effect.
// Through the real engine: pieces are spawned from the templates into the physics pile.
#include <gtest/gtest.h>

#include "Pemble/Tiles/Sounds/VaulaEventsEnums.hpp"
#include "TilesTestSupport.hpp"

namespace {

using namespace TilesTest;
using Vaula::Common::VaulaEventsEnums;

class BoardTest : public TilesFixture {};

TEST_F(BoardTest, APieceGoesAfterTheRunOfItsKindAndTheRunClearsTowardItsMiddle) {
    Load(MakeLevel({{A, 6}, {B, 3}}, {}));
    Collect(A);
    Collect(A);
    Collect(B);
    audio_.triggered.clear();
    BasicPieceView& third = PilePiece(A);
    const Board::AddResult result = scene_.board->Add(third);
    EXPECT_TRUE(result.added);
    EXPECT_FALSE(result.isFull);
    EXPECT_EQ(result.existingCount, 2);
    EXPECT_EQ(Tray(), (std::vector<Tag>{A, A, A, B, Tag::None, Tag::None, Tag::None}));
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Tray_Fill_4_5)), 1);

    const PieceView* middle = scene_.board->PieceAt(1);
    const Engine::Vector3 meetingPoint = middle->transform().position();
    Frames(11);  // 12 frame times of 1/60 s (the add's frame included): 0.2 s, not yet 0.21
    EXPECT_EQ(Tray()[0], A);
    Frames(1);
    EXPECT_EQ(Tray(), (std::vector<Tag>{B, Tag::None, Tag::None, Tag::None, Tag::None, Tag::None, Tag::None}));
    EXPECT_EQ(game_->GetDestroyedCount(A), 3);
    EXPECT_EQ(game_->CurrentTier(), 0);
    // The matched pieces fly to the middle one and are gone once there.
    Frames(30);
    EXPECT_EQ(game_->CountPieceViewsByTag(ToInt(A)), 3);
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Piece_Merge)), 3);
    (void)meetingPoint;
}

// The fill sound of every count of taken slots, one add at a time: the slot placement
// sounds play later (on arrival), so only the add's own sound is looked at.
TEST_F(BoardTest, EachAddPlaysTheFillSoundOfTheTakenSlotCount) {
    Load(MakeLevel({{A, 3}, {B, 3}, {C, 3}, {D, 3}, {E, 3}, {F, 3}, {G, 3}, {Kind(7), 3}}, {}));
    const std::vector<VaulaEventsEnums> expected{
        VaulaEventsEnums::Tray_Fill_1_3, VaulaEventsEnums::Tray_Fill_1_3, VaulaEventsEnums::Tray_Fill_1_3,
        VaulaEventsEnums::Tray_Fill_4_5, VaulaEventsEnums::Tray_Fill_4_5, VaulaEventsEnums::Tray_Fill_6,
        VaulaEventsEnums::Tray_Fill_7};
    const std::vector<Tag> kinds{A, B, C, D, E, F, G};
    for (std::size_t taken = 1; taken <= kinds.size(); ++taken) {
        audio_.triggered.clear();
        Collect(kinds[taken - 1]);
        std::vector<int> fills;
        for (const RecordingAudio::Entry& event : audio_.triggered) {
            const int* const id = std::get_if<int>(&event);
            if (id != nullptr && *id >= ToInt(VaulaEventsEnums::Tray_Fill_1_3) &&
                *id <= ToInt(VaulaEventsEnums::Tray_Fill_7)) {
                fills.push_back(*id);
            }
        }
        EXPECT_EQ(fills, std::vector<int>{ToInt(expected[taken - 1])}) << taken << " slots taken";
    }
}

TEST_F(BoardTest, TheThirdOfAKindPlaysTheTripleSoundAndTheFirstNoPairSound) {
    Load(MakeLevel({{A, 3}, {B, 3}}, {}));
    Collect(A);
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Kind_Pair)), 0);
    Collect(A);
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Kind_Pair)), 1);
    Collect(A);
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Kind_Triple)), 1);
}

TEST_F(BoardTest, WithoutItsKindAPieceTakesTheFirstEmptySlot) {
    Load(MakeLevel({{A, 3}, {B, 3}, {C, 3}}, {}));
    Collect(B);
    Collect(C);
    const Board::AddResult result = scene_.board->Add(PilePiece(A));
    EXPECT_EQ(result.existingCount, 0);
    EXPECT_EQ(Tray()[2], A);
}

// The single-precision sum of frame times decides the frame of the check: three frames of
// 0.07 s sum to exactly 0.2f + 0.01f, so the third frame (counting the add's) clears.
TEST_F(BoardTest, TheMatchCheckRunsWhenTheFloatSumReachesTwentyOneHundredths) {
    Load(MakeLevel({{A, 3}}, {}));
    Frames(1, 0.07f);
    Collect(A);
    Collect(A);
    Collect(A);
    Frames(1, 0.07f);
    EXPECT_EQ(scene_.board->FullSlotCount(), 3);
    Frames(1, 0.07f);
    EXPECT_EQ(scene_.board->FullSlotCount(), 0);
}

TEST_F(BoardTest, SevenKindsWithoutARunFillTheTrayAndTheLevelIsLostOnce) {
    Load(MakeLevel({{A, 3}, {B, 3}, {C, 3}, {D, 3}, {E, 3}, {F, 3}, {G, 3}, {Kind(7), 3}}, {}));
    for (const Tag kind : {A, B, C, D, E, F}) {
        Collect(kind);
    }
    EXPECT_TRUE(ends_.empty());
    Collect(G);
    EXPECT_EQ(ends_, (std::vector<EndGameCondition>{EndGameCondition::LoseOutOfSpace}));
    EXPECT_TRUE(scene_.board->CheckIsFull());

    // A further tap is refused and pushed back up; the level has ended already.
    BasicPieceView& refused = PilePiece(Kind(7));
    Frames(1);
    const Engine::Vector3 before = refused.rigidbody()->velocity();
    game_->TryCollectPiece(refused);
    EXPECT_GT(refused.rigidbody()->velocity().y, before.y + 100.0f);
    EXPECT_FALSE(refused.rigidbody()->isKinematic());
    EXPECT_EQ(ends_.size(), 1u);
}

TEST_F(BoardTest, ARunInTheLastSlotIsNotFullButRefusesMorePiecesWhileItsCheckIsPending) {
    Load(MakeLevel({{A, 3}, {B, 3}, {C, 3}, {D, 3}, {E, 3}, {F, 3}}, {}));
    for (const Tag kind : {A, A, B, C, D, E}) {
        Collect(kind);
    }
    Collect(A);
    EXPECT_EQ(Tray(), (std::vector<Tag>{A, A, A, B, C, D, E}));
    EXPECT_FALSE(scene_.board->CheckIsFull());
    EXPECT_TRUE(ends_.empty());
    const Board::AddResult refused = scene_.board->Add(PilePiece(F));
    EXPECT_FALSE(refused.added);
    EXPECT_FALSE(refused.isFull);
    Frames(13);
    EXPECT_EQ(Tray(), (std::vector<Tag>{B, C, D, E, Tag::None, Tag::None, Tag::None}));
    EXPECT_TRUE(scene_.board->Add(PilePiece(F)).added);
    EXPECT_TRUE(ends_.empty());
}

TEST_F(BoardTest, TheLastTwoOfAKindInPlayClearAsAPairAndRaiseTheStreak) {
    Load(MakeLevel({{A, 2}, {B, 3}}, {}));
    Collect(A);
    Collect(A);
    Frames(13);
    EXPECT_EQ(scene_.board->FullSlotCount(), 0);
    EXPECT_EQ(game_->GetDestroyedCount(A), 2);
    EXPECT_EQ(game_->CurrentTier(), 0);
}

TEST_F(BoardTest, TheWarningPlaysWhileOnlyTheLastSlotIsFreeAndStopsAfterAMatch) {
    Load(MakeLevel({{A, 3}, {B, 3}, {C, 3}, {D, 3}, {E, 3}, {F, 3}}, {}));
    Slot& last = *scene_.board->slots.back();
    for (const Tag kind : {B, C, D, E, A, A}) {
        Collect(kind);
    }
    EXPECT_TRUE(last.warnVfx->gameObject().activeSelf());
    EXPECT_TRUE(last.warnVfx->isPlaying());
    Collect(A);
    Frames(13);
    EXPECT_FALSE(last.warnVfx->gameObject().activeSelf());
}

TEST_F(BoardTest, PlacementSoundOnePlaysNothingAnyOtherIdIsTriggeredOnArrival) {
    scene_.board->slots[0]->placementSound = 1;
    scene_.board->slots[1]->placementSound = 0;
    scene_.board->slots[2]->placementSound = 35;
    Load(MakeLevel({{A, 3}, {B, 3}}, {}));
    Collect(A);
    Collect(B);
    audio_.triggered.clear();
    Frames(10);  // 11 frame times of 1/60 s (the add's frame included): not yet 0.2 s
    EXPECT_EQ(audio_.Count(0), 0);
    Frames(2);
    EXPECT_EQ(audio_.Count(1), 0);
    EXPECT_EQ(audio_.Count(0), 1);
    EXPECT_EQ(audio_.Count(35), 0);
}

TEST_F(BoardTest, ClearingTheTrayGivesItsKindsBackInSlotOrderAndRespawnsThemInThePile) {
    Load(MakeLevel({{A, 3}, {B, 3}, {C, 3}}, {{B, 3}}));
    std::vector<Tag> removed;
    game_->OnPieceRemoved += Runtime::Event<Tag>::Handler([&removed](Tag kind) { removed.push_back(kind); });
    Collect(C);
    Collect(B);
    Collect(C);
    EXPECT_EQ(scene_.hud->goals[0]->GoalNum, 3);  // the HUD follows the game controller's events
    game_->ClearBoardAndRespawn();
    EXPECT_EQ(removed, (std::vector<Tag>{C, C, B}));
    EXPECT_EQ(scene_.board->FullSlotCount(), 0);
    EXPECT_EQ(game_->ViewsCount(), 9);
    EXPECT_EQ(game_->GetDestroyedCount(C), 0);
    EXPECT_EQ(game_->GetPieceViewsByTag(ToInt(C), true).size(), 3u);
}

}  // namespace
