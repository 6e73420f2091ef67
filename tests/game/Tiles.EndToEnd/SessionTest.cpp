// Whole sessions of the game, headless, played by scripts through the real executable:
// the saves written by one run are what the next run starts from.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TilesRun.hpp"

namespace {

using EndToEnd::Events;
using EndToEnd::RunResult;
using EndToEnd::Workspace;
using nlohmann::json;

constexpr int Coins = 112001;

// A first run shows the terms of use over the meta screen until they are accepted.
const std::string AcceptTerms =
    "tap button Button.accept timeout=20\n"
    "wait 0.5\n";

const std::string ToMeta =
    "wait screen MetaScreen timeout=10\n"
    "wait 0.5\n";

const std::string PlayFromMeta =
    "tap button PlayButton\n"
    "wait state Game timeout=5\n"
    "wait 1.5\n";

// Level 1 asks for three orange capsules: they are taken, the win popup continued, and the
// session quits on the meta screen.
const std::string CollectLevelOneAndQuit = "tap piece OrangeCapsule\nwait 0.4\n"
                                           "tap piece OrangeCapsule\nwait 0.4\n"
                                           "tap piece OrangeCapsule\n"
                                           "wait popup WinPopup timeout=10\n"
                                           "wait 1\n"
                                           "tap button ContinueButton\n"
                                           "wait screen MetaScreen timeout=10\n"
                                           "wait 0.5\n"
                                           "quit\n";
const std::string WinLevelOne = ToMeta + AcceptTerms + PlayFromMeta + CollectLevelOneAndQuit;

// Nothing tapped: the timer runs out, the offer is declined, the lose popup left.
const std::string LoseByTime = ToMeta + PlayFromMeta +
                               "wait popup EgpPopup timeout=80\n"
                               "wait 1\n"
                               "tap button LeaveButton in=Popup/Egp(Clone)\n"
                               "wait popup LoseOutOfTimePopup timeout=10\n"
                               "wait 1\n"
                               "tap button LeaveButton in=Popup/LoseOutOfTime(Clone)\n"
                               "wait screen MetaScreen timeout=10\n"
                               "wait 0.5\n"
                               "quit\n";

const std::string StartAndQuit = ToMeta + "quit\n";

int CountWithAmount(const std::vector<json>& events, const int amount) {
    int count = 0;
    for (const json& event : events) {
        count += event.at("amount") == amount ? 1 : 0;
    }
    return count;
}

json CoinsSave(const std::int64_t amount) { return json{{"Items", {{{"ItemType", Coins}, {"Amount", amount}}}}}; }
json PaidSave(const std::int64_t amount, const int level) {
    json save = CoinsSave(amount);
    save["PaidRewards"] = json{{"LevelWin", level}};
    return save;
}

std::vector<std::string> ShownScreens(const RunResult& run) {
    std::vector<std::string> shown;
    for (const json& event : Events(run, "bus", "GuiShowEvent")) {
        shown.push_back(event.at("guiScreen"));
    }
    return shown;
}

}  // namespace

