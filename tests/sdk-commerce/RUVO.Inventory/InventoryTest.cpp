#include <gmock/gmock.h>
#include "ruvo_inventory.h"

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <TestSupport/QueueDispatcher.hpp>
#include <Vesk/RUVO/Inventory/API/Inventory.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVO/RootDirProvider/API/RootDirProvider.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace Vesk::RUVO::Inventory::Data;
using Vesk::RUVO::Inventory::API::BalanceChanges;
using Vesk::RUVO::Inventory::API::HandlerPtr;
using Vesk::RUVO::Inventory::API::Inventory;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;
using Vesk::RUVO::RootDirProvider::API::RootDirProvider;
using Status = InventoryOperationStatus;

using TestSupport::QueueDispatcher;

// Taken from the C header's constant and cast, so that it compares directly with the Status of a
// result.
constexpr auto NotSaved = static_cast<Status>(RUVO_INVENTORY_OPERATION_STATUS_NOT_SAVED);

// Reads the file byte for byte. A file that cannot be opened gives an empty string, so a missing
// store shows up as a failed match and not as an exception.
std::string StoreText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts matches that do not overlap, because the search resumes behind the last match: "aa" in
// "aaaa" gives 2. The part must not be empty, since an empty one is found again at the same place
// and the loop would not end.
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Owns the modules, the handlers and the folder tree of one test. The modules sit in optionals so
// that a test can close and rebuild them over the same files.
class InventoryTest : public ::testing::Test {
protected:
    // Handlers go first, while the inventory they are subscribed to still exists, and the files go
    // last, when no module is left to use them. The exit handler is static state, so leaving it
    // set would carry a finished test's lambda into the next test.
    void TearDown() override {
        for (const auto& handler : handlers_) {
            handler->Dispose();
        }
        Close();
        NativeAllocationsManager::ClearCallbackExceptionExitHandler();
        // With an error_code a failed or needless removal does not throw out of the teardown.
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    // The modules own their native instances until they are disposed.
    void Close() {
        // The inventory was given a pointer to the folder module, so it has to be disposed before
        // that module. The checks on the optionals make a second call harmless, which both Open()
        // and TearDown() count on.
        if (inventory_) {
            inventory_->Dispose();
            inventory_.reset();
        }
        if (folders_) {
            folders_->Dispose();
            folders_.reset();
        }
    }
    // Also serves as the restart in the persistence tests: balances held in memory vanish with the
    // old instance, so whatever the new one knows came from disk. The folder module is made first
    // because the inventory takes its address inside the optional.
    void Open() {
        Close();
        folders_.emplace(nullptr, root_ + "/cache", root_ + "/synced", root_ + "/nonSynced", root_ + "/assets",
                         root_ + "/shared");
        inventory_.emplace(nullptr, nullptr, nullptr, &*folders_, nullptr, nullptr, nullptr, nullptr);
    }
    // The pointer belongs to the current inventory and is stale after the next Open() or Close(),
    // so tests ask for it at each use.
    void* Instance() const { return reinterpret_cast<void*>(inventory_->NativeInstancePtr()); }
    std::int32_t OpenResults() const {
        return library_.Get<std::int32_t (*)(void*)>("ruvo_inventory_standin_open_results")(Instance());
    }
    // Uses EXPECT because the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    InventoryItemHandle Handle(const std::int64_t id) {
        const auto result = inventory_->GetSingleCardinalityItemHandle(InventoryItemTypeIdSingle(id));
        EXPECT_EQ(result.Status, Status::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL);
        return *result.ItemHandle;
    }
    std::uint32_t Balance(const InventoryItemHandle& handle) { return inventory_->GetBalance(handle).Balance; }
    // Returns a reference into the vector, which the next call may invalidate by reallocating.
    // Pass it straight to a subscription and do not keep it. TearDown() calls Dispose() on each
    // slot, so a slot has to be filled by a subscription.
    HandlerPtr& NewHandler() { return handlers_.emplace_back(); }

    // Members are destroyed in reverse order, so the library declared here outlives the modules
    // and handlers below it, and the inventory goes before the folders it points to.
    TestSupport::StandinLibrary library_{"libruvo-inventory"};
    // The process id keeps test processes that run side by side apart. Tests within one process
    // share this path, so each depends on the removal in TearDown() to start with no store.
    const std::string root_ =
        (std::filesystem::path(::testing::TempDir()) / ("inventory-" + std::to_string(getpid()))).string();
    std::optional<RootDirProvider> folders_;
    std::optional<Inventory> inventory_;
    std::vector<HandlerPtr> handlers_;
};

