// A write that fails, at each moment the game saves: a win, a level start, a start-up (a
// life due, the first run's coins) and a life regenerating on the idle meta screen, each
// against a full disk, a read-only disk, no permission and a save file that cannot be
// opened, on every file or on one file of the win. The game goes on, says so, and after a
// restart with the disk writable again the coins, the receipt, the progression and the
// lives agree: a win landed whole or not at all.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Pemble/Shared/Services/Currency/CurrencySeeder.hpp"
#include "Pemble/Shared/Services/Currency/TilesCurrencySeedConfigProvider.hpp"
#include "Runtime/SaveFile.hpp"
#include "GameManagerTestSupport.hpp"

namespace {

using namespace TilesTest;
using Coins = Pemble::Shared::InventoryItem<QuorrelItemType>;

constexpr const char* InventoryFile = "_inventory.json";
constexpr const char* ProgressionFile = "_LevelProgression.json";
constexpr const char* LivesFile = "_LifeStorage.json";
constexpr const char* SeedFile = "_seed_data.json";

enum class Moment { Win, LevelStart, StartUp, IdleRegeneration };

struct Fault {
    const char* name;
    int error;          // the errno every write of the files fails with; 0: the files are unopenable
    const char* file;   // the one file that fails; nullptr: every save file
};

// What a restart with space again finds.
struct Saved {
    std::int64_t coins;
    std::optional<std::int64_t> receipt;
    std::int32_t level;
    std::int32_t lives;
};

struct SaveFailureCase {
    Moment moment;
    Fault fault;
    Saved saved;
};

std::shared_ptr<LevelConfig> Level() {
    return MakeLevel({{A, 3}, {B, 3}, {C, 3}, {D, 3}, {E, 3}, {F, 3}, {G, 3}}, {{A, 3}});
}

void PrintTo(const SaveFailureCase& row, std::ostream* out) {
    *out << "moment " << static_cast<int>(row.moment) << ", fault " << row.fault.name;
}

// The game's stores over one persister, as a start makes them.
struct Stores {
    explicit Stores(const std::shared_ptr<Pemble::Shared::EventService>& bus)
        : persister(std::make_shared<Pemble::Shared::LocalPersister>(
              std::make_shared<Pemble::Shared::ApplicationPathsProvider>("tiles"))),
          progression(std::make_shared<Pemble::Tiles::LevelProgressionStorage>(persister)),
          lives(std::make_shared<Pemble::Shared::LifeService>(
              std::make_shared<Pemble::Shared::LocalLifeStorage>(persister, lifeConfig), bus,
              std::make_shared<Pemble::Shared::TimeService>(), progression, lifeConfig)),
          inventory(std::make_shared<Pemble::Shared::InventoryProvider<QuorrelItemType>>(
              std::make_shared<Pemble::Shared::InventoryStorage<QuorrelItemType>>(persister), bus)) {}

    // The start-up steps after the stores: an interrupted win is finished, the first run
    // gets its coins.
    void StartUp() {
        Pemble::Tiles::CompletePaidLevel(*progression, *inventory);
        Vesk::Pemble::Shared::CurrencySeeder(std::make_shared<Vesk::Pemble::Shared::TilesCurrencySeedConfigProvider>(),
                                             persister, inventory, inventory)
            .SeedIfPossible();
    }
    // The given services with these stores in place of the fixture's own.
    GameManager::Services Over(GameManager::Services services) const {
        services.levelProgressionService = progression;
        services.lifeService = lives;
        services.inventoryProvider = inventory;
        services.inventoryUpdater = inventory;
        return services;
    }
    Saved Read() {
        return {inventory->GetItem(QuorrelItemType::QuorrelCurrency).value_or(Coins(QuorrelItemType::QuorrelCurrency, 0)).Amount(),
                inventory->LastPaidReward(GameManager::WinRewardName), progression->GetCurrentLevel(),
                lives->GetData().LifeAmount};
    }

    std::shared_ptr<Pemble::Shared::TilesLifeConfigProvider> lifeConfig =
        std::make_shared<Pemble::Shared::TilesLifeConfigProvider>();
    std::shared_ptr<Pemble::Shared::LocalPersister> persister;
    std::shared_ptr<Pemble::Tiles::LevelProgressionStorage> progression;
    std::shared_ptr<Pemble::Shared::LifeService> lives;
    std::shared_ptr<Pemble::Shared::InventoryProvider<QuorrelItemType>> inventory;
};

class GameManagerSaveFailureTest : public GameManagerFixture, public ::testing::WithParamInterface<SaveFailureCase> {
protected:
    void TearDown() override {
        Runtime::SetWriteFault({});
        GameManagerFixture::TearDown();
    }

