/*
 * Checks the first-run currency grant across simulated game starts, then the coin cheats built on
 * the same inventory and the round id generator. Start rebuilds the provider over the save folder
 * and runs the seeder, so what passes from one start to the next is the inventory file and the
 * seed record. The tests damage, delete or block those two files between starts and compare the
 * balance, the published changes and the record text.
 */
#include <cerrno>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Pemble/Shared/RUVO/Identity/IIdentityManager.hpp"
#include "TestSupport/LoggedInPlayer.hpp"
#include "Pemble/Shared/RUVO/Tracking/TrackingTimeUtil.hpp"
#include "Pemble/Shared/Root/GameRoundIdGenerator.hpp"
#include "Pemble/Shared/Services/Currency/CurrencyConsoleCommands.hpp"
#include "Pemble/Shared/Services/Currency/CurrencySeeder.hpp"
#include "Pemble/Shared/Services/Currency/TilesCurrencySeedConfigProvider.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryProvider.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryStorage.hpp"
#include "Runtime/SaveFile.hpp"
#include "SaveFileFixture.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"

using Vesk::Constants::QuorrelItemType;
using Vesk::Pemble::Shared::CurrencySeedConfig;
using Vesk::Pemble::Shared::CurrencySeeder;
using Vesk::Pemble::Shared::ICurrencySeedConfigProvider;
using Vesk::Pemble::Shared::TilesCurrencySeedConfigProvider;
using Item = Pemble::Shared::InventoryItem<QuorrelItemType>;
using UpdatedEvent = Pemble::Shared::InventoryItemUpdatedEvent<QuorrelItemType>;
using ::testing::ElementsAre;

namespace {

constexpr QuorrelItemType Coins = QuorrelItemType::QuorrelCurrency;
constexpr const char* SeedFile = "_seed_data.json";

class ListConfig final : public ICurrencySeedConfigProvider {
public:
    // The list is held by value, so the reference from GetConfig is good for as long as this
    // object lives.
    explicit ListConfig(std::vector<CurrencySeedConfig> config) : config_(std::move(config)) {}
    const std::vector<CurrencySeedConfig>& GetConfig() const override { return config_; }

private:
    std::vector<CurrencySeedConfig> config_;
};

class CurrencySeederTest : public StateTest::SaveFileFixture {
protected:
    // A game start: the inventory, then the seeder, which grants what is missing.
    void Start(std::shared_ptr<ICurrencySeedConfigProvider> config = std::make_shared<TilesCurrencySeedConfigProvider>()) {
        NewPersister();
        provider = std::make_shared<Pemble::Shared::InventoryProvider<QuorrelItemType>>(
            std::make_shared<Pemble::Shared::InventoryStorage<QuorrelItemType>>(persister), bus);
        // Subscribed before seeding, so the grant itself lands in changes. Only the first delta of
        // an event is kept, and a later Start does not clear the list.
        bus->Subscribe<UpdatedEvent>(Pemble::Shared::EventDelegate<UpdatedEvent>(
            [this](const UpdatedEvent& e) { changes.push_back(e.Deltas().at(0).AmountDelta()); }));
        // The one provider fills both inventory roles of the seeder, so the grant goes through the
        // same object that Balance reads.
        CurrencySeeder(std::move(config), persister, provider, provider).SeedIfPossible();
    }

    // An item that was never stored counts as 0.
    std::int64_t Balance() { return provider->GetItem(Coins).value_or(Item(Coins, 0)).Amount(); }

    std::shared_ptr<Pemble::Shared::InventoryProvider<QuorrelItemType>> provider;
    std::vector<std::int64_t> changes;
};

}  // namespace

TEST_F(CurrencySeederTest, TheFirstRunGrantsOneHundredCoinsOnce) {
    Start();
    EXPECT_EQ(Balance(), 100);
    EXPECT_THAT(changes, ElementsAre(100));
    EXPECT_EQ(ReadSave(SeedFile), "{\"seededCurrencies\":[112001]}\n");

    Start();
    Start();
    EXPECT_EQ(Balance(), 100);
    // Still a single entry after three starts, so the later two published no change at all.
    EXPECT_THAT(changes, ElementsAre(100));
}