// Wins level 1, loses level 2 by time declining the offer, and starts once more: the
// progression, the coins and the lives are what the runs before left in the save files.
TEST(TilesSessionTest, WinThenLoseThenRestartKeepsProgressionCoinsAndLives) {
    const Workspace workspace("session");

    const RunResult win = workspace.Play(WinLevelOne);
    ASSERT_EQ(win.exitCode, 0) << win.output;
    const std::vector<json> starts = Events(win, "bus", "GameStartEvent");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].at("levelId"), 0);
    const std::vector<json> ends = Events(win, "bus", "GameEndEvent");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].at("gameEndReason"), 0);
    const std::vector<json> coins = Events(win, "bus", "InventoryItemUpdatedEvent");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0].at("deltas")[0].at("amountDelta"), 20);
    EXPECT_EQ(coins[0].at("deltas")[0].at("newAmount"), 120);
    // The life the level took is given back by the win.
    const std::vector<json> lives = Events(win, "bus", "LivesUpdatedEvent");
    ASSERT_GE(lives.size(), 2u);
    EXPECT_EQ(lives[0].at("amount"), -1);
    EXPECT_EQ(lives[0].at("livesAfterChange"), 4);
    EXPECT_EQ(lives[1].at("amount"), 1);
    EXPECT_EQ(lives[1].at("livesAfterChange"), 5);
    EXPECT_THAT(ShownScreens(win), testing::ElementsAre("SplashScreen", "MetaScreen", "WinPopup", "MetaScreen"));
    // First-run coins (100) plus the win's 20; level 1 done; every life left.
    // The coins carry the receipt of level 1's reward, saved with them.
    EXPECT_EQ(workspace.ReadSave("_inventory.json"), PaidSave(120, 0));
    EXPECT_EQ(workspace.ReadSave("_LevelProgression.json").at("currentLevel"), 1);
    EXPECT_EQ(workspace.ReadSave("_LifeStorage.json").at("LifeAmount"), 5);
    EXPECT_EQ(workspace.ReadSave("_seed_data.json"), (json{{"seededCurrencies", {Coins}}}));

    const RunResult lose = workspace.Play(LoseByTime);
    ASSERT_EQ(lose.exitCode, 0) << lose.output;
    const std::vector<json> starts2 = Events(lose, "bus", "GameStartEvent");
    ASSERT_EQ(starts2.size(), 1u);
    EXPECT_EQ(starts2[0].at("levelId"), 1);
    const std::vector<json> ends2 = Events(lose, "bus", "GameEndEvent");
    ASSERT_EQ(ends2.size(), 1u);
    EXPECT_EQ(ends2[0].at("gameEndReason"), 4);
    EXPECT_THAT(ShownScreens(lose),
                testing::ElementsAre("SplashScreen", "MetaScreen", "EgpPopup", "LoseOutOfTimePopup", "MetaScreen"));
    // A life spent and none given back by the loss; a life that fell due on the clock
    // meanwhile would show as a +1 of its own.
    const std::vector<json> lives2 = Events(lose, "bus", "LivesUpdatedEvent");
    ASSERT_GE(lives2.size(), 1u);
    EXPECT_EQ(lives2[0].at("amount"), -1);
    EXPECT_EQ(lives2[0].at("livesAfterChange"), 4);
    EXPECT_EQ(lives2[0].at("featureDetails"), "StartLevel");
    EXPECT_EQ(CountWithAmount(lives2, -1), 1);
    const int regained = CountWithAmount(lives2, 1);
    EXPECT_EQ(workspace.ReadSave("_LifeStorage.json").at("LifeAmount"), 4 + regained);
    // Declining the offer spends no coins; the level stays to be won.
    EXPECT_TRUE(Events(lose, "bus", "InventoryItemUpdatedEvent").empty());
    EXPECT_EQ(workspace.ReadSave("_inventory.json"), PaidSave(120, 0));
    EXPECT_EQ(workspace.ReadSave("_LevelProgression.json").at("currentLevel"), 1);

    const json livesBefore = workspace.ReadSave("_LifeStorage.json");
    const RunResult restart = workspace.Play(StartAndQuit);
    ASSERT_EQ(restart.exitCode, 0) << restart.output;
    EXPECT_TRUE(Events(restart, "bus", "GameStartEvent").empty());
    EXPECT_EQ(workspace.ReadSave("_inventory.json"), PaidSave(120, 0));
    EXPECT_EQ(workspace.ReadSave("_LevelProgression.json").at("currentLevel"), 1);
    EXPECT_EQ(workspace.ReadSave("_seed_data.json"), (json{{"seededCurrencies", {Coins}}}));
    // Lives can only have come back on the clock since (never more than the five).
    const int livesAfter = workspace.ReadSave("_LifeStorage.json").at("LifeAmount");
    EXPECT_GE(livesAfter, livesBefore.at("LifeAmount").get<int>());
    EXPECT_LE(livesAfter, 5);
    // The four save files, under the names the persister gives them; no tutorial file.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(workspace.SaveFolder())) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(files, testing::UnorderedElementsAre("_inventory.json", "_LifeStorage.json", "_LevelProgression.json",
                                                     "_seed_data.json"));
}