TEST_F(InventoryTest, LookupBalanceAndThreeTransactionsEachFreeTheirResultOnce) {
    Open();
    const InventoryItemHandle coins = Handle(10);
    EXPECT_EQ(Balance(coins), 0u);
    // The three transactions below use the three different entry points: 50 is set, 20 is taken
    // and 5 is added, which leaves the 35 checked at the end. The open results are counted after
    // each one, so a leak points at the call that caused it.
    const auto set = inventory_->SetBalanceTransaction(coins, 50, std::nullopt);
    EXPECT_EQ(set.Status, Status::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL);
    ASSERT_TRUE(set.TransactionId.has_value());
    EXPECT_EQ(OpenResults(), 0);
    const auto changed = inventory_->ChangeBalanceTransaction(coins, -20, InventoryTrackingMetadata());
    EXPECT_EQ(changed.Status, Status::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL);
    EXPECT_NE(changed.TransactionId, set.TransactionId);
    EXPECT_EQ(OpenResults(), 0);
    const BalanceChanges changes{InventoryBalanceChange(5, coins)};
    EXPECT_EQ(inventory_->ChangeBalancesTransaction(&changes, std::nullopt).Status,
              Status::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL);
    EXPECT_EQ(OpenResults(), 0);
    EXPECT_EQ(Balance(coins), 35u);
    // The two failing lookups differ in kind: an item type id that has no item, and a handle that
    // no lookup in this test returned.
    EXPECT_EQ(inventory_->GetSingleCardinalityItemHandle(InventoryItemTypeIdSingle(0)).Status,
              Status::RUVO_INVENTORY_OPERATION_STATUS_ITEM_TYPE_ID_NOT_FOUND);
    EXPECT_EQ(inventory_->GetBalance(InventoryItemHandle(999)).Status,
              Status::RUVO_INVENTORY_OPERATION_STATUS_INVALID_ITEM_HANDLE);
}

TEST_F(InventoryTest, ThreeChangesCrossAsOneFortyEightByteArrayAndNullArrayAsNothing) {
    Open();
    const InventoryItemHandle a = Handle(1);
    const InventoryItemHandle b = Handle(2);
    // The same change is listed twice to show that duplicates are neither merged nor dropped: both
    // cross, and the balance ends at 3 + 3 = 6.
    const InventoryBalanceChange twice(3, b);
    const BalanceChanges changes{InventoryBalanceChange(7, a), twice, twice};
    (void)inventory_->ChangeBalancesTransaction(&changes, std::nullopt);
    // One native change takes 16 bytes on a 64-bit platform: an 8-byte handle, a 4-byte amount at
    // offset 8 and 4 bytes of padding. Three of them make 48, so the buffer has room for one more.
    unsigned char bytes[64] = {};
    // Starts at a value that is neither 0 nor 1, so the checks below prove that the entry wrote
    // it.
    std::int32_t hadTracking = -1;
    const auto lastChanges =
        library_.Get<std::int32_t (*)(void*, void*, std::int32_t, std::int32_t*)>("ruvo_inventory_standin_last_changes");
    ASSERT_EQ(lastChanges(Instance(), bytes, sizeof bytes, &hadTracking), 3);
    EXPECT_EQ(hadTracking, 0);
    const std::intptr_t expected[] = {a.Handle, b.Handle, b.Handle};
    const std::int32_t values[] = {7, 3, 3};
    for (int i = 0; i < 3; ++i) {
        std::intptr_t handle = 0;
        std::int32_t value = 0;
        // Copied out with memcpy because a byte buffer is not a valid object of these types and
        // need not be aligned for them.
        std::memcpy(&handle, bytes + 16 * i, sizeof handle);
        std::memcpy(&value, bytes + 16 * i + 8, sizeof value);
        EXPECT_EQ(handle, expected[i]) << i;
        EXPECT_EQ(value, values[i]) << i;
    }
    EXPECT_EQ(Balance(b), 6u);

    // A null array still passes as a transaction: no change crosses, but the tracking metadata
    // does, which hadTracking reports as 1. The empty list further down also arrives as a count of
    // 0.
    const auto nothing = inventory_->ChangeBalancesTransaction(nullptr, InventoryTrackingMetadata());
    EXPECT_EQ(nothing.Status, Status::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL);
    EXPECT_EQ(lastChanges(Instance(), bytes, sizeof bytes, &hadTracking), 0);
    EXPECT_EQ(hadTracking, 1);
    const BalanceChanges empty;
    (void)inventory_->ChangeBalancesTransaction(&empty, std::nullopt);
    EXPECT_EQ(lastChanges(Instance(), bytes, sizeof bytes, &hadTracking), 0);
    EXPECT_EQ(OpenResults(), 0);
}