    std::filesystem::path Folder() const { return root_ / "pemble" / "tiles"; }
    bool Fails(const std::string& fileName) const {
        return GetParam().fault.file == nullptr || fileName == GetParam().fault.file;
    }

    // The files the fault covers fail from now on: every write with the errno, or each
    // file put out of reach (moved away, a folder in its place) as a file without
    // permission is to a player who is not root.
    void BreakWrites() {
        const Fault fault = GetParam().fault;
        if (fault.error != 0) {
            const std::string folder = Folder().string();
            Runtime::SetWriteFault([this, fault, folder](const std::string& path) {
                const std::string name = std::filesystem::path(path).filename().string();
                return path.rfind(folder, 0) == 0 && Fails(name) ? fault.error : 0;
            });
            return;
        }
        for (const char* name : {InventoryFile, ProgressionFile, LivesFile, SeedFile}) {
            if (!Fails(name)) {
                continue;
            }
            const std::filesystem::path path = Folder() / name;
            if (std::filesystem::exists(path)) {
                std::filesystem::rename(path, root_ / (std::string(name) + ".away"));
            }
            std::filesystem::create_directories(path / "in-the-way");
        }
    }

    // Space again: the fault goes and each file is back as it was.
    void MendWrites() {
        Runtime::SetWriteFault({});
        for (const char* name : {InventoryFile, ProgressionFile, LivesFile, SeedFile}) {
            const std::filesystem::path away = root_ / (std::string(name) + ".away");
            const std::filesystem::path path = Folder() / name;
            if (std::filesystem::is_directory(path)) {
                std::filesystem::remove_all(path);
            }
            if (std::filesystem::exists(away)) {
                std::filesystem::rename(away, path);
            }
        }
    }

    // The level the controller plays, over the given stores.
    void Inject(Stores& stores) {
        levels_->levelConfigs = {Level(), Level()};
        manager_->Inject(stores.Over(FixtureServices()));
    }

    // The player's saves before the fault: 100 coins from the first run, level 1 to play,
    // full lives (the start-up case starts from nothing, with a life due).
    void SaveBefore(const Moment moment) {
        Stores before(bus_);
        if (moment == Moment::StartUp) {
            before.lives->UseLife(1, 0);
            before.lives->UseLife(2, 0);
            utc_->Advance(Runtime::TimeSpan::FromSeconds(61.0));  // one life due at the next start
            return;
        }
        before.StartUp();
        if (moment == Moment::IdleRegeneration) {
            before.lives->UseLife(1, 0);
        }
    }