// A session on a disk where no save can be written (each save's temporary path is taken
// by a folder, as a full disk fails the same write): the game starts, plays and wins
// level 1, says in its log that the saves are kept in memory, and ends normally. Nothing
// of it reached the disk, so the next session with space starts as a first run, and its
// win lands whole: the first-run coins and the win's 20, once, with level 1 done.
TEST(TilesSessionTest, ASessionWhoseSavesFailPlaysOnSaysSoAndTheNextSessionWithSpaceLandsItsWinWhole) {
    const Workspace workspace("nospace");
    const char* const saves[] = {"_inventory.json", "_LifeStorage.json", "_LevelProgression.json", "_seed_data.json"};
    for (const char* save : saves) {
        std::filesystem::create_directories(workspace.SaveFolder() / (std::string(save) + ".tmp") / "full");
    }
    const RunResult full = workspace.Play(WinLevelOne);
    ASSERT_EQ(full.exitCode, 0) << full.output;
    EXPECT_THAT(ShownScreens(full), testing::ElementsAre("SplashScreen", "MetaScreen", "WinPopup", "MetaScreen"));
    for (const char* save : {"_inventory.json", "_LifeStorage.json"}) {
        EXPECT_THAT(full.output, testing::HasSubstr((workspace.SaveFolder() / save).string() +
                                                    "' is kept in memory until a write succeeds"))
            << save;
        EXPECT_TRUE(workspace.ReadSave(save).is_null()) << save;
    }
    EXPECT_THAT(full.output, testing::HasSubstr("Level 1 was won but its reward could not be saved"));
    EXPECT_THAT(full.output, testing::Not(testing::HasSubstr("Exception")));

    for (const char* save : saves) {
        std::filesystem::remove_all(workspace.SaveFolder() / (std::string(save) + ".tmp"));
    }
    const RunResult space = workspace.Play(ToMeta + PlayFromMeta + CollectLevelOneAndQuit);
    ASSERT_EQ(space.exitCode, 0) << space.output;
    const std::vector<json> starts = Events(space, "bus", "GameStartEvent");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].at("levelId"), 0);
    EXPECT_EQ(workspace.ReadSave("_inventory.json"), PaidSave(120, 0));
    EXPECT_EQ(workspace.ReadSave("_LevelProgression.json").at("currentLevel"), 1);
    EXPECT_EQ(workspace.ReadSave("_LifeStorage.json").at("LifeAmount"), 5);
    EXPECT_EQ(workspace.ReadSave("_seed_data.json"), (json{{"seededCurrencies", {Coins}}}));
}

// A plain file where the save folder belongs: the game starts, names the folder in its
// log, runs in memory and ends normally, and the file is left as it was.
TEST(TilesSessionTest, ASaveFolderThatCannotBeMadeIsLoggedAndTheGameRunsInMemory) {
    const Workspace workspace("nofolder");
    const std::filesystem::path blocker = workspace.SaveFolder().parent_path();
    std::filesystem::create_directories(blocker.parent_path());
    std::ofstream(blocker) << "in the way";
    const RunResult run = workspace.Play(StartAndQuit);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, testing::HasSubstr("Could not create the save folder '" + workspace.SaveFolder().string() + "'"));
    EXPECT_THAT(ShownScreens(run), testing::ElementsAre("SplashScreen", "MetaScreen"));
    EXPECT_TRUE(std::filesystem::is_regular_file(blocker));
}