TEST_F(InventoryTest, ARejectedTransactionAppliesNothingAndStillFreesItsResult) {
    Open();
    const InventoryItemHandle a = Handle(1);
    const InventoryItemHandle b = Handle(2);
    (void)inventory_->SetBalanceTransaction(a, 10, std::nullopt);
    // The first change alone would be fine and bring a to 15. The second would take b from 0 to
    // -1, so the whole list is refused and a must still read 10.
    const BalanceChanges changes{InventoryBalanceChange(5, a), InventoryBalanceChange(-1, b)};
    const auto rejected = inventory_->ChangeBalancesTransaction(&changes, std::nullopt);
    EXPECT_EQ(rejected.Status, Status::RUVO_INVENTORY_OPERATION_STATUS_LOCALLY_REJECTED);
    // A refusal still carries a transaction id, unlike a transaction whose id could not be
    // reserved, which is tested further down.
    EXPECT_TRUE(rejected.TransactionId.has_value());
    EXPECT_EQ(OpenResults(), 0);
    EXPECT_EQ(Balance(a), 10u);  // all or nothing
    EXPECT_EQ(Balance(b), 0u);
}

TEST_F(InventoryTest, BalancesAreKeptInTheSyncedFolderForTheNextInstance) {
    Open();
    const InventoryItemHandle gems = Handle(42);
    (void)inventory_->SetBalanceTransaction(gems, 1234, std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(root_ + "/synced/inventory.json"));
    Open();
    // The handle is rebuilt from its bare number without a new lookup, so this also pins that
    // handle values stay the same across a restart.
    EXPECT_EQ(inventory_->GetBalance(InventoryItemHandle(gems.Handle)).Balance, 1234u);
}

// Ways the file system itself refuses the store's save (tests may run as root, so no
// permission tricks): the file's path taken by a folder, or the synced folder by a file.
enum class BlockedSave { StoreIsAFolder, SyncedFolderIsAFile };

// Runs the same test once per way of blocking the save. It derives from InventoryTest, so the
// modules and the teardown are shared.
class FailedSaveTest : public InventoryTest, public ::testing::WithParamInterface<BlockedSave> {
protected:
    // Clears the synced path first, so it works whatever is there, and thereby deletes the store
    // too. A caller that needs the saved text has to read it beforehand. With a folder named
    // inventory.json the file cannot be opened for writing; with a file named synced no path below
    // it can exist.
    void Block() const {
        std::filesystem::remove_all(Synced());
        if (GetParam() == BlockedSave::StoreIsAFolder) {
            std::filesystem::create_directories(Synced() / "inventory.json");
        } else {
            std::ofstream(Synced()) << "in the way";
        }
    }
    // Leaves no synced folder behind at all, so the next successful save has to create the folder
    // as well as the file.
    void Unblock() const { std::filesystem::remove_all(Synced()); }
    std::filesystem::path Synced() const { return std::filesystem::path(root_) / "synced"; }
    std::string Store() const { return (Synced() / "inventory.json").string(); }
};

