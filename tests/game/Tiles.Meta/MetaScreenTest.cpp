// The meta screen made from its template by the real screen manager: the level it shows
// and the stage background, play with and without a life, the screens and popups its
// buttons open, and the support mail from the meta settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MetaTestSupport.hpp"
#include "Pemble/Tiles/LevelProgression/LevelProgressionDebug.hpp"
#include "Pemble/Tiles/UI/Meta/MetaScreen.hpp"
#include "Pemble/Tiles/UI/Meta/ShopScreen.hpp"
#include "Pemble/Tiles/UI/Popups/NoMoreLivesPopup.hpp"
#include "Pemble/Tiles/UI/Popups/SettingsPopup.hpp"
#include "Pemble/Tiles/UI/ProgressionScreen/ProgressionScreen.hpp"

namespace {

using namespace MetaTest;
using Pemble::Shared::AppStateEvents;
using Pemble::Tiles::MetaBackgroundItem;
using Pemble::Tiles::MetaScreen;
using Pemble::Tiles::ProgressionItemCharacters;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Each test prepares its level, lives and bindings first and only then calls Meta(), because the
// first call is what puts the screen up and makes it read them. Presses go through the real
// buttons, and the results are read back from the recorded sounds, fired events and opened links.
class MetaScreenTest : public MetaFixture {
protected:
    // Shows the screen only if it is not up already, so a repeated call neither plays the show
    // sound again nor adds another show. The reference stays usable after the screen is hidden:
    // tests keep it across a visit to the shop and read the new text from it.
    MetaScreen& Meta() {
        if (!ScreenShown(ScreenId::MetaScreen)) {
            ShowScreen(ScreenId::MetaScreen);
        }
        return *Screen<MetaScreen>(ScreenId::MetaScreen);
    }
    // The characters of the backgrounds shown.
    static std::vector<ProgressionItemCharacters> ShownBackgrounds(const MetaScreen& meta) {
        // Keeps inactive backgrounds out, so a one-element match on the result proves both that
        // the right one is on and that all the others are off.
        std::vector<ProgressionItemCharacters> shown;
        for (const Engine::Ref<MetaBackgroundItem>& item : meta.backGroundChanger->backGrounds) {
            if (item->gameObject().activeSelf()) shown.push_back(item->character);
        }
        return shown;
    }
};

// One progression state and what the screen must show for it. current counts from zero while the
// text counts from one, so 9 reads "Level 10".
struct LevelCase {
    int current;
    const char* text;
    ProgressionItemCharacters background;
};

class MetaScreenLevelTest : public MetaScreenTest, public ::testing::WithParamInterface<LevelCase> {};

// Shows current level + 1, also past the last stage, over the background of the stage
// holding it (the last stage's past the map).
TEST_P(MetaScreenLevelTest, ShowsTheNextLevelOverItsStageBackground) {
    // Has to come before Meta(), since the level is read when the screen is shown.
    progression_->SetCurrentLevel(GetParam().current);
    MetaScreen& meta = Meta();
    EXPECT_EQ(meta.levelCounterText->text(), GetParam().text);
    EXPECT_THAT(ShownBackgrounds(meta), ElementsAre(GetParam().background));
}

// The values sit on stage edges: 0 and 9 share the first background and 10 starts the second, so a
// stage holds ten levels. 79 falls in the eighth (79 / 10 = 7). 250 is past the map, where the
// background stays at the eighth but the number goes on counting.
INSTANTIATE_TEST_SUITE_P(Levels, MetaScreenLevelTest,
                         ::testing::Values(LevelCase{0, "Level 1", ProgressionItemCharacters::Character0},
                                           LevelCase{9, "Level 10", ProgressionItemCharacters::Character0},
                                           LevelCase{10, "Level 11", ProgressionItemCharacters::Character1},
                                           LevelCase{79, "Level 80", ProgressionItemCharacters::Character7},
                                           LevelCase{250, "Level 251", ProgressionItemCharacters::Character7}));

// Like LevelCase, but for a level list with gaps, where the number shown can be higher than
// current + 1.
struct BadLevelCase {
    int current;
    const char* text;
};

class MetaScreenBadLevelTest : public MetaScreenTest, public ::testing::WithParamInterface<BadLevelCase> {};

// Levels 2 and 3 could not be read and are passed over by Play: the screen names the level
// Play starts, not the progression's.
TEST_P(MetaScreenBadLevelTest, NamesTheLevelPlayStartsPastLevelsThatCouldNotBeRead) {
    Engine::GameObject& levelsObject = Engine::GameObject::Create("Levels");
    const Engine::Ref<Pemble::Tiles::LevelManager> levels(&levelsObject.AddComponent<Pemble::Tiles::LevelManager>());
    const auto level = std::make_shared<Pemble::Tiles::LevelConfig>();
    // Slots 0 and 3 are readable, 1 and 2 are not. Both readable slots hold the same config
    // object, so the differing numbers expected can only come from the slot's position.
    levels->levelConfigs = {level, nullptr, nullptr, level};
    // Bound before the first show, because the text is checked straight after it.
    container_->Bind<Pemble::Tiles::LevelManager>().FromHandle(levels);
    progression_->SetCurrentLevel(GetParam().current);
    EXPECT_EQ(Meta().levelCounterText->text(), GetParam().text);
}

// From 1 and 2 the search moves on to slot 3, giving "Level 4", the same as starting at 3. Indices
// 4 and 30 lie beyond the four slots, so nothing is skipped and the text is plainly current + 1.
INSTANTIATE_TEST_SUITE_P(Levels, MetaScreenBadLevelTest,
                         ::testing::Values(BadLevelCase{0, "Level 1"}, BadLevelCase{1, "Level 4"},
                                           BadLevelCase{2, "Level 4"}, BadLevelCase{3, "Level 4"},
                                           BadLevelCase{4, "Level 5"}, BadLevelCase{30, "Level 31"}));

TEST_F(MetaScreenTest, EveryShowReadsTheLevelAgainAndPlaysTheMetaSound) {
    MetaScreen& meta = Meta();
    EXPECT_THAT(audio_->ids, ElementsAre(1));
    ShowScreen(ScreenId::ShopScreen);
    EXPECT_FALSE(ScreenShown(ScreenId::MetaScreen));
    // Done while the screen is hidden, so the new text below has to come from the next show.
    progression_->CompleteCurrentLevel();
    ShowScreen(ScreenId::MetaScreen);
    EXPECT_EQ(meta.levelCounterText->text(), "Level 2");
    EXPECT_THAT(audio_->ids, ElementsAre(1, 1));
}

// The debug level picker is on the template, wired to the screen and hidden at every show;
// brought up by hand, its buttons set the level the screen shows.
TEST_F(MetaScreenTest, TheDebugLevelPickerIsWiredToTheScreenAndHiddenAtEveryShow) {
    MetaScreen& meta = Meta();
    ASSERT_TRUE(meta.levelProgressionDebug);
    EXPECT_FALSE(meta.levelProgressionDebug->activeSelf());
    auto* const picker = meta.levelProgressionDebug->GetComponent<Pemble::Tiles::LevelProgressionDebug>();
    ASSERT_NE(picker, nullptr);
    // Compares addresses: the picker must point at this very screen, or loading a level would
    // refresh some other one.
    EXPECT_EQ(picker->metaScreen.Get(), &meta);
    EXPECT_EQ(picker->buttonThreshold, 50);
    // An assertion that stops the test, since buttons 1 and 2 are indexed further down.
    ASSERT_EQ(picker->numberButtons.size(), 10u);
    for (const auto& button : picker->numberButtons) {
        EXPECT_TRUE(button);
    }
    // The list holds pointers to the references, so the check inside dereferences once to ask
    // whether each reference is set.
    for (const auto* button : {&picker->levelSelectorButton, &picker->incLevelButton, &picker->decLevelButton,
                               &picker->loadButton, &picker->clearButton, &picker->publishedButton, &picker->testButton,
                               &picker->closeButton}) {
        EXPECT_TRUE(*button);
    }
    ASSERT_TRUE(picker->inputField);
    ASSERT_TRUE(picker->levelSelector);
    EXPECT_FALSE(picker->levelSelector->activeSelf());

    // Undoes the hiding done by the show; the frame lets the picker become active before its
    // buttons are pressed.
    meta.levelProgressionDebug->SetActive(true);
    Frames(1);
    Press(*picker->levelSelectorButton);
    EXPECT_TRUE(picker->levelSelector->activeSelf());
    Press(*picker->numberButtons[1]);
    Press(*picker->numberButtons[2]);
    EXPECT_EQ(picker->inputField->text(), "12");
    Press(*picker->loadButton);
    // The typed number counts from one and the stored level from zero: 12 becomes 11. The text
    // then changes without the screen being shown again.
    EXPECT_EQ(progression_->GetCurrentLevel(), 11);
    EXPECT_EQ(meta.levelCounterText->text(), "Level 12");
    EXPECT_FALSE(picker->levelSelector->activeSelf());

    // The picker is still active here, so going away and back proves that a show hides it, not
    // merely that it starts hidden.
    ShowScreen(ScreenId::ShopScreen);
    ShowScreen(ScreenId::MetaScreen);
    EXPECT_FALSE(meta.levelProgressionDebug->activeSelf());
}

TEST_F(MetaScreenTest, PlayWithALifeFiresPlayOnceAndAsynchronously) {
    MetaScreen& meta = Meta();
    // Drops the sound of the first show, leaving only what the press plays.
    audio_->ids.clear();
    Press(*meta.playButton);
    ASSERT_EQ(stateMachine_->fired.size(), 1u);
    EXPECT_EQ(stateMachine_->fired[0].event, AppStateEvents::Play);
    EXPECT_FALSE(stateMachine_->fired[0].synchronous);
    EXPECT_FALSE(PopupShown(PopupId::NoMoreLivesPopup));
    // The transition's click and the play button's own.
    EXPECT_THAT(audio_->ids, ElementsAre(3, 3));
}

TEST_F(MetaScreenTest, PlayWithoutALifeOpensNoMoreLivesWhoseCloseOnlyClosesIt) {
    // Lives are spent before the screen is shown, so the press finds none left and must open the
    // popup instead of firing Play.
    UseAllLives();
    MetaScreen& meta = Meta();
    Press(*meta.playButton);
    EXPECT_THAT(stateMachine_->fired, IsEmpty());
    ASSERT_TRUE(PopupShown(PopupId::NoMoreLivesPopup));
    auto& popup = *Popup<Pemble::Tiles::NoMoreLivesPopup>(PopupId::NoMoreLivesPopup);
    // Cleared once the popup is open, so the list checked below holds only the sounds of closing
    // it.
    audio_->ids.clear();
    Press(*popup.closeButton);
    EXPECT_FALSE(PopupShown(PopupId::NoMoreLivesPopup));
    EXPECT_THAT(stateMachine_->fired, IsEmpty());
    EXPECT_TRUE(ScreenShown(ScreenId::MetaScreen));
    EXPECT_THAT(audio_->ids, ElementsAre(3, 5));
}

TEST_F(MetaScreenTest, NoMoreLivesClosesItselfWhenALifeArrivesAndPlayThenStarts) {
    UseAllLives();
    MetaScreen& meta = Meta();
    Press(*meta.playButton);
    ASSERT_TRUE(PopupShown(PopupId::NoMoreLivesPopup));
    lives_->RegenLife(0, 0, true, std::nullopt, false);
    // Nothing is pressed on the popup; running frames is all it gets to notice the new life and
    // close.
    Frames(3);
    EXPECT_FALSE(PopupShown(PopupId::NoMoreLivesPopup));
    Press(*meta.playButton);
    // The event list is never cleared in this test, so a single Play also proves that the first
    // press, without a life, fired nothing.
    EXPECT_THAT(stateMachine_->Events(), ElementsAre(AppStateEvents::Play));
}

// The button is a pointer to member because the cases are built before any screen exists; each
// test applies it to its own screen with meta.*button.
struct ButtonCase {
    const char* name;
    Engine::Ref<Pemble::Shared::ValdryButton> MetaScreen::*button;
    ScreenId opens;
};

class MetaScreenButtonTest : public MetaScreenTest, public ::testing::WithParamInterface<ButtonCase> {};

// The cash button leads to the shop like the shop button; the meta screen closes.
TEST_P(MetaScreenButtonTest, OpensItsScreenInPlaceOfTheMetaScreen) {
    MetaScreen& meta = Meta();
    audio_->ids.clear();
    Press(*(meta.*GetParam().button));
    EXPECT_TRUE(ScreenShown(GetParam().opens));
    EXPECT_FALSE(ScreenShown(ScreenId::MetaScreen));
    // Checks the manager's own record as well, which must agree with what is visible.
    EXPECT_EQ(screenManager_->GetActivePanelId(), GetParam().opens);
    EXPECT_THAT(audio_->ids, ElementsAre(3));
}

// The names become part of the test names, so they must be unique and alphanumeric. They are
// needed to tell Shop from Cash, which open the same screen.
INSTANTIATE_TEST_SUITE_P(Buttons, MetaScreenButtonTest,
                         ::testing::Values(ButtonCase{"Shop", &MetaScreen::shopButton, ScreenId::ShopScreen},
                                           ButtonCase{"Cash", &MetaScreen::cashButton, ScreenId::ShopScreen},
                                           ButtonCase{"Social", &MetaScreen::socialButton, ScreenId::SocialScreen},
                                           ButtonCase{"Progression", &MetaScreen::progressionButton,
                                                      ScreenId::ProgressionScreen}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MetaScreenTest, ThePlaceholdersLeadHomeAndAcrossAndForgetTheirButtonsWhenHidden) {
    Press(*Meta().shopButton);
    auto& shop = *Screen<Pemble::Tiles::ShopScreen>(ScreenId::ShopScreen);
    Press(*shop.socialButton);
    EXPECT_TRUE(ScreenShown(ScreenId::SocialScreen));
    // Hiding must remove the listeners. If they stayed, the next show would add a second set and
    // one press would navigate twice.
    EXPECT_EQ(shop.homeButton->onClick.GetListenerCount(), 0);
    EXPECT_EQ(shop.socialButton->onClick.GetListenerCount(), 0);
    auto& social = *Screen<Pemble::Tiles::SocialScreen>(ScreenId::SocialScreen);
    Press(*social.shopButton);
    EXPECT_TRUE(ScreenShown(ScreenId::ShopScreen));
    // Shown again: wired once, not twice.
    EXPECT_EQ(shop.homeButton->onClick.GetListenerCount(), 1);
    audio_->ids.clear();
    Press(*shop.homeButton);
    EXPECT_TRUE(ScreenShown(ScreenId::MetaScreen));
    // The placeholders play nothing; the meta screen plays its own sound when shown.
    EXPECT_THAT(audio_->ids, ElementsAre(1));
}

TEST_F(MetaScreenTest, TheMetaSettingsSupportButtonMailsWithTheCoreUserId) {
    MetaScreen& meta = Meta();
    audio_->ids.clear();
    Press(*meta.settingsButton);
    ASSERT_TRUE(PopupShown(PopupId::SettingsPopup));
    auto& settings = *Popup<Pemble::Clicker::SettingsPopup>(PopupId::SettingsPopup);
    // The popup has a meta part and a game part; opened from here, only the meta part may be
    // active, and the quit button is left without a listener.
    EXPECT_TRUE(settings.goMetaSetting->activeSelf());
    EXPECT_FALSE(settings.goGameSetting->activeSelf());
    EXPECT_EQ(settings.quitButton->onClick.GetListenerCount(), 0);
    EXPECT_THAT(audio_->ids, ElementsAre(3, 4));
    Press(*settings.supportButtonMeta);
    // Stops the test unless exactly one link was opened, which makes reading opened_[0] below
    // valid.
    ASSERT_THAT(opened_, ElementsAre(HasSubstr("mailto:")));
    // The subject is percent-encoded: %20 is a space and %3D an equals sign, so it reads "Tiles
    // CoreUserId =4242", with no space before the number.
    EXPECT_EQ(opened_[0], "mailto:support@example.com?subject=Tiles%20CoreUserId%20%3D4242");
    audio_->ids.clear();
    Press(*settings.closeButton);
    EXPECT_FALSE(PopupShown(PopupId::SettingsPopup));
    EXPECT_TRUE(ScreenShown(ScreenId::MetaScreen));
    EXPECT_THAT(audio_->ids, ElementsAre(3, 5));
}

TEST_F(MetaScreenTest, TheGameLinksBoundInTheContainerGiveTheSupportAddress) {
    Pemble::Tiles::GameLinks links;
    links.supportMailAddress = "help@studio.example.org";
    links.gameTitle = "Tile Trip";
    // The container gets its own copy of the links, bound before the screen is first shown.
    container_->Bind<Pemble::Tiles::GameLinks>().FromInstance(std::make_shared<Pemble::Tiles::GameLinks>(links));
    identity_->coreUserId = 77;
    // Asks the screen for the link directly, so no popup is needed. The bound title replaces the
    // one seen in the test above, its space encoded as %20, and the id is the 77 set just before.
    EXPECT_EQ(Meta().SupportMailLink(), "mailto:help@studio.example.org?subject=Tile%20Trip%20CoreUserId%20%3D77");
}

}  // namespace
