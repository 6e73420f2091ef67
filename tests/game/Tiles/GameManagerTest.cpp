// The level controller through the real game system, popups and player state: the first
// frame, the level choice, a win with its coins, life and progression, the level ending
// once, and the tracking events with the values the reports expect.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "Pemble/Tiles/UI/Popups/WinPopup.hpp"
#include "GameManagerTestSupport.hpp"

namespace {

using namespace TilesTest;
using Pemble::Shared::AppStateEvents;
using Pemble::Tiles::WinPopup;
using ::testing::ElementsAre;

class GameManagerTest : public GameManagerFixture {
protected:
    static std::shared_ptr<LevelConfig> Level(const float time = 60.0f) {
        return MakeLevel({{A, 3}, {B, 3}, {C, 3}, {D, 3}, {E, 3}, {F, 3}, {G, 3}}, {{A, 3}}, time);
    }
    static std::vector<std::shared_ptr<LevelConfig>> Levels(const int count) {
        std::vector<std::shared_ptr<LevelConfig>> levels;
        for (int i = 0; i < count; ++i) {
            levels.push_back(Level());
        }
        return levels;
    }
    void PressContinue() { Press(*Popup<WinPopup>(PopupId::WinPopup)->button1); }
};

TEST_F(GameManagerTest, TheFirstFrameAfterSetupRunsNeitherInputNorTimer) {
    UseLevels({Level()});
    manager_->FirstSetup();
    EXPECT_EQ(manager_->GetState(), GameManager::State::Setup);
    Frames(1);
    EXPECT_EQ(manager_->GetState(), GameManager::State::Playing);
    EXPECT_FLOAT_EQ(Game().Timer(), 60.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Game().Timer(), 60.0f - Dt);
}

TEST_F(GameManagerTest, AStartUsesALifeAndTheHudShowsTheLevelAndItsGoals) {
    Start({Level(), Level()});
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(scene_.hud->levelText->text(), "Level 1");
    EXPECT_EQ(Game().ViewsCount(), 21);
    EXPECT_EQ(manager_->LevelDefinitionId(), 0);
}

class GameManagerPastTheEndTest : public GameManagerTest, public ::testing::WithParamInterface<int> {};

// From the first progression level past the last configured one (100 of 100, counted from
// 0), a random configuration is drawn once and kept for the retries of that level.
TEST_P(GameManagerPastTheEndTest, PastTheLastLevelARandomConfigurationIsStoredAndReplayed) {
    const int level = GetParam();
    progression_->SetCurrentLevel(level);
    Start(Levels(100));
    const std::int64_t drawn = manager_->LevelDefinitionId();
    EXPECT_GE(drawn, 0);
    EXPECT_LT(drawn, 100);
    EXPECT_EQ(progression_->GetLastPlayedId(), drawn);
    EXPECT_EQ(manager_->LevelId(), level);
    EXPECT_EQ(scene_.hud->levelText->text(), "Level " + std::to_string(level + 1));
    manager_->Teardown();
    Engine::Random::InitState(99);  // another draw would very likely differ
    manager_->FirstSetup();
    EXPECT_EQ(manager_->LevelDefinitionId(), drawn);
}

INSTANTIATE_TEST_SUITE_P(Levels, GameManagerPastTheEndTest, ::testing::Values(100, 120));

TEST_F(GameManagerTest, TheLastConfiguredLevelPlaysItsOwnConfiguration) {
    progression_->SetCurrentLevel(99);
    Start(Levels(100));
    EXPECT_EQ(manager_->LevelDefinitionId(), 99);
    EXPECT_EQ(progression_->GetLastPlayedId(), -1);
}

// A level whose file could not be read (its place is empty) is passed over: the player
// who reaches it plays the next one, which keeps its number.
TEST_F(GameManagerTest, ALevelThatCouldNotBeLoadedIsPassedOverWhenReached) {
    progression_->SetCurrentLevel(1);
    Start({Level(), nullptr, nullptr, Level()});
    EXPECT_EQ(manager_->LevelId(), 3);
    EXPECT_EQ(manager_->LevelDefinitionId(), 3);
    EXPECT_EQ(progression_->GetCurrentLevel(), 3);
    EXPECT_EQ(scene_.hud->levelText->text(), "Level 4");
    EXPECT_TRUE(log_->ContainsPart("Level 2 could not be loaded; it is passed over."));
}

// Past the end only levels that loaded are drawn.
TEST_F(GameManagerTest, PastTheEndOnlyALevelThatLoadedIsDrawn) {
    for (int draw = 0; draw < 8; ++draw) {
        progression_->SetCurrentLevel(5);
        progression_->SetLastPlayedId(-1);
        Engine::Random::InitState(100 + draw);
        UseLevels({nullptr, Level(), nullptr});
        manager_->FirstSetup();
        EXPECT_EQ(manager_->LevelDefinitionId(), 1);
        manager_->Teardown();
    }
}

struct StoredRandomCase {
    int stored;  // the random configuration stored for the level past the end
    bool kept;   // played again, or a new one drawn
};

class GameManagerStoredRandomTest : public GameManagerTest, public ::testing::WithParamInterface<StoredRandomCase> {};

// Past the end the stored configuration is played again while its file loaded; one whose
// file has since become bad, or an index outside the list, is passed over for a new draw
// among the levels that loaded, and the draw is stored.
TEST_P(GameManagerStoredRandomTest, AStoredRandomLevelIsPlayedOnlyWhileItsFileLoaded) {
    progression_->SetCurrentLevel(7);
    progression_->SetLastPlayedId(GetParam().stored);
    Start({nullptr, Level(), Level(), nullptr});
    if (GetParam().kept) {
        EXPECT_EQ(manager_->LevelDefinitionId(), GetParam().stored);
    } else {
        EXPECT_THAT(manager_->LevelDefinitionId(), ::testing::AnyOf(1, 2));
    }
    EXPECT_EQ(progression_->GetLastPlayedId(), manager_->LevelDefinitionId());
    EXPECT_FALSE(Game().GetPieceViewsByTag(ToInt(A), true).empty());  // a level with pieces
}

INSTANTIATE_TEST_SUITE_P(Stored, GameManagerStoredRandomTest,
                         ::testing::Values(StoredRandomCase{1, true}, StoredRandomCase{2, true},
                                           StoredRandomCase{0, false}, StoredRandomCase{3, false},
                                           StoredRandomCase{4, false}, StoredRandomCase{-1, false}));

struct WinCoinsCase {
    std::optional<std::int64_t> before;
    std::int64_t after;
};

class GameManagerWinCoinsTest : public GameManagerTest, public ::testing::WithParamInterface<WinCoinsCase> {};

// A win pays 20 coins up to a balance of 500; the tracking reports 20 whatever was paid.
TEST_P(GameManagerWinCoinsTest, AWinPaysTwentyCoinsUpToFiveHundred) {
    if (GetParam().before) {
        SetCoins(*GetParam().before);
    }
    Start({Level()});
    WinByCollecting();
    EXPECT_EQ(manager_->GetState(), GameManager::State::Won);
    EXPECT_EQ(Coins(), GetParam().after);
    ASSERT_EQ(endEvents_.size(), 1u);
    EXPECT_EQ(endEvents_[0].gameEndReason, 0);
    EXPECT_THAT(*endEvents_[0].extraInfo, ::testing::HasSubstr("\"rewardCoins\":20,\"endCoins\":" +
                                                               std::to_string(GetParam().after) + ","));
}

INSTANTIATE_TEST_SUITE_P(Balances, GameManagerWinCoinsTest,
                         ::testing::Values(WinCoinsCase{std::nullopt, 20}, WinCoinsCase{480, 500},
                                           WinCoinsCase{490, 500}, WinCoinsCase{500, 500},
                                           WinCoinsCase{650, 650}));

// The progression is saved with the reward at the win: a game closed over the win popup
// does not replay the level it was paid for.
TEST_F(GameManagerTest, AWinGivesTheLifeBackCompletesTheLevelAndContinuingGoesToTheMetaScreen) {
    Start({Level(), Level()});
    ASSERT_EQ(Lives(), 4);
    WinByCollecting();
    EXPECT_EQ(Lives(), 5);
    EXPECT_TRUE(Shown(PopupId::WinPopup));
    EXPECT_EQ(Popup<WinPopup>(PopupId::WinPopup)->levelText->text(), "Level 1");
    EXPECT_FALSE(scene_.hud->mainCanvasGO->activeSelf());
    EXPECT_EQ(progression_->GetCurrentLevel(), 1);
    EXPECT_EQ(Pemble::Tiles::LevelProgressionStorage(persister_).GetCurrentLevel(), 1);  // saved
    EXPECT_TRUE(stateMachine_->transitions.empty());

    PressContinue();
    EXPECT_EQ(progression_->GetCurrentLevel(), 1);
    EXPECT_FALSE(Shown(PopupId::WinPopup));
    EXPECT_TRUE(scene_.hud->mainCanvasGO->activeSelf());
    EXPECT_EQ(Game().ViewsCount(), 0);
    EXPECT_THAT(stateMachine_->transitions, ElementsAre(AppStateEvents::Meta));
}

// The game system may signal a win twice in one level (a late removal after the last
// match); the second must not pay, give a life or track again.
TEST_F(GameManagerTest, ASecondWinSignalNeverPaysOrGivesALifeTwice) {
    SetCoins(100);
    Start({Level()});
    lives_->UseLife(0, 0);  // 3 left, so a second regen would show
    WinByCollecting();
    ASSERT_EQ(Coins(), 120);
    ASSERT_EQ(Lives(), 4);
    manager_->EndGame(EndGameCondition::Win);
    manager_->EndGame(EndGameCondition::LoseOutOfTime);
    Frames(3);
    EXPECT_EQ(Coins(), 120);
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(endEvents_.size(), 1u);
    EXPECT_FALSE(Shown(PopupId::EgpPopup));
}

TEST_F(GameManagerTest, TheGameStartEventsCarryTheLevelRoundSeedAndConfiguration) {
    clock_->seconds = 1'700'000'000;
    Start({Level(45.5f)});
    ASSERT_EQ(starts_.size(), 1u);
    const auto& start = starts_[0];
    EXPECT_EQ(start.levelId, 0);
    EXPECT_EQ(start.gameRoundId, 1'700'000'000 + 4242);
    EXPECT_EQ(start.seed, 777);
    EXPECT_EQ(start.levelDefinitionId, 0);
    EXPECT_EQ(*start.extraInfo, R"({"timeInit":45.5,"totalInitialGoals":3,"distinctGoals":1})");

    ASSERT_EQ(generics_.size(), 1u);
    const auto& config = generics_[0];
    EXPECT_EQ(config.eventName, "LevelConfig");
    EXPECT_EQ(config.triggerName, "StartGame");
    EXPECT_EQ(config.trackingVersion, "1");
    const std::string a = std::to_string(ToInt(A));
    EXPECT_THAT(*config.arg1, ::testing::StartsWith(R"({"keys":[{"value":)" + a + "},"));
    EXPECT_THAT(*config.arg1, ::testing::HasSubstr(R"("values":[{"value":3},{"value":3},)"));
    EXPECT_EQ(config.arg2, "45.5");
    EXPECT_EQ(config.arg3, R"({"Goals":[{"Tag":)" + a + R"(,"Amount":3,"CustomAmount":false}]})");
    EXPECT_EQ(config.arg4, "True");
    EXPECT_EQ(config.arg5, std::to_string(1'700'000'000 + 4242));
    EXPECT_EQ(config.arg6, std::nullopt);
    EXPECT_EQ(config.arg15, std::nullopt);
}

TEST_F(GameManagerTest, TheWinEndEventCountsWallClockTimeAndGoalEntries) {
    SetCoins(100);
    Start({Level(60.0f)});
    clock_->seconds += 7;
    WinByCollecting();
    ASSERT_EQ(endEvents_.size(), 1u);
    const auto& end = endEvents_[0];
    EXPECT_EQ(end.gameEndReason, 0);
    EXPECT_EQ(end.numReshuffles, 0);
    EXPECT_EQ(end.levelDuration, 7);
    EXPECT_EQ(end.seed, 777);
    // timeLeft is the level's time less the wall-clock seconds; totalGoalsLeft the number
    // of goal entries; nothing is reported left on a win.
    EXPECT_EQ(*end.extraInfo,
              R"({"timeLeft":53.0,"piecesLeftOnBoard":0,"piecesLeftOnQueue":0,"totalGoalsLeft":1,"maxStreak":-1,)"
              R"("colorBombs":0,"miniColorBombs":0,"midColorBombs":0,"egpUsed":0,"coinsUsed":0,"rewardCoins":20,)"
              R"("endCoins":120,"feverCollectCount":0})");
}

TEST_F(GameManagerTest, TheSurveyShowsOnceAtTheFiftiethLevel) {
    progression_->SetCurrentLevel(49);
    Start(Levels(60));
    WinByCollecting();
    PressContinue();
    EXPECT_TRUE(Shown(PopupId::SurveyPopup));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("ShowedSurveyPopup"), 1);
    EXPECT_EQ(progression_->GetCurrentLevel(), 50);
    EXPECT_TRUE(stateMachine_->transitions.empty());
    Press(*Popup<Pemble::Shared::TwoButtonPopup>(PopupId::SurveyPopup)->button1);
    EXPECT_FALSE(Shown(PopupId::SurveyPopup));
    EXPECT_EQ(progression_->GetCurrentLevel(), 50);
    EXPECT_THAT(stateMachine_->transitions, ElementsAre(AppStateEvents::Meta));

    // The same level won again (the setting stays 1): straight to the meta screen.
    progression_->SetCurrentLevel(49);
    manager_->Teardown();
    manager_->FirstSetup();
    Frames(2);
    WinByCollecting();
    PressContinue();
    EXPECT_FALSE(Shown(PopupId::SurveyPopup));
    EXPECT_EQ(progression_->GetCurrentLevel(), 50);
    EXPECT_EQ(stateMachine_->transitions.size(), 2u);
}

TEST_F(GameManagerTest, OpeningTheSurveyTracksTheTapAndOpensThePageWithTheEncodedUserId) {
    std::vector<std::string> opened;
    Engine::Application::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    progression_->SetCurrentLevel(49);
    Start(Levels(50));
    WinByCollecting();
    PressContinue();
    Press(*Popup<Pemble::Shared::TwoButtonPopup>(PopupId::SurveyPopup)->button2);
    ASSERT_EQ(guis_.size(), 1u);
    EXPECT_EQ(guis_[0].guiScreen, "SurveyPopup");
    EXPECT_EQ(guis_[0].elementId, "OpenSurvey");
    EXPECT_EQ(guis_[0].details, std::nullopt);
    EXPECT_TRUE(opened.empty());  // half a second later
    Frames(40);
    EXPECT_THAT(opened, ElementsAre("https://survey.example.com/tiles?coreuserid=4242"));
    EXPECT_EQ(progression_->GetCurrentLevel(), 50);
    EXPECT_THAT(stateMachine_->transitions, ElementsAre(AppStateEvents::Meta));
    Engine::Application::SetUrlOpener(nullptr);
}

// What the game root's container binds is enough to play; before the injection and the
// first set-up the component's frames do nothing.
TEST_F(GameManagerTest, TheControllerCanBeInjectedFromTheContainerAndPlays) {
    Frames(2);
    levels_->levelConfigs = {Level()};
    container_->Bind<LevelManager>().FromHandle(levels_);
    container_->Bind<Engine::Camera>().FromHandle(scene_.camera);
    container_->Bind<Vesk::Pemble::Shared::ITimeProvider>().FromInstance(
        std::static_pointer_cast<Vesk::Pemble::Shared::ITimeProvider>(clock_));
    container_->Bind<Vesk::Pemble::Shared::GameRoundIdGenerator>().FromInstance(roundIds_);
    container_->Bind<Pemble::Shared::IAppStateMachine>().FromInstance(
        std::static_pointer_cast<Pemble::Shared::IAppStateMachine>(stateMachine_));
    container_->Bind<PieceModelCollection>().FromInstance(std::const_pointer_cast<PieceModelCollection>(models_));
    auto links = std::make_shared<Pemble::Tiles::GameLinks>();
    links->surveyUrl = "https://survey.example.org/x";
    container_->Bind<Pemble::Tiles::GameLinks>().FromInstance(links);
    manager_->Inject(*container_);
    manager_->FirstSetup();
    Frames(2);
    EXPECT_EQ(manager_->GetState(), GameManager::State::Playing);
    EXPECT_EQ(Game().ViewsCount(), 21);
    WinByCollecting();
    EXPECT_EQ(manager_->GetState(), GameManager::State::Won);
}

TEST(GameLinksTest, TheUserIdAndTitleArePercentEncodedIntoTheLinks) {
    Pemble::Tiles::GameLinks links;
    links.gameTitle = "Tiles & Co";
    EXPECT_EQ(links.SupportMailLink(4242), "mailto:support@example.com?subject=Tiles%20%26%20Co%20CoreUserId%20%3D4242");
    EXPECT_EQ(links.SupportMailLink(-7), "mailto:support@example.com?subject=Tiles%20%26%20Co%20CoreUserId%20%3D-7");
    links.surveyUrl = "https://survey.example.com/s?lang=en";
    EXPECT_EQ(links.SurveyLink(12), "https://survey.example.com/s?lang=en&coreuserid=12");
    EXPECT_EQ(Pemble::Tiles::PercentEncode("a b/c?d=e#f\n"), "a%20b%2Fc%3Fd%3De%23f%0A");
}

// The shipped settings asset gives today's addresses, encoded as before.
TEST(GameLinksTest, TheSettingsAssetGivesTheGamesLinks) {
    LogCapture log;
    const auto links = Pemble::Tiles::GameLinks::Load(std::string(VESK_ASSETS_DIR) + "/settings/links.json");
    EXPECT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.lines);
    EXPECT_EQ(links.SurveyLink(4242), "https://survey.example.com/tiles?coreuserid=4242");
    EXPECT_EQ(links.SupportMailLink(4242), "mailto:support@example.com?subject=Tiles%20CoreUserId%20%3D4242");
}

TEST(GameLinksTest, TheAssetsValuesReplaceTheDefaultsMemberByMember) {
    const auto links = Pemble::Tiles::GameLinks::FromJson(
        R"({"supportMailAddress":"help@studio.example.org","gameTitle":"Tiles Deluxe"})", "GameLinks");
    EXPECT_EQ(links.surveyUrl, "https://survey.example.com/tiles");
    EXPECT_EQ(links.SupportMailLink(7), "mailto:help@studio.example.org?subject=Tiles%20Deluxe%20CoreUserId%20%3D7");
}

struct BadLinks {
    const char* name;
    const char* text;
    const char* reason;
};

class GameLinksBadAssetTest : public ::testing::TestWithParam<BadLinks> {};

// An asset that would put something unchecked into a link is refused with its reason;
// the game then opens the built-in links.
TEST_P(GameLinksBadAssetTest, IsRefusedNamingTheMemberAndTheBuiltInLinksApply) {
    try {
        (void)Pemble::Tiles::GameLinks::FromJson(GetParam().text, "GameLinks");
        FAIL() << "expected FormatException";
    } catch (const Runtime::FormatException& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(GetParam().reason));
    }
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("links_" + std::string(GetParam().name) + ".json");
    std::ofstream(file) << GetParam().text;
    LogCapture log;
    const auto links = Pemble::Tiles::GameLinks::Load(file.string());
    EXPECT_EQ(links.SupportMailLink(1), Pemble::Tiles::GameLinks{}.SupportMailLink(1));
    EXPECT_EQ(links.SurveyLink(1), Pemble::Tiles::GameLinks{}.SurveyLink(1));
    EXPECT_TRUE(log.ContainsPart(file.string() + " not used")) << ::testing::PrintToString(log.lines);
    std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(
    Assets, GameLinksBadAssetTest,
    ::testing::Values(BadLinks{"http", R"({"surveyUrl":"http://survey.example.com/x"})", "surveyUrl"},
                      BadLinks{"fragment", R"({"surveyUrl":"https://survey.example.com/x#top"})", "surveyUrl"},
                      BadLinks{"space", R"({"surveyUrl":"https://survey.example.com/a b"})", "surveyUrl"},
                      BadLinks{"mailQuery", R"({"supportMailAddress":"a@b.example?cc=x@y.example"})",
                               "supportMailAddress"},
                      BadLinks{"mailTwoAts", R"({"supportMailAddress":"a@b@c.example"})", "supportMailAddress"},
                      BadLinks{"notText", R"({"gameTitle":5})", "gameTitle"},
                      BadLinks{"notJson", R"({"gameTitle":)", "GameLinks"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