TEST_P(FailedSaveTest, ATransactionWhoseSaveFailsRollsBackAndTheNextOneWorks) {
    Open();
    std::vector<std::vector<InventoryItemUpdates>> updates;
    inventory_->SubscribeToItemUpdate([&](std::vector<InventoryItemUpdates> all) { updates.push_back(std::move(all)); },
                                      NewHandler());
    const InventoryItemHandle coins = Handle(10);
    const InventoryItemHandle gems = Handle(11);
    ASSERT_EQ(inventory_->SetBalanceTransaction(coins, 40, std::nullopt).Status,
              Status::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL);
    // Drops what the setup transaction reported, so the counts below cover just the transactions
    // after the block.
    updates.clear();

    Block();
    const BalanceChanges both{InventoryBalanceChange(5, coins), InventoryBalanceChange(7, gems)};
    InventoryTrackingMetadata delivery;
    delivery.TransactionRef = "delivery-7";
    ::testing::internal::CaptureStderr();
    // Each of these would be accepted if it could be saved: coins would become 99, 25 or 45, and
    // gems 7 or 100. NotSaved therefore comes from the save and not from the balance rules. None
    // may leave a trace, or the later ones and the sums after the unblocking would be off.
    const InventoryCommitTransactionResult failed[] = {
        inventory_->SetBalanceTransaction(coins, 99, std::nullopt),
        inventory_->ChangeBalanceTransaction(coins, -15, std::nullopt),
        inventory_->ChangeBalancesTransaction(&both, std::nullopt),
        inventory_->ChangeBalanceTransaction(gems, 100, delivery),
    };
    const std::string log = ::testing::internal::GetCapturedStderr();
    for (const auto& result : failed) {
        EXPECT_EQ(result.Status, NotSaved) << "a failed save is no refusal";
    }
    // Four saves failed in a row, yet the message may appear once: a run of failures is reported
    // at its start.
    EXPECT_EQ(Occurrences(log, ": not saved ("), 1) << "logged once:\n" << log;
    EXPECT_THAT(log, ::testing::HasSubstr(Store() + ": not saved (")) << "naming the file";
    // 40 - 41 would be -1, so the balance rule refuses it even while saving is blocked, and the
    // status must tell the two causes apart.
    const auto refused = inventory_->ChangeBalanceTransaction(coins, -41, std::nullopt);
    EXPECT_EQ(refused.Status, Status::RUVO_INVENTORY_OPERATION_STATUS_LOCALLY_REJECTED) << "a refusal stays one";
    EXPECT_EQ(Balance(coins), 40u);
    EXPECT_EQ(Balance(gems), 0u);
    EXPECT_TRUE(updates.empty());
    EXPECT_EQ(OpenResults(), 0);

    Unblock();
    // Starts from the balances before the failures: coins go from 40 to 45 and gems from 0 to 7,
    // and the credit after it brings gems to 107.
    EXPECT_EQ(inventory_->ChangeBalancesTransaction(&both, std::nullopt).Status,
              Status::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL);
    EXPECT_EQ(inventory_->ChangeBalanceTransaction(gems, 100, delivery).Status,
              Status::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL)
        << "the reference of the credit that was not saved is not taken";
    EXPECT_EQ(Balance(coins), 45u);
    EXPECT_EQ(Balance(gems), 107u);
    // One callback per saved transaction, although the first of the two changed two items.
    EXPECT_EQ(updates.size(), 2u);

    // Has to be read before the next line, because Block() deletes the store.
    const std::string saved = StoreText(Store());
    Block();  // a new run of failures after a success is logged again
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(inventory_->ChangeBalanceTransaction(coins, 1, std::nullopt).Status, NotSaved);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr(Store() + ": not saved ("));
    // The block is cleared and the text of the last good save is put back by hand, so the reopened
    // instance must show 45 for coins and not the 46 of the failed transaction.
    std::filesystem::remove_all(Synced());
    std::filesystem::create_directories(Synced());
    std::ofstream(Store()) << saved;
    Open();  // what the next instance reads is the last transaction that was saved
    EXPECT_EQ(Balance(InventoryItemHandle(coins.Handle)), 45u);
    EXPECT_EQ(Balance(InventoryItemHandle(gems.Handle)), 107u);
}

// The lambda names the cases after their enum values instead of by index. It gives the second name
// to any value but the first, so a new BlockedSave value needs its own name here as well as a
// place in the list, because googletest refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(Paths, FailedSaveTest,
                         ::testing::Values(BlockedSave::StoreIsAFolder, BlockedSave::SyncedFolderIsAFile),
                         [](const auto& info) {
                             return info.param == BlockedSave::StoreIsAFolder ? "StoreIsAFolder" : "SyncedFolderIsAFile";
                         });