// The seed record lost, emptied or damaged while the inventory still holds the coins: the
// first-run grant is not paid again (120 stays 120), and the record is written anew.
TEST_F(CurrencySeederTest, ALostOrDamagedSeedFileNeverGrantsAgainWhileTheInventoryHoldsTheCoins) {
    // An empty file, a torn one, and nullptr for a deleted one. The element type is spelled out
    // because nullptr and string literals do not deduce to a common type.
    for (const char* seedFile : std::initializer_list<const char*>{"", "{\"seededCurrencies\":", nullptr}) {
        // Each case begins as a first run: 100 granted plus 20 gives 120, and a repeated grant
        // would show as 220.
        std::filesystem::remove_all(root);
        Start();
        provider->ApplyDelta(Item(Coins, 20), nullptr);
        if (seedFile == nullptr) {
            std::filesystem::remove(SavePath(SeedFile));
        } else {
            WriteSave(SeedFile, seedFile);
        }
        Start();
        EXPECT_EQ(Balance(), 120) << (seedFile ? seedFile : "(no seed file)");
        EXPECT_EQ(ReadSave(SeedFile), "{\"seededCurrencies\":[112001]}\n");
        EXPECT_EQ(KeptAside(SeedFile).size(), seedFile == nullptr ? 0u : 1u);
        EXPECT_TRUE(Logged("the inventory already holds it"));
    }
}

TEST_F(CurrencySeederTest, DeletingTheSeedFileAndTheInventoryGrantsTheCoinsAgain) {
    Start();
    // Leaves 70, so the final 100 can only be a fresh grant: keeping the old balance would give
    // 70, and adding to it 170.
    provider->ApplyDelta(Item(Coins, -30), nullptr);
    std::filesystem::remove(SavePath(SeedFile));
    std::filesystem::remove(SavePath("_inventory.json"));

    Start();

    EXPECT_EQ(Balance(), 100);
}

TEST_F(CurrencySeederTest, ATypeAlreadyGrantedIsSkippedWhateverItsAmount) {
    Start();
    Start(std::make_shared<ListConfig>(std::vector<CurrencySeedConfig>{
        CurrencySeedConfig(Coins, 5000), CurrencySeedConfig(QuorrelItemType::QuorrelOneLife, 2)}));
    // Coins are already in the record, so the 5000 is neither added nor used as a top-up. The new
    // type is still granted and appended to the record.
    EXPECT_EQ(Balance(), 100);
    EXPECT_EQ(ReadSave(SeedFile), "{\"seededCurrencies\":[112001,112002]}\n");
}

TEST_F(CurrencySeederTest, AnUnreadableSeedFileIsKeptAsideAndTheGrantIsMadeAgain) {
    // Well-formed JSON with text where a number belongs. No inventory holds the coins here, so the
    // grant goes ahead.
    WriteSave(SeedFile, "{\"seededCurrencies\":[\"coins\"]}");
    ASSERT_NO_THROW(Start());
    EXPECT_EQ(Balance(), 100);
    EXPECT_EQ(KeptAside(SeedFile).size(), 1u);
    EXPECT_TRUE(Logged("CurrencySeeder: the saved data could not be read"));
    EXPECT_EQ(ReadSave(SeedFile), "{\"seededCurrencies\":[112001]}\n");
}

TEST_F(CurrencySeederTest, CoinCheatsChangeTheBalanceWhichNeverGoesBelowZero) {
    Start();
    Vesk::Pemble::Shared::CurrencyConsoleCommands cheats(provider);
    cheats.CashAdd(500);
    cheats.AddCash1000();
    // 100 + 500 + 1000 is 1600, so only 1600 can be taken; the change reported is -1600, not
    // -5000.
    cheats.Remove5000Cash();
    EXPECT_EQ(Balance(), 0);
    cheats.AddCash5000();
    cheats.Remove1000Cash();
    // Written as a subtraction because 2147483648 does not fit an int. Negating this value needs
    // 64 bits, and the gain of 2147483648 comes on top of 5000 - 1000 = 4000.
    cheats.CashRemove(-2147483647 - 1);  // removing a negative amount adds it
    EXPECT_EQ(Balance(), 4000 + 2147483648LL);
    EXPECT_THAT(changes, ElementsAre(100, 500, 1000, -1600, 5000, -1000, 2147483648LL));
}