TEST(TilesSessionTest, PlayWithoutALifeOpensTheNoMoreLivesPopup) {
    const Workspace workspace("no_life");
    workspace.WriteSave("_LifeStorage.json", {{"LifeAmount", 0}, {"NextLifeRegen", EndToEnd::UtcFromNow(50)}});
    const RunResult run = workspace.Play(ToMeta + AcceptTerms +
        "tap button PlayButton\n"
        "wait popup NoMoreLivesPopup timeout=5\n"
        "wait 0.5\n"
        "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Events(run, "bus", "GameStartEvent").empty());
    for (const json& state : Events(run, "state")) {
        EXPECT_NE(state.at("state"), "Game");
    }
    EXPECT_THAT(ShownScreens(run), testing::ElementsAre("SplashScreen", "MetaScreen", "NoMoreLivesPopup"));
    EXPECT_EQ(workspace.ReadSave("_LifeStorage.json").at("LifeAmount"), 0);
}

// Lives that fell due while the game was closed (one 150 s ago, then every 60 s) are
// granted when the game starts, up to the full five.
TEST(TilesSessionTest, LivesDueWhileClosedAreGrantedAtStart) {
    const Workspace workspace("due_lives");
    workspace.WriteSave("_LifeStorage.json", {{"LifeAmount", 1}, {"NextLifeRegen", EndToEnd::UtcFromNow(-150)}});
    const RunResult run = workspace.Play(StartAndQuit);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(workspace.ReadSave("_LifeStorage.json").at("LifeAmount"), 4);
}

// The first run's coins are granted once: a second start finds the seed file and grants
// nothing more.
TEST(TilesSessionTest, StartingCoinsAreGrantedOnTheFirstRunOnly) {
    const Workspace workspace("seed");
    ASSERT_EQ(workspace.Play(StartAndQuit).exitCode, 0);
    EXPECT_EQ(workspace.ReadSave("_inventory.json"), CoinsSave(100));
    ASSERT_EQ(workspace.Play(StartAndQuit).exitCode, 0);
    EXPECT_EQ(workspace.ReadSave("_inventory.json"), CoinsSave(100));
}

std::vector<int> EndReasons(const RunResult& run) {
    std::vector<int> reasons;
    for (const json& event : Events(run, "bus", "GameEndEvent")) {
        reasons.push_back(event.at("gameEndReason"));
    }
    return reasons;
}

// The level's settings button, tapped mid-level: the settings popup over a paused level
// (a minute in it, longer than level 1's time, brings no loss), then Quit Level.
TEST(TilesSessionTest, TheSettingsButtonPausesTheLevelAndQuitLevelLeavesForTheMetaScreen) {
    const Workspace workspace("settings_button");
    const RunResult run = workspace.Play(ToMeta + AcceptTerms + PlayFromMeta +
                                         "tap button SettingsButton\n"
                                         "wait popup SettingsPopup timeout=5\n"
                                         "wait 60\n"
                                         "tap button QuitButton\n"
                                         "wait 0.5\n"
                                         "tap button ConfirmButton\n"
                                         "wait screen MetaScreen timeout=10\n"
                                         "wait 0.5\n"
                                         "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(ShownScreens(run), testing::ElementsAre("SplashScreen", "MetaScreen", "SettingsPopup", "MetaScreen"));
    EXPECT_THAT(EndReasons(run), testing::ElementsAre(1));
    EXPECT_EQ(workspace.ReadSave("_LevelProgression.json"), json());  // nothing completed, nothing written
    // Every hide asked for is logged, the pre-level popup's too, though it never opened.
    EXPECT_THAT(run.output, testing::HasSubstr("Started to close PopupId.PreLevelPopup\nScreen closed PopupId.PreLevelPopup"));
    EXPECT_THAT(run.output, testing::HasSubstr("Started to close PopupId.SettingsPopup"));
}

// The B key leaves the level as Quit Level does, with the offer open or with no popup:
// the quit is recorded, the popup goes with the level, and nothing asks for a change the
// state machine lacks.
TEST(TilesSessionTest, TheBKeyLeavesTheLevelLikeQuitLevel) {
    const Workspace workspace("b_key");
    const RunResult run = workspace.Play(ToMeta + AcceptTerms + PlayFromMeta +
                                         "key B\n"
                                         "wait screen MetaScreen timeout=10\n"
                                         "wait 0.5\n" +
                                         PlayFromMeta +
                                         "wait popup EgpPopup timeout=80\n"
                                         "wait 1\n"
                                         "key B\n"
                                         "wait screen MetaScreen timeout=10\n"
                                         "wait 1\n"
                                         "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(EndReasons(run), testing::ElementsAre(1, 1));
    EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("Exception")));
    EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("no transition")));
    // Two lives spent, none given back.
    EXPECT_EQ(CountWithAmount(Events(run, "bus", "LivesUpdatedEvent"), -1), 2);
    EXPECT_EQ(workspace.ReadSave("_inventory.json"), CoinsSave(100));
}