TEST_F(InventoryTest, NullArgumentsAndNullElementsFailBeforeTheLibraryIsCalled) {
    Open();
    EXPECT_THROW((void)inventory_->GetSingleCardinalityItemHandle(std::nullopt), Runtime::NullReferenceException);
    EXPECT_THROW((void)inventory_->GetBalance(std::nullopt), Runtime::NullReferenceException);
    EXPECT_THROW((void)inventory_->SetBalanceTransaction(std::nullopt, 1, std::nullopt), Runtime::NullReferenceException);
    // The valid change stands before the null one, so a binding that sent elements while still
    // checking the rest would be caught: neither the change count nor the balance may move.
    const BalanceChanges withNull{InventoryBalanceChange(1, Handle(1)), std::nullopt};
    EXPECT_THROW((void)inventory_->ChangeBalancesTransaction(&withNull, std::nullopt), Runtime::NullReferenceException);
    const auto lastChanges =
        library_.Get<std::int32_t (*)(void*, void*, std::int32_t, std::int32_t*)>("ruvo_inventory_standin_last_changes");
    // A null buffer of size 0 is enough here, since the test needs just the returned count. It is
    // 0 because no transaction has reached the library on this instance.
    EXPECT_EQ(lastChanges(Instance(), nullptr, 0, nullptr), 0);
    EXPECT_EQ(Balance(Handle(1)), 0u);
}

TEST_F(InventoryTest, ATransactionNotifiesItemUpdatesAndAClientDispatcherHoldsItsOwn) {
    Open();
    std::vector<std::vector<InventoryItemUpdates>> direct;
    std::vector<std::vector<InventoryItemUpdates>> queued;
    inventory_->SubscribeToItemUpdate([&](std::vector<InventoryItemUpdates> all) { direct.push_back(std::move(all)); },
                                      NewHandler());
    // The second subscription gets this dispatcher and the first gets none, so one native
    // notification is seen both ways: delivered inside the transaction call, and held until Run().
    const auto dispatcher = std::make_shared<QueueDispatcher>();
    inventory_->SubscribeToItemUpdate([&](std::vector<InventoryItemUpdates> all) { queued.push_back(std::move(all)); },
                                      NewHandler(), dispatcher);
    const InventoryItemHandle a = Handle(3);
    (void)inventory_->ChangeBalanceTransaction(a, 9, std::nullopt);
    ASSERT_EQ(direct.size(), 1u);
    ASSERT_EQ(direct[0].size(), 1u);
    EXPECT_EQ(*direct[0][0].ItemHandle, a);
    ASSERT_EQ(direct[0][0].ItemUpdates->size(), 1u);
    // The update carries the resulting balance. The item started at 0, so adding 9 makes both the
    // change and the new balance 9.
    EXPECT_EQ((*direct[0][0].ItemUpdates)[0]->NewBalance, InventoryBalanceUpdate(9));
    EXPECT_TRUE(queued.empty());
    // Run() returns the number of callbacks it ran. The queued copy must equal the direct one even
    // though the native call that produced it has long returned, so the data cannot still refer to
    // native memory.
    EXPECT_EQ(dispatcher->Run(), 1u);
    EXPECT_EQ(queued, direct);
}

TEST_F(InventoryTest, TwoEntriesWithThreeAndNoUpdatesArriveInNativeOrder) {
    Open();
    std::vector<InventoryItemUpdates> got;
    inventory_->SubscribeToItemUpdate([&](std::vector<InventoryItemUpdates> all) { got = std::move(all); }, NewHandler());
    // The native structures are chained by pointers, from entries to updates to balances, so these
    // arrays have to stay alive until the send call returns.
    Marshaling_C_API_InventoryBalanceUpdate balances[2] = {{4}, {5}};
    Marshaling_C_API_InventoryItemUpdate updates[3] = {{&balances[0]}, {nullptr}, {&balances[1]}};
    // Zeroed, so the second entry keeps a null update pointer and a count of 0, which the binding
    // must turn into an empty list and not a missing one.
    Marshaling_C_API_InventoryItemUpdates all[2] = {};
    all[0].itemHandle.handle = reinterpret_cast<void*>(std::intptr_t{7});
    all[0].itemUpdates = updates;
    all[0].itemUpdatesCount = 3;
    all[1].itemHandle.handle = reinterpret_cast<void*>(std::intptr_t{8});
    library_.Get<void (*)(void*, const Marshaling_C_API_InventoryItemUpdates*, std::int32_t)>(
        "ruvo_inventory_standin_send_item_updates")(Instance(), all, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].ItemHandle->Handle, 7);
    ASSERT_EQ(got[0].ItemUpdates->size(), 3u);
    EXPECT_EQ((*got[0].ItemUpdates)[0]->NewBalance, InventoryBalanceUpdate(4));
    // The null balance in the middle becomes an empty optional and keeps its place, so the third
    // update still lands at index 2.
    EXPECT_FALSE((*got[0].ItemUpdates)[1]->NewBalance.has_value());
    EXPECT_EQ((*got[0].ItemUpdates)[2]->NewBalance, InventoryBalanceUpdate(5));
    EXPECT_EQ(got[1].ItemHandle->Handle, 8);
    EXPECT_TRUE(got[1].ItemUpdates->empty());
}