    bool LoggedAbout(const std::string& fileName) const {
        for (const std::string& line : log_->lines) {
            if (line.find(fileName) != std::string::npos &&
                (line.find("kept in memory") != std::string::npos || line.find("memory only") != std::string::npos)) {
                return true;
            }
        }
        return false;
    }
};

TEST_P(GameManagerSaveFailureTest, TheGameGoesOnAndARestartFindsTheWinWholeOrNotAtAll) {
    const SaveFailureCase& row = GetParam();
    SaveBefore(row.moment);
    switch (row.moment) {
        case Moment::Win: {
            Stores stores(bus_);
            Inject(stores);
            manager_->FirstSetup();
            Frames(2);
            BreakWrites();
            ASSERT_NO_THROW(WinByCollecting());
            Frames(5);
            EXPECT_EQ(manager_->GetState(), GameManager::State::Won);
            EXPECT_TRUE(Shown(PopupId::WinPopup));
            EXPECT_EQ(stores.Read().coins, 120);  // shown: the win is kept in memory
            break;
        }
        case Moment::LevelStart: {
            Stores stores(bus_);
            BreakWrites();
            Inject(stores);
            ASSERT_NO_THROW(manager_->FirstSetup());
            Frames(2);
            EXPECT_EQ(stores.Read().lives, 4);
            // The level is played to its end: the touch input exists and the win counts.
            ASSERT_NO_THROW(WinByCollecting());
            EXPECT_EQ(manager_->GetState(), GameManager::State::Won);
            break;
        }
        case Moment::StartUp: {
            BreakWrites();
            std::optional<Stores> stores;
            ASSERT_NO_THROW(stores.emplace(bus_));
            ASSERT_NO_THROW(stores->StartUp());
            // A lives file out of reach reads as full lives, kept in memory.
            EXPECT_EQ(stores->Read().lives, row.fault.error == 0 ? 5 : 4);
            EXPECT_EQ(stores->Read().coins, 100);
            break;
        }
        case Moment::IdleRegeneration: {
            Stores stores(bus_);
            BreakWrites();
            utc_->Advance(Runtime::TimeSpan::FromSeconds(61.0));
            ASSERT_NO_THROW(stores.lives->Update());
            EXPECT_EQ(stores.Read().lives, 5);
            break;
        }
    }
    // Each store that failed says so, naming its file. The progression is written only
    // by a win whose reward was saved.
    std::vector<std::string> written = {LivesFile, InventoryFile};
    if (row.moment == Moment::Win && !Fails(InventoryFile)) {
        written.emplace_back(ProgressionFile);
    }
    if (row.moment == Moment::IdleRegeneration) {
        written = {LivesFile};
    }
    for (const std::string& name : written) {
        if (Fails(name)) {
            EXPECT_TRUE(LoggedAbout(name)) << name << " failed without a word";
        }
    }

    MendWrites();
    Stores restarted(bus_);
    restarted.StartUp();
    const Saved saved = restarted.Read();
    EXPECT_EQ(saved.coins, row.saved.coins);
    EXPECT_EQ(saved.receipt, row.saved.receipt);
    EXPECT_EQ(saved.level, row.saved.level);
    EXPECT_EQ(saved.lives, row.saved.lives);
    // And the restart's own saves reach the disk: a second restart reads the same.
    Stores again(bus_);
    again.StartUp();
    const Saved twice = again.Read();
    EXPECT_EQ(twice.coins, row.saved.coins);
    EXPECT_EQ(twice.receipt, row.saved.receipt);
    EXPECT_EQ(twice.level, row.saved.level);
}

constexpr Fault NoSpace{"NoSpace", ENOSPC, nullptr};
constexpr Fault ReadOnly{"ReadOnly", EROFS, nullptr};
constexpr Fault NoPermission{"NoPermission", EACCES, nullptr};
constexpr Fault Unopenable{"Unopenable", 0, nullptr};
constexpr Fault InventoryUnopenable{"InventoryUnopenable", 0, InventoryFile};
constexpr Fault InventoryFull{"InventoryFull", ENOSPC, InventoryFile};
constexpr Fault ProgressionUnopenable{"ProgressionUnopenable", 0, ProgressionFile};
constexpr Fault ProgressionFull{"ProgressionFull", ENOSPC, ProgressionFile};

// Nothing of the win lands; the life used at the start stays used.
constexpr Saved WinLost{100, std::nullopt, 0, 4};
// The reward's file alone fails: the win's life lands, the coins and the level do not.
constexpr Saved RewardLost{100, std::nullopt, 0, 5};
// The win lands whole; its life comes back.
constexpr Saved WinWhole{120, 0, 1, 5};
// A failed start-up leaves nothing: the restart grants the coins and the due life itself.
constexpr Saved StartedAgain{100, std::nullopt, 0, 4};
// A level start whose save failed: the life comes back at the restart.
constexpr Saved LifeBack{100, std::nullopt, 0, 5};
// The idle life: lost with its save, granted by the restart (its due time has passed).
constexpr Saved Regenerated{100, std::nullopt, 0, 5};

std::string CaseName(const ::testing::TestParamInfo<SaveFailureCase>& info) {
    static constexpr const char* moments[] = {"Win", "LevelStart", "StartUp", "IdleRegeneration"};
    return std::string(moments[static_cast<int>(info.param.moment)]) + "_" + info.param.fault.name;
}

INSTANTIATE_TEST_SUITE_P(
    Writes, GameManagerSaveFailureTest,
    ::testing::Values(
        SaveFailureCase{Moment::Win, NoSpace, WinLost}, SaveFailureCase{Moment::Win, ReadOnly, WinLost},
        SaveFailureCase{Moment::Win, NoPermission, WinLost}, SaveFailureCase{Moment::Win, Unopenable, WinLost},
        SaveFailureCase{Moment::Win, InventoryUnopenable, RewardLost},
        SaveFailureCase{Moment::Win, InventoryFull, RewardLost},
        SaveFailureCase{Moment::Win, ProgressionUnopenable, WinWhole},
        SaveFailureCase{Moment::Win, ProgressionFull, WinWhole},
        SaveFailureCase{Moment::LevelStart, NoSpace, LifeBack}, SaveFailureCase{Moment::LevelStart, ReadOnly, LifeBack},
        SaveFailureCase{Moment::LevelStart, NoPermission, LifeBack},
        SaveFailureCase{Moment::LevelStart, Unopenable, LifeBack},
        SaveFailureCase{Moment::StartUp, NoSpace, StartedAgain}, SaveFailureCase{Moment::StartUp, ReadOnly, StartedAgain},
        SaveFailureCase{Moment::StartUp, NoPermission, StartedAgain},
        SaveFailureCase{Moment::StartUp, Unopenable, StartedAgain},
        SaveFailureCase{Moment::StartUp, InventoryFull, StartedAgain},
        SaveFailureCase{Moment::IdleRegeneration, NoSpace, Regenerated},
        SaveFailureCase{Moment::IdleRegeneration, ReadOnly, Regenerated},
        SaveFailureCase{Moment::IdleRegeneration, NoPermission, Regenerated},
        SaveFailureCase{Moment::IdleRegeneration, Unopenable, Regenerated}),
    CaseName);

}  // namespace