// B in the first frames of the session's first level, while the game state's entry may
// still wait for its root: the level is either never started or quit, and nothing of it
// runs on over the meta screen (no start without its quit, no offer a minute later).
class TilesFirstFramesBTest : public ::testing::TestWithParam<int> {};

TEST_P(TilesFirstFramesBTest, BInTheFirstFramesOfTheFirstLevelLeavesNothingRunning) {
    const Workspace workspace("b_first_frames_" + std::to_string(GetParam()));
    const RunResult run = workspace.Play(ToMeta + AcceptTerms +
                                         "tap button PlayButton\n"
                                         "wait state Game timeout=5\n"
                                         "wait frames " + std::to_string(GetParam()) + "\n"
                                         "key B\n"
                                         "wait state Meta timeout=5\n"
                                         "wait 65\n"
                                         "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::size_t starts = Events(run, "bus", "GameStartEvent").size();
    EXPECT_LE(starts, 1u);
    EXPECT_EQ(EndReasons(run), std::vector<int>(starts, 1));
    EXPECT_EQ(CountWithAmount(Events(run, "bus", "LivesUpdatedEvent"), -1), static_cast<int>(starts));
    EXPECT_EQ(ShownScreens(run).back(), "MetaScreen");
    EXPECT_THAT(ShownScreens(run), testing::Not(testing::Contains("EgpPopup")));
    EXPECT_THAT(run.output, testing::Not(testing::HasSubstr("no transition")));
}

INSTANTIATE_TEST_SUITE_P(Frames, TilesFirstFramesBTest, ::testing::Values(0, 1, 2, 3));

// The development keys with the setting on: W wins, 1 drops a bomb.
TEST(TilesSessionTest, WithTheDevelopmentKeysOnWWinsAndOneDropsABooster) {
    const Workspace workspace("dev_keys_on");
    const RunResult run = workspace.Play(ToMeta + AcceptTerms + PlayFromMeta +
                                             "key 1\n"
                                             "wait 1\n"
                                             "tap piece Bomb timeout=5\n"
                                             "wait 1\n"
                                             "key W\n"
                                             "wait popup WinPopup timeout=5\n"
                                             "wait 0.5\n"
                                             "quit\n",
                                         "--headless --dev-keys");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(EndReasons(run), testing::ElementsAre(0));
}

// With the setting off (a player's build) the keys do nothing: no win, no booster.
TEST(TilesSessionTest, WithTheDevelopmentKeysOffTheKeysDoNothing) {
    const Workspace workspace("dev_keys_off");
    const RunResult run = workspace.Play(ToMeta + AcceptTerms + PlayFromMeta +
                                             "key W\n"
                                             "key 1\n"
                                             "wait 2\n"
                                             "tap piece Bomb timeout=3\n"
                                             "quit\n",
                                         "--headless --no-dev-keys");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, testing::HasSubstr("a reachable Bomb did not happen within 3"));
    EXPECT_TRUE(EndReasons(run).empty());
}

TEST(TilesScriptTest, AScriptThatCannotBeReadFailsTheRunNamingItsLine) {
    const Workspace workspace("bad_script");
    const RunResult run = workspace.Play("wait screen MetaScreen\ntap piece Unicorn\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, testing::HasSubstr("script line 2 \"tap piece Unicorn\": no piece kind \"Unicorn\""));
}

TEST(TilesScriptTest, AWaitThatTimesOutFailsTheRunNamingItsLine) {
    const Workspace workspace("timeout");
    const RunResult run = workspace.Play("wait screen MetaScreen timeout=10\nwait popup WinPopup timeout=1\nquit\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.output, testing::HasSubstr("script line 2: popup WinPopup did not happen within 1"));
}