TEST_F(InventoryTest, ANegativeItemUpdateCountTakesTheExceptionPathAndReachesNoSubscriber) {
    Open();
    std::vector<std::string> reported;
    // The error arises inside a callback invoked by native code, so it cannot be caught around the
    // send call. The test sees it through this handler and through the log.
    NativeAllocationsManager::SetCallbackExceptionExitHandler(
        [&](std::exception_ptr, const std::string& info) { reported.push_back(info); });
    TestSupport::SafeLogCapture log;
    bool called = false;
    inventory_->SubscribeToItemUpdate([&](std::vector<InventoryItemUpdates>) { called = true; }, NewHandler());
    // The pointer is null as well, so the count has to be checked before the array is touched. The
    // range check reports the length -1 as given.
    library_.Get<void (*)(void*, const Marshaling_C_API_InventoryItemUpdates*, std::int32_t)>(
        "ruvo_inventory_standin_send_item_updates")(Instance(), nullptr, -1);
    EXPECT_FALSE(called);
    EXPECT_EQ(reported, (std::vector<std::string>{"Inventory.RuvoInventoryApiSubscribeToItemUpdateCallback"}));
    const std::vector<std::string> lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Array allItemUpdates is out of range. Length -1, max length 2147483647") != std::string::npos;
    }));
}

TEST_F(InventoryTest, RejectionsAndSyncResultsReachTheirSubscribersAsGiven) {
    Open();
    std::vector<std::optional<InventoryRejectedTransactionNotification>> rejections;
    std::vector<InventoryServerSyncResult> syncs;
    inventory_->SubscribeToRejectedTransaction(
        [&](std::optional<InventoryRejectedTransactionNotification> n) { rejections.push_back(std::move(n)); },
        NewHandler());
    const std::int64_t syncHandle =
        inventory_->SubscribeToServerSyncCompleted([&](InventoryServerSyncResult r) { syncs.push_back(r); }, NewHandler());
    const auto reject = library_.Get<void (*)(void*, const Marshaling_C_API_InventoryRejectedTransactionNotification*)>(
        "ruvo_inventory_standin_send_rejection");
    // A null notification is still delivered, as an empty optional, so a subscriber has to check
    // before reading it.
    reject(Instance(), nullptr);
    const Marshaling_C_API_InventoryRejectedTransactionNotification notification{"tx-9", "over limit"};
    reject(Instance(), &notification);
    ASSERT_EQ(rejections.size(), 2u);
    EXPECT_FALSE(rejections[0].has_value());
    EXPECT_EQ(rejections[1], InventoryRejectedTransactionNotification("tx-9", "over limit"));

    // The number is cast to the enum and must reach the subscriber unchanged, whether or not a
    // named value matches it.
    library_.Get<void (*)(void*, std::int32_t)>("ruvo_inventory_standin_send_sync_result")(Instance(), 7);
    // Returns true although the result delivered is a server failure, so the outcome has to be
    // read from the callback and not from the return value.
    EXPECT_TRUE(inventory_->SyncServerInventory());
    EXPECT_EQ(syncs, (std::vector<InventoryServerSyncResult>{
                         static_cast<InventoryServerSyncResult>(7),
                         InventoryServerSyncResult::RUVO_INVENTORY_SERVER_SYNC_RESULT_SERVER_FAILURE}));
    // Unsubscribing goes by the handle returned at subscription. The sync after it is not heard,
    // so the count stays at 2.
    inventory_->UnsubscribeFromServerSyncCompleted(syncHandle);
    (void)inventory_->SyncServerInventory();
    EXPECT_EQ(syncs.size(), 2u);
}

