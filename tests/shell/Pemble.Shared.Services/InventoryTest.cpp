#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Pemble/Shared/Services/Inventory/InventoryProvider.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryStorage.hpp"
#include "SaveFileFixture.hpp"
#include "Vesk/Constants/QuorrelItems.hpp"

using namespace Pemble::Shared;
using Vesk::Constants::QuorrelItemType;
using Item = InventoryItem<QuorrelItemType>;
using Delta = InventoryItemDelta<QuorrelItemType>;
using UpdatedEvent = InventoryItemUpdatedEvent<QuorrelItemType>;

namespace {

constexpr QuorrelItemType Coins = QuorrelItemType::QuorrelCurrency;
constexpr QuorrelItemType OneLife = QuorrelItemType::QuorrelOneLife;
constexpr const char* InventoryFile = "_inventory.json";

class InventoryTest : public StateTest::SaveFileFixture {
protected:
    void SetUp() override {
        SaveFileFixture::SetUp();
        Start();
    }

    // A (re)start of the game: new storage and provider over the same folder.
    void Start() {
        storage = std::make_shared<InventoryStorage<QuorrelItemType>>(persister);
        provider = std::make_shared<InventoryProvider<QuorrelItemType>>(storage, bus);
        bus->Subscribe<UpdatedEvent>(EventDelegate<UpdatedEvent>([this](const UpdatedEvent& e) {
            for (const Delta& d : e.Deltas()) {
                deltas.push_back(d);
                // What a handler reads during the event: the cache is already flushed.
                balanceSeenByHandler = provider->GetItem(d.ItemType())->Amount();
            }
        }));
    }

    std::shared_ptr<InventoryStorage<QuorrelItemType>> storage;
    std::shared_ptr<InventoryProvider<QuorrelItemType>> provider;
    std::vector<Delta> deltas;
    std::int64_t balanceSeenByHandler = -1;
};

}  // namespace

TEST_F(InventoryTest, NothingIsWrittenBeforeTheFirstChange) {
    EXPECT_FALSE(provider->GetItem(Coins).has_value());
    EXPECT_FALSE(std::filesystem::exists(SavePath(InventoryFile)));
}

TEST_F(InventoryTest, AddingToAnEmptyInventoryStoresOneItemWritesItAndPublishesItsDelta) {
    provider->ApplyDelta(Item(Coins, 100), nullptr);

    EXPECT_EQ(ReadSave(InventoryFile), "{\"Items\":[{\"ItemType\":112001,\"Amount\":100}]}\n");
    ASSERT_EQ(deltas.size(), 1u);
    EXPECT_EQ(deltas[0].ItemType(), Coins);
    EXPECT_EQ(deltas[0].NewAmount(), 100);
    EXPECT_EQ(deltas[0].AmountDelta(), 100);
    EXPECT_EQ(deltas[0].Context(), nullptr);
    EXPECT_EQ(balanceSeenByHandler, 100);
}

struct BalanceChange {
    std::int64_t start;
    std::int64_t change;
    std::int64_t stored;
    std::int64_t reported;
};

class InventoryBalanceTest : public InventoryTest, public ::testing::WithParamInterface<BalanceChange> {};

