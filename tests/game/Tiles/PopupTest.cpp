// The game's popups on their own, made from their templates by the real popup manager:
// the offer's order of spending, hiding and granting, the meta settings, the no-more-lives
// popup closing itself when a life arrives, the pre-level number, the popups' sounds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Pemble/Tiles/UI/Popups/EgpPopup.hpp"
#include "Pemble/Tiles/UI/Popups/NoMoreLivesPopup.hpp"
#include "Pemble/Tiles/UI/Popups/PreLevelPopup.hpp"
#include "Pemble/Tiles/UI/Popups/SettingsPopup.hpp"
#include "Pemble/Tiles/UI/Popups/WinPopup.hpp"
#include "GameManagerTestSupport.hpp"

namespace {

using namespace TilesTest;
using Pemble::Clicker::SettingsPopup;
using Pemble::Tiles::EgpPopup;
using Pemble::Tiles::NoMoreLivesPopup;
using Pemble::Tiles::PreLevelPopup;
using ::testing::ElementsAre;

class PopupTest : public GameManagerFixture {
protected:
    void ShowPopup(const PopupId id, std::any args) {
        // Nothing waits for the show to finish, so the frames after it give the popup time to come
        // up before a test looks for it.
        Runtime::FireAndForget(popupManager_->ShowAsync(id, false, true, std::move(args)));
        Frames(3);
    }
    // What happened, in order: "hidden" is the offer's hide completing.
    std::vector<std::string> journal_;
};

TEST_F(PopupTest, BuyingSpendsThePriceThenGrantsOnlyOnceThePopupHasHidden) {
    SetCoins(250);
    EgpPopup::Args args;
    args.buyEgp = [this](const std::int64_t price) {
        // Whether the popup is shown is noted inside the callback, at the moment of granting;
        // checking after Press could not tell the order.
        journal_.push_back("buy " + std::to_string(price) + (Shown(PopupId::EgpPopup) ? " shown" : " hidden"));
    };
    args.leave = [this]() { journal_.push_back("leave"); };
    args.loseCondition = EndGameCondition::LoseOutOfSpace;
    ShowPopup(PopupId::EgpPopup, std::any(args));
    auto& offer = *Popup<EgpPopup>(PopupId::EgpPopup);
    // The sounds of opening are dropped, so the list below holds only what the purchase caused.
    audio_->ids.clear();
    Press(*offer.buyButton);
    EXPECT_EQ(Coins(), 150);
    // One entry proves three things: the price was 100 (250 - 100 leaves 150), the popup was gone
    // before the grant, and the leave action did not run.
    EXPECT_THAT(journal_, ElementsAre("buy 100 hidden"));
    EXPECT_THAT(audio_->ids, ElementsAre(3, 5));
    // The purchase keeps listening: the popup comes back at the next loss.
    EXPECT_TRUE(offer.IsSubscribed());
}

TEST_F(PopupTest, LeavingCallsTheLeaveActionBeforeThePopupStartsHiding) {
    SetCoins(250);
    EgpPopup::Args args;
    args.buyEgp = [this](std::int64_t) { journal_.push_back("buy"); };
    // Leaving is the reverse of buying: its callback must find the popup still shown. The
    // unchanged 250 coins show that it costs nothing.
    args.leave = [this]() { journal_.push_back(Shown(PopupId::EgpPopup) ? "leave while shown" : "leave hidden"); };
    ShowPopup(PopupId::EgpPopup, std::any(args));
    Press(*Popup<EgpPopup>(PopupId::EgpPopup)->button2);
    EXPECT_THAT(journal_, ElementsAre("leave while shown"));
    EXPECT_FALSE(Shown(PopupId::EgpPopup));
    EXPECT_EQ(Coins(), 250);
}

// A second set-up (the next loss of a level whose offer was bought) used to add a second
// subscription; leaving removed one, and the other kept redrawing the hidden popup.
TEST_F(PopupTest, ASecondSetUpListensOnceAndLeavingEndsIt) {
    SetCoins(250);
    EgpPopup::Args args;
    args.loseCondition = EndGameCondition::LoseOutOfTime;
    ShowPopup(PopupId::EgpPopup, std::any(args));
    auto& offer = *Popup<EgpPopup>(PopupId::EgpPopup);
    // The purchase hides the popup but leaves it listening, so the next ShowPopup sets up an offer
    // that is already subscribed.
    Press(*offer.buyButton);
    ASSERT_FALSE(Shown(PopupId::EgpPopup));
    ShowPopup(PopupId::EgpPopup, std::any(args));
    Press(*offer.button2);
    ASSERT_FALSE(Shown(PopupId::EgpPopup));
    // Ten coins are below the price of 100, so a subscription left behind would switch the hidden
    // popup to its cannot-afford button. The buttons staying as they were shows that none is left.
    SetCoins(10);
    EXPECT_TRUE(offer.buyButton->gameObject().activeSelf());
    EXPECT_FALSE(offer.cannotAffordButton->gameObject().activeSelf());
}

TEST_F(PopupTest, AnArgumentRecordOfAnotherTypeIsRefused) {
    ShowPopup(PopupId::EgpPopup, std::any(EgpPopup::Args{}));
    auto& offer = *Popup<EgpPopup>(PopupId::EgpPopup);
    // The popup is first shown with proper arguments so that there is an instance to call. An int
    // in the std::any must surface as the runtime's own cast exception.
    EXPECT_THROW(offer.Setup(std::any(42)), Runtime::InvalidCastException);
}

TEST_F(PopupTest, TheMetaSettingsHaveNoQuitAndShowOnlyTheMetaPanel) {
    int closes = 0;
    int supports = 0;
    int quits = 0;
    SettingsPopup::Args args;
    args.Source = SettingsPopup::SettingSource::Meta;
    args.OnClose = [&closes]() { ++closes; };
    args.OnSupport = [&supports]() { ++supports; };
    // Both quit callbacks are supplied and share one counter, so the missing listeners below come
    // from the Meta source and not from empty callbacks.
    args.OnQuitConfirm = [&quits]() { ++quits; };
    args.OnQuit = [&quits]() { ++quits; };
    ShowPopup(PopupId::SettingsPopup, std::any(args));
    auto& settings = *Popup<SettingsPopup>(PopupId::SettingsPopup);
    EXPECT_TRUE(settings.goMetaSetting->activeSelf());
    EXPECT_FALSE(settings.goGameSetting->activeSelf());
    EXPECT_FALSE(settings.goConfirmQuit->activeSelf());
    EXPECT_EQ(settings.txtCoreUserIdMeta->text(), "User ID: 4242");
    EXPECT_EQ(settings.quitButton->onClick.GetListenerCount(), 0);
    EXPECT_EQ(settings.quitButtonConfirm->onClick.GetListenerCount(), 0);
    Press(*settings.supportButtonMeta);
    EXPECT_EQ(supports, 1);
    Press(*settings.closeButton);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(quits, 0);
}

TEST_F(PopupTest, TheVolumeSlidersWriteTheMixerChannels) {
    // The channels start at opposite ends and are then swapped, which checks both directions: a
    // level of 0 matches slider value 4, and -120 matches slider value 0.
    audio_->mixer["SoundVolume"] = 0.0f;
    audio_->mixer["MusicVolume"] = -120.0f;
    SettingsPopup::Args args;
    args.Source = SettingsPopup::SettingSource::Game;
    ShowPopup(PopupId::SettingsPopup, std::any(args));
    auto& settings = *Popup<SettingsPopup>(PopupId::SettingsPopup);
    EXPECT_FLOAT_EQ(settings.soundVolumeGame->slider->value(), 4.0f);
    EXPECT_FLOAT_EQ(settings.musicVolumeGame->slider->value(), 0.0f);
    settings.soundVolumeGame->slider->SetValue(0.0f);
    settings.musicVolumeGame->slider->SetValue(4.0f);
    EXPECT_FLOAT_EQ(audio_->mixer.at("SoundVolume"), -120.0f);
    EXPECT_FLOAT_EQ(audio_->mixer.at("MusicVolume"), 0.0f);
}

TEST_F(PopupTest, TheNoMoreLivesPopupFromTheMetaScreenClosesWhenALifeArrives) {
    // The popup must open with no life left, since the arrival of one is what closes it.
    while (lives_->HasLife()) {
        lives_->UseLife(0, 0);
    }
    int closes = 0;
    audio_->ids.clear();
    // The popup does not hide itself: it calls this callback, which counts the call and asks the
    // manager to hide it. That makes closes the number of times the popup reacted.
    ShowPopup(PopupId::NoMoreLivesPopup, std::any(NoMoreLivesPopup::Args([this, &closes]() {
                  ++closes;
                  Runtime::FireAndForget(popupManager_->HideAsync(PopupId::NoMoreLivesPopup, true));
              })));
    auto& popup = *Popup<NoMoreLivesPopup>(PopupId::NoMoreLivesPopup);
    EXPECT_TRUE(popup.IsSubscribed());
    EXPECT_THAT(audio_->ids, ElementsAre(4));
    // A lives change that still leaves none does nothing.
    bus_->Trigger(Pemble::Shared::RUVO::Events::LivesUpdatedEvent(0, 0, 0, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(closes, 0);
    lives_->RegenLife(0, 0, true, std::nullopt, false);
    // The hide is started without waiting, so frames must run before the popup is gone and its
    // subscription ended.
    Frames(3);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Shown(PopupId::NoMoreLivesPopup));
    EXPECT_FALSE(popup.IsSubscribed());
    EXPECT_THAT(audio_->ids, ElementsAre(4, 5));
    // Another life after closing must not reach the callback, so the count stays at one.
    lives_->RegenLife(0, 0, true, std::nullopt, false);
    EXPECT_EQ(closes, 1);
}

TEST_F(PopupTest, ThePreLevelPopupNumbersTheLevelWithinTheConfiguredOnes) {
    // Three levels are set up so that a progression beyond the last one can be tried.
    levels_->levelConfigs = {MakeLevel({{A, 3}}, {}), MakeLevel({{A, 3}}, {}), MakeLevel({{A, 3}}, {})};
    container_->Bind<LevelManager>().FromHandle(levels_);
    struct Case {
        int current;
        const char* text;
    };
    // The current level counts from zero and the text from one, capped at the number of levels: 0
    // gives 1, 2 gives 3, and 7 also gives 3.
    for (const Case c : {Case{0, "Level 1"}, Case{2, "Level 3"}, Case{7, "Level 3"}}) {
        progression_->SetCurrentLevel(c.current);
        int plays = 0;
        ShowPopup(PopupId::PreLevelPopup, std::any(PreLevelPopup::Args{[&plays]() { ++plays; }, {}}));
        auto& popup = *Popup<PreLevelPopup>(PopupId::PreLevelPopup);
        EXPECT_EQ(popup.levelText->text(), c.text) << c.current;
        Press(*popup.playButton);
        // The counter is new in each pass, so exactly one call shows that the set-up added a
        // single listener.
        EXPECT_EQ(plays, 1);
        Runtime::FireAndForget(popupManager_->HideAsync(PopupId::PreLevelPopup, false));
        Frames(2);
        // Hiding must drop the listener. The callback holds a reference to this pass's counter,
        // which is gone by the next pass.
        EXPECT_EQ(popup.playButton->onClick.GetListenerCount(), 0);
    }
}

}  // namespace
