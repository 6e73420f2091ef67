// The level controller's losses through the real game system: the end-of-game offer for a
// timer and a space loss, buying it (more time capped at the level's time, or the tray's
// pieces respawned above the play area), declining it, trying again with and without a
// life, and the settings popup during a level.
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Pemble/Tiles/UI/Popups/EgpPopup.hpp"
#include "Pemble/Tiles/UI/Popups/LosePopup.hpp"
#include "Pemble/Tiles/UI/Popups/NoMoreLivesPopup.hpp"
#include "Pemble/Tiles/UI/Popups/SettingsPopup.hpp"
#include "GameManagerTestSupport.hpp"

namespace {

using namespace TilesTest;
using Pemble::Clicker::SettingsPopup;
using Pemble::Shared::AppStateEvents;
using Pemble::Tiles::EgpPopup;
using Pemble::Tiles::LosePopup;
using Pemble::Tiles::NoMoreLivesPopup;
using ::testing::ElementsAre;

// Drives a started level to a loss, then checks what the popups, the pause, the coins, the lives
// and the tracked events do next. A test sets its coins first, starts the level and loses by time
// or by space; the offer has to be open before Buy or Decline presses its buttons. Buy leads back
// into play, while Decline leads to a lose popup, where one button retries and the other leaves
// for the meta screen. The recorded starts, end events and transitions build up over a whole test,
// so an expected count covers what happened since its beginning. The settings tests at the end
// pause a running level without any loss.
class GameManagerLossTest : public GameManagerFixture {
protected:
    // Seven kinds of three make 21 pieces, with the three A pieces as the single goal. One piece
    // of each kind can fill the seven tray slots without three alike among them, so the same level
    // serves both kinds of loss. Tests that lose on the timer pass a short time.
    static std::shared_ptr<LevelConfig> Level(const float time = 60.0f) {
        return MakeLevel({{A, 3}, {B, 3}, {C, 3}, {D, 3}, {E, 3}, {F, 3}, {G, 3}}, {{A, 3}}, time);
    }
    EgpPopup& Offer() { return *Popup<EgpPopup>(PopupId::EgpPopup); }
    // Returns with play resumed: the frames outlast the hide and both waits, so callers can check
    // the timer and the pause at once. The offer must be affordable and its save must succeed, or
    // the popup stays open. Tests that look at the moment of the grant press the button themselves
    // and step the frames.
    void Buy() {
        Press(*Offer().buyButton);
        Frames(90);  // the hide, 0.1 s, the grant, 1 s
    }
    void Decline() { Press(*Offer().button2); }
    LosePopup& LoseOf(const PopupId id) { return *Popup<LosePopup>(id); }
    // Asks the service after each use instead of counting, so it works from whatever the level
    // start left. It goes past the controller, so an open lose popup stays open and no round
    // starts.
    void SpendAllLives() {
        while (lives_->HasLife()) {
            lives_->UseLife(0, 0);
        }
    }
};

TEST_F(GameManagerLossTest, ATimerLossPausesTheLevelBehindTheOffer) {
    SetCoins(250);
    Start({Level(2.0f)});
    LoseByTime();
    EXPECT_TRUE(Shown(PopupId::EgpPopup));
    // The loss is not final while the offer is open. The state turns to Lose at the decline, which
    // is why a purchase can carry on with the same level.
    EXPECT_EQ(manager_->GetState(), GameManager::State::Playing);
    EXPECT_TRUE(Game().IsPaused());
    EXPECT_FALSE(manager_->GetInputHandler()->InputEnabled());
    EXPECT_FALSE(scene_.hud->mainCanvasGO->activeSelf());
    EXPECT_TRUE(Offer().outOfTimePanel->activeSelf());
    EXPECT_FALSE(Offer().outOfMovePanel->activeSelf());
    EXPECT_EQ(Offer().costTextBuy->text(), "100");
    EXPECT_TRUE(Offer().buyButton->gameObject().activeSelf());
    EXPECT_FALSE(Offer().cannotAffordButton->gameObject().activeSelf());
    EXPECT_TRUE(endEvents_.empty());  // nothing is tracked until the offer is declined
}

TEST_F(GameManagerLossTest, BuyingMoreTimeSpendsACoinPriceAndPlaysOnWithSixtySecondsAtMost) {
    SetCoins(250);
    Start({Level(2.0f)});
    LoseByTime();
    Buy();
    // The price is 100, so 250 coins leave 150.
    EXPECT_EQ(Coins(), 150);
    EXPECT_FALSE(Shown(PopupId::EgpPopup));
    EXPECT_EQ(manager_->EgpUsed(), 1);
    EXPECT_FALSE(Game().IsPaused());
    EXPECT_TRUE(manager_->GetInputHandler()->InputEnabled());
    // The HUD and the input, both off behind the offer, have to come back together with the timer.
    EXPECT_TRUE(scene_.hud->mainCanvasGO->activeSelf());
    // The level's time is 2 s: the 60 s bought are capped there.
    EXPECT_LE(Game().Timer(), 2.0f);
    EXPECT_GT(Game().Timer(), 0.0f);
    // The level goes on and can be lost again.
    LoseByTime();
    EXPECT_TRUE(Shown(PopupId::EgpPopup));
}

TEST_F(GameManagerLossTest, MoreTimeBoughtWithTwelveSecondsLeftGivesTheLevelsSixtyNotSeventyTwo) {
    SetCoins(100);
    Start({Level(60.0f)});
    Frames(192, 0.25f);  // 48 s played
    // 192 steps of 0.25 s take 48 s from 60 s and leave 12 s. Adding the 60 s bought without the
    // cap would give 72 s.
    ASSERT_NEAR(Game().Timer(), 12.0f, 0.05f);
    manager_->EndGame(EndGameCondition::LoseOutOfTime);  // the development key's loss
    Frames(3);
    Press(*Offer().buyButton);
    // Stops at the first frame that is no longer paused, before the timer has run down, so the
    // exact 60 s can be compared. The bound of 120 keeps a grant that never comes from hanging the
    // test, and the assertion after the loop reports it.
    for (int i = 0; i < 120 && Game().IsPaused(); ++i) {
        Frames(1);
    }
    ASSERT_FALSE(Game().IsPaused());
    EXPECT_FLOAT_EQ(Game().Timer(), 60.0f);
}

TEST_F(GameManagerLossTest, ASpaceLossBoughtOutRespawnsTheTraysPiecesAboveThePlayArea) {
    SetCoins(100);
    Start({Level()});
    LoseBySpace();
    ASSERT_TRUE(Shown(PopupId::EgpPopup));
    EXPECT_TRUE(Offer().outOfMovePanel->activeSelf());
    EXPECT_FALSE(Offer().outOfTimePanel->activeSelf());
    EXPECT_TRUE(Offer().buyButton->gameObject().activeSelf());  // exactly the price
    ASSERT_EQ(scene_.board->FullSlotCount(), 7);
    // The ids are taken before the purchase because the total alone proves nothing: 14 pieces in
    // the pile and 7 in the tray are 21 both before and after. An id missing from this list marks
    // a respawned piece.
    std::vector<std::int32_t> before;
    for (const auto& view : Game().Views()) {
        before.push_back(view->ActorId());
    }
    Press(*Offer().buyButton);
    // The coins go at the press itself, some frames before the tray is emptied.
    EXPECT_EQ(Coins(), 0);
    // The frame the grant clears the tray, the seven are new pieces above the board.
    for (int i = 0; i < 60 && scene_.board->FullSlotCount() > 0; ++i) {
        Frames(1);
    }
    EXPECT_EQ(scene_.board->FullSlotCount(), 0);
    EXPECT_EQ(Game().ViewsCount(), 21);
    int respawned = 0;
    for (const auto& view : Game().Views()) {
        if (std::find(before.begin(), before.end(), view->ActorId()) != before.end()) {
            continue;
        }
        ++respawned;
        // The position is read in the frame of the grant, before the new pieces have had time to
        // fall, so it shows where they were spawned.
        const Engine::Vector3 p = view->transform().position();
        EXPECT_GT(p.y, 2.5f);
        EXPECT_GE(p.x, -4.5f);
        EXPECT_LE(p.x, 3.5f);
    }
    EXPECT_EQ(respawned, 7);
    // The grant is followed by another second of pause, which these frames outlast.
    Frames(70);
    EXPECT_FALSE(Game().IsPaused());
    // Play goes on: the tray takes pieces again.
    Collect(A);
    Frames(30);
    EXPECT_EQ(scene_.board->FullSlotCount(), 1);
}

// A full disk, made by the file system itself: the inventory's temporary file is a
// folder, so its save fails. Nothing is spent, the popup says so and stays, and a second
// try once the disk has room buys the offer.
TEST_F(GameManagerLossTest, AnOfferWhoseSaveFailsSpendsNothingSaysSoAndCanBeTriedAgain) {
    SetCoins(250);
    Start({Level(2.0f)});
    LoseByTime();
    ASSERT_FALSE(Offer().saveFailedText->gameObject().activeSelf());
    const std::filesystem::path blocked = root_ / "pemble" / "tiles" / "_inventory.json.tmp";
    // The inner folder keeps the blocking folder from being empty, so a plain remove cannot clear
    // it out of the way of the save.
    std::filesystem::create_directories(blocked / "full");
    Press(*Offer().buyButton);
    EXPECT_TRUE(Shown(PopupId::EgpPopup));
    EXPECT_TRUE(Offer().saveFailedText->gameObject().activeSelf());
    EXPECT_EQ(Offer().saveFailedText->text(), EgpPopup::SaveFailedMessage);
    EXPECT_EQ(Coins(), 250);
    // A second storage over the same persister has to agree with the running inventory: the failed
    // purchase may change neither of them.
    EXPECT_EQ(Pemble::Shared::InventoryStorage<QuorrelItemType>(persister_)
                  .GetItem(QuorrelItemType::QuorrelCurrency)
                  ->Amount(),
              250);
    EXPECT_EQ(manager_->EgpUsed(), 0);
    EXPECT_TRUE(Game().IsPaused());
    EXPECT_TRUE(log_->ContainsPart("the purchase could not be saved"));

    // The blocking folder has a folder inside, so it takes remove_all to clear it.
    std::filesystem::remove_all(blocked);
    Buy();
    EXPECT_FALSE(Shown(PopupId::EgpPopup));
    EXPECT_EQ(Coins(), 150);
    EXPECT_EQ(manager_->EgpUsed(), 1);
    EXPECT_FALSE(Game().IsPaused());
}

TEST_F(GameManagerLossTest, AnOfferWhoseSaveFailedCanStillBeDeclined) {
    SetCoins(250);
    Start({Level(2.0f)});
    LoseByTime();
    // The block stays in place for the rest of the test, so declining has to work while the
    // inventory still cannot be saved.
    std::filesystem::create_directories(root_ / "pemble" / "tiles" / "_inventory.json.tmp" / "full");
    Press(*Offer().buyButton);
    Decline();
    EXPECT_TRUE(Shown(PopupId::LoseOutOfTimePopup));
    EXPECT_EQ(Coins(), 250);
}

TEST_F(GameManagerLossTest, NinetyNineCoinsCannotBuyUntilCoinsArriveWhileTheOfferIsOpen) {
    SetCoins(99);
    Start({Level()});
    LoseBySpace();
    EXPECT_FALSE(Offer().buyButton->gameObject().activeSelf());
    EXPECT_TRUE(Offer().cannotAffordButton->gameObject().activeSelf());
    EXPECT_EQ(Offer().costTextCannotAfford->text(), "100");
    // One coin lifts 99 to the price of 100. No frame runs between the update and the checks, so
    // the open offer has to swap its buttons from the inventory event itself.
    inventory_->ApplyDelta(Pemble::Shared::InventoryItem<QuorrelItemType>(QuorrelItemType::QuorrelCurrency, 1), nullptr);
    EXPECT_TRUE(Offer().buyButton->gameObject().activeSelf());
    EXPECT_FALSE(Offer().cannotAffordButton->gameObject().activeSelf());
}

TEST_F(GameManagerLossTest, WithoutACoinItemTheOfferCannotBeBought) {
    // No coins are set here, so the inventory has no currency item at all; the offer has to treat
    // that like too few coins.
    Start({Level()});
    LoseBySpace();
    EXPECT_FALSE(Offer().buyButton->gameObject().activeSelf());
    EXPECT_TRUE(Offer().cannotAffordButton->gameObject().activeSelf());
}

struct DeclineCase {
    bool bySpace;
    PopupId losePopup;
    std::int32_t reason;
    // Names the test case in the suite's output; the popup's own title is checked as "Level 1" in
    // both cases.
    const char* title;
};

class GameManagerDeclineTest : public GameManagerLossTest, public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(GameManagerDeclineTest, DecliningTheOfferOpensTheLosePopupOfTheCaseAndTracksTheLoss) {
    Start({Level(3.0f)});
    if (GetParam().bySpace) {
        LoseBySpace();
    } else {
        LoseByTime();
    }
    // Drops the sounds of the start and the loss, so the exact list below holds the decline's own.
    audio_->ids.clear();
    Decline();
    EXPECT_FALSE(Shown(PopupId::EgpPopup));
    // The hidden popup object can still be reached, so its subscription has to be ended explicitly
    // at the decline.
    EXPECT_FALSE(Offer().IsSubscribed());
    EXPECT_TRUE(Shown(GetParam().losePopup));
    EXPECT_EQ(LoseOf(GetParam().losePopup).title->text(), "Level 1");
    EXPECT_EQ(manager_->GetState(), GameManager::State::Lose);
    // The decline's click, the lose popup's sounds, then the offer's popup-out.
    EXPECT_THAT(audio_->ids, ElementsAre(3, 4, 1, 50, 5));
    ASSERT_EQ(endEvents_.size(), 1u);
    EXPECT_EQ(endEvents_[0].gameEndReason, GetParam().reason);
    // Leaving goes to the meta screen; the life stays used.
    Press(*LoseOf(GetParam().losePopup).button1);
    EXPECT_FALSE(Shown(GetParam().losePopup));
    EXPECT_THAT(stateMachine_->transitions, ElementsAre(AppStateEvents::Meta));
    EXPECT_EQ(Lives(), 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameManagerDeclineTest,
                         ::testing::Values(DeclineCase{false, PopupId::LoseOutOfTimePopup, 4, "time"},
                                           DeclineCase{true, PopupId::LoseOutOfSpacePopup, 6, "space"}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(GameManagerLossTest, TheLossEndEventCountsThePiecesLeftInThePileAndTheTray) {
    Start({Level()});
    LoseBySpace();
    Decline();
    ASSERT_EQ(endEvents_.size(), 1u);
    // Seven of the 21 pieces sit in the tray, which leaves 14 in the pile. The one goal is still
    // open, so it counts as one goal left.
    EXPECT_THAT(*endEvents_[0].extraInfo,
                ::testing::HasSubstr(R"("piecesLeftOnBoard":14,"piecesLeftOnQueue":7,"totalGoalsLeft":1,)"));
    EXPECT_THAT(*endEvents_[0].extraInfo, ::testing::HasSubstr(R"("rewardCoins":0,"endCoins":0,)"));
}

TEST_F(GameManagerLossTest, TryingAgainWithALifeRestartsTheSameLevelWithANewRoundAndALifeUsed) {
    // 300 coins pay for both purchases of 100, one before the retry and one after it.
    SetCoins(300);
    Start({Level(3.0f)});
    LoseByTime();
    Buy();
    clock_->seconds += 5;  // a new round id
    LoseByTime();
    Decline();
    // Starting took one of five lives and the purchase took none; the retry below takes the next.
    ASSERT_EQ(Lives(), 4);
    Press(*LoseOf(PopupId::LoseOutOfTimePopup).button2);
    EXPECT_FALSE(Shown(PopupId::LoseOutOfTimePopup));
    EXPECT_EQ(Lives(), 3);
    EXPECT_EQ(starts_.size(), 2u);
    EXPECT_NE(starts_[1].gameRoundId, starts_[0].gameRoundId);
    EXPECT_EQ(manager_->GetState(), GameManager::State::Playing);
    EXPECT_EQ(Game().ViewsCount(), 21);
    EXPECT_EQ(scene_.board->FullSlotCount(), 0);
    EXPECT_FALSE(Game().IsPaused());
    EXPECT_TRUE(manager_->GetInputHandler()->InputEnabled());
    // Offers bought count across retries within one entry into the game state.
    LoseByTime();
    Buy();
    LoseByTime();
    Decline();
    // Four losses give two events, because the two that were bought out are not tracked. Two
    // purchases at 100 make the 200 coins used.
    ASSERT_EQ(endEvents_.size(), 2u);
    EXPECT_THAT(*endEvents_[1].extraInfo, ::testing::HasSubstr(R"("egpUsed":2,"coinsUsed":200,)"));
}

TEST_F(GameManagerLossTest, TryingAgainWithoutALifeOpensTheNoMoreLivesPopupAndALifeBringsTheLosePopupBack) {
    Start({Level(3.0f)});
    LoseByTime();
    Decline();
    // The lives run out while the lose popup is already open, so the retry button has to check
    // them when it is pressed.
    SpendAllLives();
    Press(*LoseOf(PopupId::LoseOutOfTimePopup).button2);
    EXPECT_TRUE(Shown(PopupId::NoMoreLivesPopup));
    EXPECT_EQ(starts_.size(), 1u);
    // A life arrives while the popup is open: it closes and the lose popup comes back.
    lives_->RegenLife(0, 0, true, std::nullopt, false);
    Frames(5);
    EXPECT_FALSE(Shown(PopupId::NoMoreLivesPopup));
    EXPECT_TRUE(Shown(PopupId::LoseOutOfTimePopup));
    EXPECT_FALSE(Popup<NoMoreLivesPopup>(PopupId::NoMoreLivesPopup)->IsSubscribed());
    Press(*LoseOf(PopupId::LoseOutOfTimePopup).button2);
    EXPECT_EQ(starts_.size(), 2u);
    EXPECT_EQ(Lives(), 0);
}

TEST_F(GameManagerLossTest, ClosingTheNoMoreLivesPopupStillWithoutLivesLeavesForTheMetaScreen) {
    Start({Level(3.0f)});
    LoseByTime();
    Decline();
    SpendAllLives();
    Press(*LoseOf(PopupId::LoseOutOfTimePopup).button2);
    ASSERT_TRUE(Shown(PopupId::NoMoreLivesPopup));
    // With no life gained in the meantime, closing does not bring the lose popup back, unlike in
    // the test above.
    Press(*Popup<NoMoreLivesPopup>(PopupId::NoMoreLivesPopup)->closeButton);
    EXPECT_FALSE(Shown(PopupId::NoMoreLivesPopup));
    EXPECT_THAT(stateMachine_->transitions, ElementsAre(AppStateEvents::Meta));
    EXPECT_EQ(starts_.size(), 1u);
}

// The offer is set up at every loss; a purchase keeps its subscription. A second set-up
// used to subscribe again, so after leaving one handler was still there.
TEST_F(GameManagerLossTest, AfterASecondLossAndLeavingNoInventoryUpdateReachesTheOffer) {
    SetCoins(250);
    Start({Level(3.0f)});
    LoseByTime();
    Buy();
    LoseByTime();
    ASSERT_TRUE(Offer().buyButton->gameObject().activeSelf());  // 150 coins
    Decline();
    EXPECT_FALSE(Offer().IsSubscribed());
    // Ten coins are below the price, so a handler still subscribed would swap the buttons. Their
    // staying as they were shows that the update did not arrive.
    SetCoins(10);
    EXPECT_TRUE(Offer().buyButton->gameObject().activeSelf());
    EXPECT_FALSE(Offer().cannotAffordButton->gameObject().activeSelf());
}

TEST_F(GameManagerLossTest, TheSettingsPausePlayAndCloseResumesIt) {
    Start({Level()});
    manager_->OnSettingsClicked();
    Frames(3);
    auto& settings = *Popup<SettingsPopup>(PopupId::SettingsPopup);
    EXPECT_TRUE(Shown(PopupId::SettingsPopup));
    EXPECT_TRUE(settings.goGameSetting->activeSelf());
    EXPECT_FALSE(settings.goMetaSetting->activeSelf());
    EXPECT_EQ(settings.txtCoreUserIdGame->text(), "User ID: 4242");
    EXPECT_TRUE(Game().IsPaused());
    // Comparing the timer across ten frames proves that time really stands still, beyond the
    // paused flag.
    const float timer = Game().Timer();
    Frames(10);
    EXPECT_FLOAT_EQ(Game().Timer(), timer);
    Press(*settings.closeButton);
    EXPECT_FALSE(Shown(PopupId::SettingsPopup));
    EXPECT_FALSE(Game().IsPaused());
    EXPECT_TRUE(manager_->GetInputHandler()->InputEnabled());
    EXPECT_TRUE(scene_.hud->mainCanvasGO->activeSelf());
}

TEST_F(GameManagerLossTest, QuittingFromTheSettingsTracksReasonOneWithThePiecesLeft) {
    Start({Level()});
    Collect(B);
    Collect(C);
    // Gives the two pieces time to reach the tray, so they count as 2 in the queue and 19 on the
    // board.
    Frames(30);
    manager_->OnSettingsClicked();
    Frames(3);
    auto& settings = *Popup<SettingsPopup>(PopupId::SettingsPopup);
    Press(*settings.quitButton);
    EXPECT_TRUE(settings.goConfirmQuit->activeSelf());
    EXPECT_FALSE(settings.goGameSetting->activeSelf());
    // The first press just asks for confirmation; the loss is tracked when the quit is confirmed.
    EXPECT_TRUE(endEvents_.empty());
    // Close on the confirmation cancels the quit and restores the normal close.
    Press(*settings.closeButton);
    EXPECT_TRUE(Shown(PopupId::SettingsPopup));
    EXPECT_TRUE(settings.goGameSetting->activeSelf());
    EXPECT_FALSE(settings.goConfirmQuit->activeSelf());
    Press(*settings.quitButton);
    Press(*settings.quitButtonConfirm);
    ASSERT_EQ(endEvents_.size(), 1u);
    EXPECT_EQ(endEvents_[0].gameEndReason, 1);
    EXPECT_THAT(*endEvents_[0].extraInfo, ::testing::HasSubstr(R"("piecesLeftOnBoard":19,"piecesLeftOnQueue":2,)"));
    EXPECT_FALSE(Shown(PopupId::SettingsPopup));
    EXPECT_THAT(stateMachine_->transitions, ElementsAre(AppStateEvents::Meta));
    // Quitting does not give back the life used at the start.
    EXPECT_EQ(Lives(), 4);
}

TEST_F(GameManagerLossTest, TheSupportButtonOpensTheMailLinkWithTheEncodedUserId) {
    std::vector<std::string> opened;
    // The opener replaces the real one for the whole application and holds a reference to the
    // local list.
    Engine::Application::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Start({Level()});
    manager_->OnSettingsClicked();
    Frames(3);
    Press(*Popup<SettingsPopup>(PopupId::SettingsPopup)->supportButtonGame);
    // The subject decodes to "Tiles CoreUserId =4242": %20 is a space and %3D the equals sign,
    // which would otherwise read as part of the query.
    EXPECT_THAT(opened, ElementsAre("mailto:support@example.com?subject=Tiles%20CoreUserId%20%3D4242"));
    // Has to run before the list goes out of scope, or a later link would write through a dangling
    // reference. The check above is an EXPECT, so this line is reached even when it fails.
    Engine::Application::SetUrlOpener(nullptr);
}

}  // namespace