TEST(InventoryInstantiate, ANullInstanceGivesTheModulesText) {
    TestSupport::StandinLibrary library{"libruvo-inventory"};
    // Arms the failure before any instance exists, which is why this test does without the fixture
    // and its Open(). The constructor below is the call that fails, and it must throw and not
    // leave a module without a native instance.
    library.Get<void (*)()>("ruvo_inventory_standin_fail_next_instantiate")();
    try {
        Inventory inventory(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        FAIL() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate Inventory Module.");
    }
}

}  // namespace

namespace {

// Metadata with just the reference set, the key by which a repeated transaction is recognised.
InventoryTrackingMetadata Reference(std::string ref) {
    InventoryTrackingMetadata tracking;
    tracking.TransactionRef = std::move(ref);
    return tracking;
}

TEST_F(InventoryTest, AReferenceAlreadyAppliedAnswersItsFirstResultAndChangesNothingEvenAfterARestart) {
    Open();
    const auto coins = Handle(1);
    const auto first = inventory_->ChangeBalanceTransaction(coins, 100, Reference("delivery-1"));
    EXPECT_EQ(first.Status, Status::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL);
    const auto again = inventory_->ChangeBalanceTransaction(coins, 100, Reference("delivery-1"));
    // Compares the whole result, so the repeat must also return the transaction id of the first
    // call and not a new one.
    EXPECT_EQ(again, first);
    EXPECT_EQ(Balance(coins), 100u);
    Open();  // the reference is in the file, beside the balances
    // Repeats the reference through the list call, although it was first used with the single-item
    // call: a receipt is tied to the reference and not to the entry point. Under a new reference
    // the same list is applied, giving 100 + 100 = 200.
    RecordList<InventoryBalanceChange> changes;
    changes.emplace_back(InventoryBalanceChange(100, Handle(1)));
    EXPECT_EQ(inventory_->ChangeBalancesTransaction(&changes, Reference("delivery-1")), first);
    EXPECT_EQ(inventory_->ChangeBalancesTransaction(&changes, Reference("delivery-2")).Status,
              Status::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL);
    EXPECT_EQ(Balance(Handle(1)), 200u);
}

TEST_F(InventoryTest, ADamagedStoreIsKeptAsideAndItsTransactionIdsAreNeverReused) {
    Open();
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        ids.push_back(*inventory_->ChangeBalanceTransaction(Handle(1), 5, InventoryTrackingMetadata()).TransactionId);
    }
    // The module is closed before its file is damaged, so a live instance cannot write over the
    // damage.
    Close();
    const std::string store = root_ + "/synced/inventory.json";
    const std::string text = StoreText(store);
    // Half of the JSON text has no closing brace and cannot be parsed, so the transaction counter
    // inside the file is lost along with the balances.
    std::ofstream(store, std::ios::trunc) << text.substr(0, text.size() / 2);
    ::testing::internal::CaptureStderr();
    // The capture has to start before this call, because the store is read and the damage reported
    // while the module opens.
    Open();
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr(store + ": damaged"));
    // The new id must differ from the three handed out earlier. A counter that simply restarted
    // with an empty store would hand out the first of them again.
    const std::string next = *inventory_->ChangeBalanceTransaction(Handle(1), 5, InventoryTrackingMetadata()).TransactionId;
    EXPECT_THAT(ids, ::testing::Not(::testing::Contains(next)));
}

TEST_F(InventoryTest, AnEntryTheReaderCannotTakeIsKeptWithAWarningThroughTheNextSave) {
    std::filesystem::create_directories(root_ + "/synced");
    const std::string store = root_ + "/synced/inventory.json";
    // 5000000000 is above 4294967295, the largest value of the unsigned 32-bit balance, while the
    // entry for item 1 is ordinary and must load as usual.
    std::ofstream(store) << R"({"items":[{"balance":7,"id":1},{"balance":5000000000,"id":2}],"nextTransaction":4})";
    ::testing::internal::CaptureStderr();
    Open();
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                ::testing::HasSubstr(R"(item entry {"balance":5000000000,"id":2} cannot be taken; kept as it is)"));
    (void)inventory_->ChangeBalanceTransaction(Handle(1), 1, InventoryTrackingMetadata());
    // The save rewrote the file, as 7 + 1 = 8 for item 1 shows, and the unreadable entry had to
    // come through with its text unchanged.
    EXPECT_THAT(StoreText(store), ::testing::HasSubstr(R"({"balance":5000000000,"id":2})"));
    EXPECT_THAT(StoreText(store), ::testing::HasSubstr(R"({"balance":8,"id":1})"));

    // The kept entry is item 2's only one: its id takes no fresh entry beside it.
    EXPECT_EQ(inventory_->GetSingleCardinalityItemHandle(InventoryItemTypeIdSingle(2)).Status,
              Status::RUVO_INVENTORY_OPERATION_STATUS_ITEM_TYPE_NOT_SUPPORTED);
    (void)inventory_->ChangeBalanceTransaction(Handle(1), 1, InventoryTrackingMetadata());
    // Searches for the end of an entry with id 2. A second match would mean that the refused
    // lookup or the save after it had added another entry.
    EXPECT_EQ(Occurrences(StoreText(store), R"("id":2})"), 1) << StoreText(store);
}

