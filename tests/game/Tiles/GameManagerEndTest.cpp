// How a level ends when things happen at once: a win reached behind the end-of-game offer,
// the game state left with a popup of the level open (the B key), and a process killed
// at each save of a win, restarted and replayed.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Pemble/Tiles/UI/Popups/EgpPopup.hpp"
#include "Pemble/Tiles/UI/Popups/SettingsPopup.hpp"
#include "GameManagerTestSupport.hpp"

namespace {

using namespace TilesTest;
using Pemble::Shared::AppStateEvents;
using Pemble::Tiles::EgpPopup;
using ::testing::ElementsAre;

class GameManagerEndTest : public GameManagerFixture {
protected:
    static std::shared_ptr<LevelConfig> Level(const float time = 60.0f) {
        return MakeLevel({{A, 3}, {B, 3}, {C, 3}, {D, 3}, {E, 3}, {F, 3}, {G, 3}}, {{A, 3}}, time);
    }
    EgpPopup& Offer() { return *Popup<EgpPopup>(PopupId::EgpPopup); }
    // What a booster does to the pieces it destroys: out of play through Remove.
    void RemoveInPlay(const Tag kind) {
        for (PieceView* view : Game().GetPieceViewsByTag(ToInt(kind), false)) {
            Game().Remove(*view);
        }
    }
    std::vector<std::int32_t> EndReasons() const {
        std::vector<std::int32_t> reasons;
        for (const auto& end : endEvents_) {
            reasons.push_back(end.gameEndReason);
        }
        return reasons;
    }
    void ExpectWonUnpaid() {
        EXPECT_EQ(manager_->GetState(), GameManager::State::Won);
        EXPECT_FALSE(Shown(PopupId::EgpPopup));
        EXPECT_TRUE(Shown(PopupId::WinPopup));
        EXPECT_EQ(Coins(), 270);  // 250 + the win's 20; the offer's 100 never spent
        EXPECT_EQ(manager_->EgpUsed(), 0);
        EXPECT_THAT(EndReasons(), ElementsAre(GameManager::ReasonWon));
        EXPECT_EQ(progression_->GetCurrentLevel(), 1);
    }
};

// The third piece tapped just before the timer runs out: the timer's loss opens the
// offer, and the match that lands 0.21 s after the tap meets the goal behind it.
TEST_F(GameManagerEndTest, AMatchLandingAfterTheTimerRanOutWinsAndClosesTheOfferUnpaid) {
    SetCoins(250);
    Start({Level(2.0f)});
    Frames(static_cast<int>((2.0f - 0.1f) / Dt));
    ASSERT_GT(Game().Timer(), 0.0f);
    Collect(A);
    Collect(A);
    Collect(A);
    Frames(8);  // the timer has run out, the match is still on its way
    ASSERT_TRUE(Shown(PopupId::EgpPopup));
    ASSERT_EQ(manager_->GetState(), GameManager::State::Playing);
    Frames(20);
    ExpectWonUnpaid();
}

// A colour bomb or fever removal still in flight when the offer opened.
TEST_F(GameManagerEndTest, ABoosterRemovalWhileTheOfferIsOpenWinsAndClosesTheOfferUnpaid) {
    SetCoins(250);
    Start({Level(2.0f)});
    LoseByTime();
    ASSERT_TRUE(Shown(PopupId::EgpPopup));
    RemoveInPlay(A);
    Frames(10);
    ExpectWonUnpaid();
}

// A win behind the offer closes it for good, whether the offer is still opening or shown:
// closing the win popup does not bring the offer back.
class GameManagerWinBehindOfferTest : public GameManagerEndTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameManagerWinBehindOfferTest, TheOfferDoesNotComeBackWhenTheWinPopupCloses) {
    SetCoins(250);
    Start({Level(2.0f)});
    while (Game().Timer() > 0.0f) {
        Frames(1);
    }
    Frames(GetParam());  // frames between the offer's request and the win
    RemoveInPlay(A);
    Frames(20);
    ASSERT_TRUE(Shown(PopupId::WinPopup));
    ASSERT_FALSE(Shown(PopupId::EgpPopup));
    Runtime::FireAndForget(popupManager_->HideAsync(PopupId::WinPopup, false));
    Frames(20);
    EXPECT_FALSE(Shown(PopupId::WinPopup));
    EXPECT_FALSE(Shown(PopupId::EgpPopup));
    EXPECT_FALSE(popupManager_->Panels().IsAnyPanelActive());
    EXPECT_EQ(Coins(), 270);
}

INSTANTIATE_TEST_SUITE_P(Frames, GameManagerWinBehindOfferTest, ::testing::Values(0, 1, 2, 3, 10));

struct WinAfterDeclineCase {
    bool bySpace;
    PopupId losePopup;
    std::int32_t lossReason;
    const char* title;
};