// A spend larger than the balance stores 0 and reports the change really made.
TEST_P(InventoryBalanceTest, ApplyDeltaNeverGoesBelowZeroAndReportsTheChangeMade) {
    const BalanceChange c = GetParam();
    provider->UpdateItem(Item(Coins, c.start), nullptr);
    deltas.clear();

    provider->ApplyDelta(Item(Coins, c.change), nullptr);

    EXPECT_EQ(provider->GetItem(Coins)->Amount(), c.stored);
    ASSERT_EQ(deltas.size(), 1u);
    EXPECT_EQ(deltas[0].NewAmount(), c.stored);
    EXPECT_EQ(deltas[0].AmountDelta(), c.reported);
    EXPECT_EQ(ReadSave(InventoryFile),
              "{\"Items\":[{\"ItemType\":112001,\"Amount\":" + std::to_string(c.stored) + "}]}\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, InventoryBalanceTest,
                         ::testing::Values(BalanceChange{120, -20, 100, -20},  // an ordinary spend
                                           BalanceChange{30, -100, 0, -30},    // more than the balance
                                           BalanceChange{0, -100, 0, 0},       // nothing to take
                                           BalanceChange{-5, 3, 0, 5},         // -5 + 3 clamps to 0
                                           BalanceChange{100, 0, 100, 0}));

TEST_F(InventoryTest, TheCacheAnswersNoneUntilAChangeFlushesIt) {
    EXPECT_FALSE(provider->GetItem(Coins).has_value());
    // Stored behind the provider's back: the cached none stands.
    storage->UpdateItem(Item(Coins, 50), nullptr);
    EXPECT_FALSE(provider->GetItem(Coins).has_value());

    provider->ApplyDelta(Item(Coins, 10), nullptr);  // reads the storage, not the cache
    EXPECT_EQ(provider->GetItem(Coins)->Amount(), 60);

    storage->UpdateItem(Item(Coins, 70), nullptr);
    EXPECT_EQ(provider->GetItem(Coins)->Amount(), 60);
    provider->FlushCache(Coins);
    EXPECT_EQ(provider->GetItem(Coins)->Amount(), 70);
}

TEST_F(InventoryTest, UpdateItemReplacesTheItemOfItsTypeAndMovesItToTheEnd) {
    provider->UpdateItem(Item(Coins, 10), nullptr);
    provider->UpdateItem(Item(OneLife, 2), nullptr);
    provider->UpdateItem(Item(Coins, -5), nullptr);  // stored as given, not clamped

    EXPECT_EQ(ReadSave(InventoryFile),
              "{\"Items\":[{\"ItemType\":112002,\"Amount\":2},{\"ItemType\":112001,\"Amount\":-5}]}\n");
    ASSERT_EQ(deltas.size(), 3u);
    EXPECT_EQ(deltas[2].AmountDelta(), -15);
}

TEST_F(InventoryTest, ClearWritesAnEmptyListAndPublishesNothing) {
    provider->ApplyDelta(Item(Coins, 100), nullptr);
    deltas.clear();

    provider->Clear();

    EXPECT_EQ(ReadSave(InventoryFile), "{\"Items\":[]}\n");
    EXPECT_TRUE(deltas.empty());
    EXPECT_FALSE(provider->GetItem(Coins).has_value());
}

TEST_F(InventoryTest, BalancesSurviveARestart) {
    provider->ApplyDelta(Item(Coins, 100), nullptr);
    provider->ApplyDelta(Item(Coins, -30), nullptr);

    NewPersister();
    Start();

    EXPECT_EQ(provider->GetItem(Coins)->Amount(), 70);
}

TEST_F(InventoryTest, TheContextIsCarriedIntoTheDelta) {
    const ItemTransactionContextPtr context = ItemTransactionContext::Builder().TxnRef("t-1").Build();
    provider->ApplyDelta(Item(Coins, 5), context);
    ASSERT_EQ(deltas.size(), 1u);
    EXPECT_EQ(deltas[0].Context(), context);
}

TEST_F(InventoryTest, AnItemTypeTheEnumerationDoesNotNameIsKept) {
    WriteSave(InventoryFile, "{\"Items\":[{\"ItemType\":999,\"Amount\":7}]}");
    Start();
    provider->ApplyDelta(Item(Coins, 1), nullptr);
    EXPECT_EQ(ReadSave(InventoryFile),
              "{\"Items\":[{\"ItemType\":999,\"Amount\":7},{\"ItemType\":112001,\"Amount\":1}]}\n");
}

TEST_F(InventoryTest, AFileWithoutItemsReadsAsEmpty) {
    WriteSave(InventoryFile, "{\"Items\":null}");
    Start();
    EXPECT_FALSE(provider->GetItem(Coins).has_value());
    EXPECT_TRUE(KeptAside(InventoryFile).empty());
}

class InventoryBadSaveTest : public InventoryTest, public ::testing::WithParamInterface<const char*> {};

// A torn, corrupt or hand-edited file never stops start-up and is never lost: it is kept
// aside, the inventory starts empty and says so in the log.
TEST_P(InventoryBadSaveTest, IsKeptAsideAndTheInventoryStartsEmpty) {
    const std::string text = GetParam();
    WriteSave(InventoryFile, text);

    ASSERT_NO_THROW(Start());

    EXPECT_FALSE(provider->GetItem(Coins).has_value());
    const auto kept = KeptAside(InventoryFile);
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    EXPECT_TRUE(Logged("Inventory: the saved data could not be read"));
    EXPECT_FALSE(std::filesystem::exists(SavePath(InventoryFile)));
}

INSTANTIATE_TEST_SUITE_P(Files, InventoryBadSaveTest,
                         ::testing::Values("",                                                           // zero bytes
                                           "{\"Items\":[{\"ItemType\":112001,\"Amo",                     // torn
                                           "[1,2,3]",                                                    // not an object
                                           "{\"Items\":{}}",                                             // not a list
                                           "{\"Items\":[{\"ItemType\":\"coins\",\"Amount\":1}]}",        // a text type
                                           "{\"Items\":[{\"ItemType\":112001,\"Amount\":1.5}]}",         // a fraction
                                           "{\"Items\":[{\"ItemType\":112001,\"Amount\":1e30}]}",        // too large
                                           "{\"Items\":[{\"ItemType\":4294967296,\"Amount\":1}]}",       // not 32 bits
                                           "{\"Items\":[{\"ItemType\":112001}]}"));                      // no amount

TEST(InventoryItemTest, ItemsOfOneTypeAreEqualWhateverTheirAmounts) {
    EXPECT_EQ(Item(Coins, 1), Item(Coins, 2));
    EXPECT_NE(Item(Coins, 1), Item(OneLife, 1));
    EXPECT_EQ(Item(Coins, 9).GetHashCode(), 112001);
    const Item item(Coins, 10);
    EXPECT_EQ(item.ChangeBalance(-25).Amount(), 0);
    EXPECT_EQ(item.SetBalance(-25).Amount(), -25);
    EXPECT_EQ(item.Amount(), 10);
}

TEST(InventoryItemUpdatedEventTest, AnEventBuiltFromAListKeepsItsOwnCopy) {
    std::vector<Delta> list{Delta(Coins, 1, 1, nullptr)};
    const UpdatedEvent event(list);
    list.push_back(Delta(Coins, 2, 1, nullptr));
    EXPECT_EQ(event.Deltas().size(), 1u);
}

// A reward is paid once per id: the balance and its receipt are one write, the receipt
// survives a restart, and a second payment for the same id changes and announces nothing.
TEST_F(InventoryTest, ARewardIsPaidOncePerIdWithItsReceiptInTheSameWrite) {
    provider->ApplyDelta(Item(Coins, 100), nullptr);
    deltas.clear();
    EXPECT_TRUE(provider->ApplyRewardOnce(Item(Coins, 20), RewardReceipt{"LevelWin", 0}, nullptr));
    EXPECT_EQ(ReadSave(InventoryFile),
              "{\"Items\":[{\"ItemType\":112001,\"Amount\":120}],\"PaidRewards\":{\"LevelWin\":0}}\n");
    ASSERT_EQ(deltas.size(), 1u);
    EXPECT_EQ(deltas[0].AmountDelta(), 20);

    NewPersister();
    deltas.clear();
    Start();
    EXPECT_EQ(provider->LastPaidReward("LevelWin"), 0);
    EXPECT_FALSE(provider->ApplyRewardOnce(Item(Coins, 20), RewardReceipt{"LevelWin", 0}, nullptr));
    EXPECT_EQ(provider->GetItem(Coins)->Amount(), 120);
    EXPECT_TRUE(deltas.empty());
    EXPECT_TRUE(provider->ApplyRewardOnce(Item(Coins, 20), RewardReceipt{"LevelWin", 2}, nullptr));
    EXPECT_EQ(provider->GetItem(Coins)->Amount(), 140);
    EXPECT_EQ(provider->LastPaidReward("LevelWin"), 2);
    // Ids only grow: an id below the receipt (a level replayed) is never paid again.
    EXPECT_FALSE(provider->ApplyRewardOnce(Item(Coins, 20), RewardReceipt{"LevelWin", 1}, nullptr));
    EXPECT_EQ(provider->GetItem(Coins)->Amount(), 140);
    EXPECT_EQ(provider->LastPaidReward("Other"), std::nullopt);
}

// A reward of 0 (the coin cap reached) still records its receipt and announces nothing.
TEST_F(InventoryTest, ARewardOfNothingRecordsItsReceiptQuietly) {
    EXPECT_TRUE(provider->ApplyRewardOnce(Item(Coins, 0), RewardReceipt{"LevelWin", 4}, nullptr));
    EXPECT_TRUE(deltas.empty());
    EXPECT_EQ(provider->LastPaidReward("LevelWin"), 4);
}

// Today's files, without receipts, read as before; a damaged receipt is damage like any other.
TEST_F(InventoryTest, AFileWithoutReceiptsReadsAsBeforeAndABadReceiptIsKeptAside) {
    WriteSave(InventoryFile, "{\"Items\":[{\"ItemType\":112001,\"Amount\":70}]}\n");
    NewPersister();
    Start();
    EXPECT_EQ(provider->GetItem(Coins)->Amount(), 70);
    EXPECT_EQ(provider->LastPaidReward("LevelWin"), std::nullopt);

    WriteSave(InventoryFile, "{\"Items\":[{\"ItemType\":112001,\"Amount\":70}],\"PaidRewards\":{\"LevelWin\":\"x\"}}\n");
    NewPersister();
    Start();
    EXPECT_FALSE(provider->GetItem(Coins).has_value());
    EXPECT_EQ(KeptAside(InventoryFile).size(), 1u);
    EXPECT_TRUE(Logged("Inventory: the saved data could not be read"));
}

// A save that fails throws nothing: the balance and the receipt run in memory, the file
// keeps what it held, and the next save (or SavePending) writes them once it can.
TEST_F(InventoryTest, ASaveThatFailsKeepsTheChangeInMemoryAndTheNextSaveWritesIt) {
    provider->ApplyDelta(Item(Coins, 100), nullptr);
    const std::string blocker = SavePath(InventoryFile).string() + ".tmp/full";
    std::filesystem::create_directories(blocker);
    EXPECT_TRUE(provider->ApplyRewardOnce(Item(Coins, 20), RewardReceipt{"LevelWin", 0}, nullptr));
    EXPECT_EQ(provider->GetItem(Coins)->Amount(), 120);
    EXPECT_EQ(provider->LastPaidReward("LevelWin"), 0);
    EXPECT_FALSE(provider->SavePending());
    EXPECT_EQ(ReadSave(InventoryFile), "{\"Items\":[{\"ItemType\":112001,\"Amount\":100}]}\n");
    EXPECT_TRUE(Logged("is kept in memory until a write succeeds"));

    std::filesystem::remove_all(SavePath(InventoryFile).string() + ".tmp");
    EXPECT_TRUE(provider->SavePending());
    EXPECT_EQ(ReadSave(InventoryFile),
              "{\"Items\":[{\"ItemType\":112001,\"Amount\":120}],\"PaidRewards\":{\"LevelWin\":0}}\n");
}