TEST_F(InventoryTest, ATransactionWhoseIdCannotBeReservedIsNotSavedAndChangesNothing) {
    std::filesystem::create_directories(root_ + "/synced/inventory.json.ids");  // the reservation cannot be written
    Open();
    const InventoryItemHandle coins = Handle(1);
    // The balance rules would accept this credit. It fails because the id has to be reserved on
    // disk before the transaction may go ahead.
    const auto result = inventory_->ChangeBalanceTransaction(coins, 5, Reference("delivery-1"));
    EXPECT_EQ(result.Status, NotSaved);
    EXPECT_FALSE(result.TransactionId.has_value()) << "no id is handed out that could repeat";
    EXPECT_EQ(Balance(coins), 0u);
    EXPECT_EQ(OpenResults(), 0);
}

// Receipts are kept for the newest 1024 references: a repeat within them changes nothing,
// and the file never holds more, however many deliveries were credited.
TEST_F(InventoryTest, TheNewestReceiptsAreKeptAndTheFileHoldsNoMore) {
    // The store is written by hand with 1025 receipts, one more than is kept, which avoids running
    // that many transactions.
    constexpr int Kept = 1024;
    std::string applied;
    for (int i = 1; i <= Kept + 1; ++i) {
        // Adds one receipt per pass, with a comma before each but the first. The pass for 2
        // appends ,"delivery-2":{"status":0,"transactionId":"tx-2"}.
        applied += (i > 1 ? "," : "") + std::string("\"delivery-") + std::to_string(i) +
                   R"(":{"status":0,"transactionId":"tx-)" + std::to_string(i) + "\"}";
    }
    std::filesystem::create_directories(root_ + "/synced");
    const std::string store = root_ + "/synced/inventory.json";
    // The next transaction number is 1026, one past the last receipt's tx-1025, so new ids do not
    // collide with those in the receipts.
    std::ofstream(store) << R"({"applied":{)" << applied << R"(},"items":[{"balance":0,"id":1}],"nextTransaction":)"
                         << Kept + 2 << "}";
    Open();
    const InventoryItemHandle coins = Handle(1);
    // With 1025 receipts in the file and room for 1024, delivery-1 is the one too many and
    // delivery-2 the oldest left. Age is not the text order of the keys, in which delivery-1025
    // would come before delivery-2.
    EXPECT_EQ(inventory_->ChangeBalanceTransaction(coins, 1, Reference("delivery-2")).TransactionId, "tx-2")
        << "the oldest receipt kept still holds";
    EXPECT_EQ(inventory_->ChangeBalanceTransaction(coins, 1, Reference("delivery-1025")).TransactionId, "tx-1025");
    EXPECT_EQ(Balance(coins), 0u);
    EXPECT_EQ(inventory_->ChangeBalanceTransaction(coins, 1, Reference("delivery-new")).Status,
              Status::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL);
    EXPECT_EQ(Balance(coins), 1u);
    // The new receipt pushes out delivery-2, leaving 3 to 1025, which are 1023, plus the new one:
    // 1024. The repeat of delivery-2 above did not renew its age.
    EXPECT_EQ(Occurrences(StoreText(store), "\"delivery-"), Kept);
    EXPECT_THAT(StoreText(store), ::testing::HasSubstr("\"delivery-new\""));
    EXPECT_THAT(StoreText(store), ::testing::Not(::testing::HasSubstr("\"delivery-2\"")));
    EXPECT_THAT(StoreText(store), ::testing::HasSubstr("\"delivery-3\""));
}

}  // namespace