class GameManagerWinAfterDeclineTest : public GameManagerEndTest,
                                       public ::testing::WithParamInterface<WinAfterDeclineCase> {};

// A colour bomb's removals land up to 1.5 s after its tap: the goals met behind the lose
// popup win the level, which was recorded as lost when the offer was declined.
TEST_P(GameManagerWinAfterDeclineTest, GoalsMetBehindTheLosePopupWinTheLevel) {
    SetCoins(250);
    Start({Level(2.0f)});
    if (GetParam().bySpace) {
        for (const Tag kind : {B, C, D, E, F, G}) {
            Collect(kind);
        }
        Collect(B);
        Frames(3);
    } else {
        LoseByTime();
    }
    Press(*Offer().button2);
    ASSERT_TRUE(Shown(GetParam().losePopup));
    ASSERT_EQ(manager_->GetState(), GameManager::State::Lose);

    RemoveInPlay(A);
    Frames(10);
    EXPECT_EQ(manager_->GetState(), GameManager::State::Won);
    EXPECT_FALSE(Shown(GetParam().losePopup));
    EXPECT_TRUE(Shown(PopupId::WinPopup));
    EXPECT_EQ(Coins(), 270);
    EXPECT_EQ(Lives(), 5);  // the life of the level comes back
    EXPECT_EQ(progression_->GetCurrentLevel(), 1);
    EXPECT_THAT(EndReasons(), ElementsAre(GetParam().lossReason, GameManager::ReasonWon));

    // Once won, a further win or loss signal changes nothing.
    manager_->EndGame(EndGameCondition::Win);
    manager_->EndGame(EndGameCondition::LoseOutOfTime);
    Frames(5);
    EXPECT_EQ(Coins(), 270);
    EXPECT_FALSE(Shown(PopupId::EgpPopup));
    EXPECT_EQ(endEvents_.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameManagerWinAfterDeclineTest,
                         ::testing::Values(WinAfterDeclineCase{false, PopupId::LoseOutOfTimePopup, 4, "time"},
                                           WinAfterDeclineCase{true, PopupId::LoseOutOfSpacePopup, 6, "space"}),
                         [](const auto& info) { return std::string(info.param.title); });

// Behind the lose popup a loss signal (the development key, a late timer) does not lose
// the level again.
TEST_F(GameManagerEndTest, ALossSignalBehindTheLosePopupChangesNothing) {
    Start({Level(2.0f)});
    LoseByTime();
    Press(*Offer().button2);
    ASSERT_TRUE(Shown(PopupId::LoseOutOfTimePopup));
    manager_->EndGame(EndGameCondition::LoseOutOfSpace);
    Frames(5);
    EXPECT_TRUE(Shown(PopupId::LoseOutOfTimePopup));
    EXPECT_FALSE(Shown(PopupId::EgpPopup));
    EXPECT_EQ(manager_->GetState(), GameManager::State::Lose);
    EXPECT_THAT(EndReasons(), ElementsAre(4));
}

// Bought and granted; the win lands in the grant's pause: the level is won and the
// grant's resume does not run under the win popup.
TEST_F(GameManagerEndTest, AWinDuringTheGrantStopsTheGrant) {
    SetCoins(250);
    Start({Level(2.0f)});
    LoseByTime();
    Press(*Offer().buyButton);
    Frames(20);  // the offer has hidden; the grant waits
    ASSERT_EQ(manager_->EgpUsed(), 1);
    RemoveInPlay(A);
    Frames(90);
    EXPECT_EQ(manager_->GetState(), GameManager::State::Won);
    EXPECT_TRUE(Shown(PopupId::WinPopup));
    EXPECT_TRUE(Game().IsPaused());
    EXPECT_FALSE(manager_->GetInputHandler()->InputEnabled());
    EXPECT_EQ(Coins(), 170);
}

struct LeaveCase {
    const char* name;
    std::function<void(GameManagerEndTest&)> open;
    PopupId popup;
    std::vector<std::int32_t> reasons;
};

class GameManagerLeaveTest : public GameManagerEndTest, public ::testing::WithParamInterface<LeaveCase> {
public:
    void LoseAndDecline() {
        LoseByTime();
        Press(*Offer().button2);
    }
    void Win() { WinByCollecting(); }
    void OpenOffer() { LoseByTime(); }
    void OpenSettings() {
        manager_->OnSettingsClicked();
        Frames(3);
    }
};

// Leaving the game state (the B key) with a popup of the level open closes it, records a
// quit for a level still open, and gives no life back; the next level starts unpaused
// with its HUD.
TEST_P(GameManagerLeaveTest, LeavingTheGameStateQuitsTheLevelAndClosesItsPopup) {
    SetCoins(250);
    Start({Level(2.0f), Level(2.0f)});
    GetParam().open(*this);
    if (GetParam().popup != PopupId::None) {
        ASSERT_TRUE(Shown(GetParam().popup));
    }
    const int lives = Lives();
    manager_->Teardown();
    Frames(30);
    for (const PopupId id : {PopupId::EgpPopup, PopupId::LoseOutOfTimePopup, PopupId::WinPopup, PopupId::SettingsPopup}) {
        EXPECT_FALSE(Shown(id)) << Runtime::EnumName(id);
    }
    EXPECT_EQ(EndReasons(), GetParam().reasons);
    EXPECT_EQ(Lives(), lives);
    EXPECT_TRUE(scene_.hud->mainCanvasGO->activeSelf());

    manager_->FirstSetup();
    Frames(3);
    EXPECT_FALSE(Game().IsPaused());
    EXPECT_TRUE(manager_->GetInputHandler()->InputEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Popups, GameManagerLeaveTest,
    ::testing::Values(LeaveCase{"None", [](GameManagerEndTest&) {}, PopupId::None, {GameManager::ReasonQuit}},
                      LeaveCase{"Offer", [](GameManagerEndTest& t) { static_cast<GameManagerLeaveTest&>(t).OpenOffer(); },
                                PopupId::EgpPopup, {GameManager::ReasonQuit}},
                      LeaveCase{"Lose",
                                [](GameManagerEndTest& t) { static_cast<GameManagerLeaveTest&>(t).LoseAndDecline(); },
                                PopupId::LoseOutOfTimePopup, {GameManager::ReasonOutOfTime}},
                      LeaveCase{"Win", [](GameManagerEndTest& t) { static_cast<GameManagerLeaveTest&>(t).Win(); },
                                PopupId::WinPopup, {GameManager::ReasonWon}},
                      LeaveCase{"Settings",
                                [](GameManagerEndTest& t) { static_cast<GameManagerLeaveTest&>(t).OpenSettings(); },
                                PopupId::SettingsPopup, {GameManager::ReasonQuit}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A kill at each save of a win ---

// Counts the saves of the three stores the win writes and kills the process, with
// SIGKILL, just before the one numbered killAt (from 1).
struct KillSwitch {
    int saves = 0;
    int killAt = 0;
    void BeforeSave() {
        if (++saves == killAt) {
            ::raise(SIGKILL);
        }
    }
};

class KillingLifeStorage final : public Pemble::Shared::ILifeStorage {
public:
    KillingLifeStorage(std::shared_ptr<Pemble::Shared::ILifeStorage> inner, KillSwitch& kill)
        : inner_(std::move(inner)), kill_(kill) {}
    Pemble::Shared::LifeData& GetLifeData() override { return inner_->GetLifeData(); }
    void SaveLifeData(const Pemble::Shared::LifeData& data) override {
        kill_.BeforeSave();
        inner_->SaveLifeData(data);
    }

private:
    std::shared_ptr<Pemble::Shared::ILifeStorage> inner_;
    KillSwitch& kill_;
};

class KillingProgression final : public Pemble::Shared::ILevelProgressionService {
public:
    KillingProgression(std::shared_ptr<Pemble::Shared::ILevelProgressionService> inner, KillSwitch& kill)
        : inner_(std::move(inner)), kill_(kill) {}
    std::int32_t GetCurrentLevel() const override { return inner_->GetCurrentLevel(); }
    std::int32_t GetLastPlayedId() const override { return inner_->GetLastPlayedId(); }
    void CompleteCurrentLevel() override {
        kill_.BeforeSave();
        inner_->CompleteCurrentLevel();
    }
    void SetCurrentLevel(const std::int32_t level) override {
        kill_.BeforeSave();
        inner_->SetCurrentLevel(level);
    }
    void SetLastPlayedId(const std::int32_t level) override {
        kill_.BeforeSave();
        inner_->SetLastPlayedId(level);
    }

private:
    std::shared_ptr<Pemble::Shared::ILevelProgressionService> inner_;
    KillSwitch& kill_;
};

template <typename T>
class KillingInventoryStorage final : public Pemble::Shared::IInventoryStorage<T> {
public:
    KillingInventoryStorage(std::shared_ptr<Pemble::Shared::IInventoryStorage<T>> inner, KillSwitch& kill)
        : inner_(std::move(inner)), kill_(kill) {}
    std::optional<Pemble::Shared::InventoryItem<T>> GetItem(const T type) const override { return inner_->GetItem(type); }
    Pemble::Shared::InventoryItemDelta<T> UpdateItem(const Pemble::Shared::InventoryItem<T>& item,
                                                     Pemble::Shared::ItemTransactionContextPtr context) override {
        kill_.BeforeSave();
        return inner_->UpdateItem(item, std::move(context));
    }
    Pemble::Shared::InventoryItemDelta<T> UpdateItemWithReceipt(const Pemble::Shared::InventoryItem<T>& item,
                                                                const Pemble::Shared::RewardReceipt& receipt,
                                                                Pemble::Shared::ItemTransactionContextPtr context) override {
        kill_.BeforeSave();
        return inner_->UpdateItemWithReceipt(item, receipt, std::move(context));
    }
    std::optional<std::int64_t> LastPaidReward(const std::string& reward) const override {
        return inner_->LastPaidReward(reward);
    }
    void Clear() override {
        kill_.BeforeSave();
        inner_->Clear();
    }
    bool SavePending() override { return inner_->SavePending(); }

private:
    std::shared_ptr<Pemble::Shared::IInventoryStorage<T>> inner_;
    KillSwitch& kill_;
};

class GameManagerKillTest : public GameManagerEndTest {
protected:
    // One run of the game in a child process over the saves on disk: the stores read
    // them, the start-up step completes a paid level, and level 1 is won while it is
    // still the current level. Saves are counted from the level's start; the child is
    // killed before the save numbered killAt (0: never). Answers the child's status.
    int RunChild(const int killAt) {
        const pid_t child = ::fork();
        if (child == 0) {
            KillSwitch kill{0, 0};
            auto persister = std::make_shared<Pemble::Shared::LocalPersister>(
                std::make_shared<Pemble::Shared::ApplicationPathsProvider>("tiles"));
            auto progression = std::make_shared<KillingProgression>(
                std::make_shared<Pemble::Tiles::LevelProgressionStorage>(persister), kill);
            auto lifeConfig = std::make_shared<Pemble::Shared::TilesLifeConfigProvider>();
            auto lives = std::make_shared<Pemble::Shared::LifeService>(
                std::make_shared<KillingLifeStorage>(
                    std::make_shared<Pemble::Shared::LocalLifeStorage>(persister, lifeConfig), kill),
                bus_, std::make_shared<Pemble::Shared::TimeService>(), progression, lifeConfig);
            auto inventory = std::make_shared<Pemble::Shared::InventoryProvider<QuorrelItemType>>(
                std::make_shared<KillingInventoryStorage<QuorrelItemType>>(
                    std::make_shared<Pemble::Shared::InventoryStorage<QuorrelItemType>>(persister), kill),
                bus_);
            Pemble::Tiles::CompletePaidLevel(*progression, *inventory);
            if (progression->GetCurrentLevel() == 0) {
                levels_->levelConfigs = {Level(), Level()};
                GameManager::Services services = FixtureServices();
                services.levelProgressionService = progression;
                services.lifeService = lives;
                services.inventoryProvider = inventory;
                services.inventoryUpdater = inventory;
                manager_->Inject(services);
                manager_->FirstSetup();
                Frames(2);
                kill.saves = 0;
                kill.killAt = killAt;
                WinByCollecting();
                Frames(5);
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    std::int64_t SavedCoins() {
        Pemble::Shared::InventoryStorage<QuorrelItemType> storage(persister_);
        return storage.GetItem(QuorrelItemType::QuorrelCurrency).value_or(
            Pemble::Shared::InventoryItem<QuorrelItemType>(QuorrelItemType::QuorrelCurrency, 0)).Amount();
    }
    std::int32_t SavedLevel() { return Pemble::Tiles::LevelProgressionStorage(persister_).GetCurrentLevel(); }
};

// Killed before each save of the win (life, coins with their receipt, progression) and
// once after the last, then restarted and replayed: the win is paid once and the level
// is completed, whichever save the kill fell before.
TEST_F(GameManagerKillTest, AKillAtAnySaveOfTheWinNeverPaysTwiceNorLosesTheWin) {
    int writes = 0;
    for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE("killed before save " + std::to_string(killAt));
        std::filesystem::remove_all(root_);
        SetCoins(100);
        const int killed = RunChild(killAt);
        if (!WIFSIGNALED(killed)) {
            ASSERT_TRUE(WIFEXITED(killed) && WEXITSTATUS(killed) == 0);
            writes = killAt - 1;
            EXPECT_EQ(SavedCoins(), 120);
            EXPECT_EQ(SavedLevel(), 1);
            break;
        }
        ASSERT_EQ(WTERMSIG(killed), SIGKILL);
        const int restarted = RunChild(0);
        ASSERT_TRUE(WIFEXITED(restarted) && WEXITSTATUS(restarted) == 0);
        EXPECT_EQ(SavedCoins(), 120);
        EXPECT_EQ(SavedLevel(), 1);
        // A second restart finds the level done and pays nothing more.
        ASSERT_EQ(RunChild(0), 0);
        EXPECT_EQ(SavedCoins(), 120);
        EXPECT_EQ(SavedLevel(), 1);
        ASSERT_LT(killAt, 10) << "the win never finished";
    }
    EXPECT_EQ(writes, 3);  // the life, the coins with their receipt, the progression
}

}  // namespace