TEST(CurrencyConsoleCommandsTest, TheButtonsAreInTheCurrencyGroupInTableOrder) {
    using namespace Vesk::VeskConsole;
    const auto& methods = ConsoleTypes::Of<Vesk::Pemble::Shared::CurrencyConsoleCommands>().DeclaredMethods();
    ASSERT_EQ(methods.size(), 6u);
    std::vector<std::string> captions;
    int lastOrder = -1;
    // The first two declared methods are passed over; the remaining four must each carry a button
    // as their first attribute.
    for (std::size_t i = 2; i < methods.size(); ++i) {
        const auto* button = dynamic_cast<const CMDButton*>(methods[i]->attributes.at(0).get());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->AbsolutePath, "/Cheats/Currency");
        // Strictly greater, so two buttons sharing an order fail, as does a first order below 0.
        EXPECT_GT(button->ShowOrder, lastOrder);
        lastOrder = button->ShowOrder;
        captions.push_back(button->text.value_or(""));
    }
    EXPECT_THAT(captions, ElementsAre("Add 1000 Cash", "Add 5000 Cash", "Remove 1000 Cash", "Remove 5000 Cash"));
}

TEST(GameRoundIdGeneratorTest, ARoundIdIsTheUtcSecondCountPlusTheCoreUserId) {
    const auto clock = std::make_shared<Runtime::ManualClock>(Runtime::DateTime::FromUnixTimeSeconds(1'700'000'000));
    Runtime::SetClock(clock);
    const auto player = std::make_shared<TestSupport::LoggedInPlayer>(0, 0);
    player->coreUserId = 1000;
    const Vesk::Pemble::Shared::GameRoundIdGenerator generator(
        std::make_shared<Vesk::Pemble::Shared::TrackingTimeUtil>(), player);

    EXPECT_EQ(generator.NewGameRoundId(), 1'700'001'000);
    // Part of a second is dropped, not rounded: 999 ms later the count is still 1'700'000'000.
    clock->Advance(Runtime::TimeSpan::FromMilliseconds(999));
    EXPECT_EQ(generator.NewGameRoundId(), 1'700'001'000);  // the same second
    player->coreUserId = INT64_MAX;                          // wraps, never overflows
    // INT64_MAX + 1 wraps to INT64_MIN, which leaves 1'699'999'999 of the seconds to add.
    EXPECT_EQ(generator.NewGameRoundId(), INT64_MIN + 1'699'999'999);
    // The clock is shared by the whole process, so the manual one must not stay in place for later
    // tests.
    Runtime::SetClock(nullptr);
}

// The inventory cannot be written at the first start: the grant is not recorded ahead of
// the coins, so the next start with space grants them, once.
TEST_F(CurrencySeederTest, AGrantWhoseCoinsCouldNotBeSavedIsNotRecordedAndIsMadeAtTheNextStart) {
    // Only the inventory path fails, with a full-disk error; 0 lets other writes through. The seed
    // file could therefore be written, and its absence below shows that the seeder held the record
    // back.
    Runtime::SetWriteFault([](const std::string& path) {
        return path.ends_with("_inventory.json") ? ENOSPC : 0;
    });
    Start();
    Runtime::SetWriteFault({});
    // These coins exist only in the memory of this provider.
    EXPECT_EQ(Balance(), 100);
    EXPECT_FALSE(std::filesystem::exists(SavePath(SeedFile)));
    EXPECT_TRUE(Logged("the first-run grant of item type 112001 is recorded once it is"));

    // The new provider finds neither coins nor a record on disk and grants again. Had the record
    // been written ahead of the coins, this start would skip the grant and leave the balance at 0.
    Start();
    EXPECT_EQ(Balance(), 100);
    EXPECT_EQ(ReadSave(SeedFile), "{\"seededCurrencies\":[112001]}\n");
    Start();
    EXPECT_EQ(Balance(), 100);
}