namespace {

using namespace TilesTest;

class DamagedProgressionTest : public GameManagerFixture {};

// The progression file is damaged (kept aside) while the inventory's receipt says level 3
// was the last paid: the player goes on at level 4, and a level at or below the receipt
// replayed by hand pays nothing.
TEST_F(DamagedProgressionTest, TheReceiptRestoresTheProgressionAndNoLevelBelowItIsPaidAgain) {
    const std::filesystem::path folder = root_ / "pemble" / "tiles";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "_LevelProgression.json") << "{\"currentLevel\":";
    std::ofstream(folder / "_inventory.json")
        << "{\"Items\":[{\"ItemType\":112001,\"Amount\":160}],\"PaidRewards\":{\"LevelWin\":2}}\n";
    Stores stores(bus_);
    stores.StartUp();
    EXPECT_EQ(stores.progression->GetCurrentLevel(), 3);
    EXPECT_EQ(stores.progression->GetLastPlayedId(), -1);
    EXPECT_TRUE(log_->ContainsPart("behind the last paid win"));
    EXPECT_EQ(Pemble::Tiles::LevelProgressionStorage(std::make_shared<Pemble::Shared::LocalPersister>(
                                                         std::make_shared<Pemble::Shared::ApplicationPathsProvider>("tiles")))
                  .GetCurrentLevel(),
              3);

    for (const std::int32_t level : {0, 2}) {
        SCOPED_TRACE("replayed level " + std::to_string(level + 1));
        stores.progression->SetCurrentLevel(level);
        levels_->levelConfigs = {Level(), Level(), Level(), Level()};
        manager_->Inject(stores.Over(FixtureServices()));
        manager_->FirstSetup();
        Frames(2);
        WinByCollecting();
        EXPECT_EQ(manager_->GetState(), GameManager::State::Won);
        EXPECT_EQ(stores.Read().coins, 160);
        EXPECT_EQ(stores.progression->GetCurrentLevel(), level + 1);
        manager_->Teardown();
    }
}

}  // namespace

namespace {

using namespace TilesTest;

class HeldWinTest : public GameManagerFixture {};

// A win whose reward could not be saved holds its completion back; once space is back,
// the next level start writes the reward and completes the level before choosing, so the
// player goes on at level 2 with the 20 coins, paid once.
TEST_F(HeldWinTest, AWinHeldByAFailedSaveIsCompletedAtTheNextLevelStartOnceTheRewardIsSaved) {
    Stores stores(bus_);
    stores.StartUp();
    levels_->levelConfigs = {Level(), Level()};
    manager_->Inject(stores.Over(FixtureServices()));
    manager_->FirstSetup();
    Frames(2);
    Runtime::SetWriteFault([](const std::string& path) { return path.ends_with("_inventory.json") ? ENOSPC : 0; });
    WinByCollecting();
    EXPECT_EQ(stores.progression->GetCurrentLevel(), 0);
    EXPECT_TRUE(log_->ContainsPart("Level 1 was won but its reward could not be saved"));
    manager_->Teardown();

    Runtime::SetWriteFault({});
    manager_->FirstSetup();
    Frames(2);
    EXPECT_EQ(starts_.back().levelId, 1);
    Stores restarted(bus_);
    EXPECT_EQ(restarted.Read().coins, 120);
    EXPECT_EQ(restarted.Read().receipt, 0);
    EXPECT_EQ(restarted.Read().level, 1);
}

}  // namespace
