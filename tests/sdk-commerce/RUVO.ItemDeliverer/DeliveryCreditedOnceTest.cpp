// A delivery is credited exactly once across failed saves and kills. The game's receiver
// credits the inventory with the delivery id as the transaction reference and answers the
// library; the inventory answers a reference it has applied with its first result. A step
// whose save fails is not taken, and the next start asks again without crediting twice.
#include <gmock/gmock.h>

#include <Vesk/RUVO/Inventory/API/Inventory.hpp>
#include "ruvo_inventory.h"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "DelivererStandin.hpp"

namespace {

using namespace Vesk::RUVO::ItemDeliverer::Data;
namespace Inv = Vesk::RUVO::Inventory::Data;
using DelivererTest::Package;
using DelivererTest::Tracking;
using Vesk::RUVO::Inventory::API::Inventory;
using Vesk::RUVO::ItemDeliverer::API::HandlerPtr;
using Vesk::RUVO::ItemDeliverer::API::ItemDeliverer;
using Vesk::RUVO::RootDirProvider::API::RootDirProvider;
using Text = std::optional<std::string>;

// The cast lets the receiver compare the C header's not-saved code directly with the C++ status of
// a credit.
constexpr auto NotSaved = static_cast<Inv::InventoryOperationStatus>(RUVO_INVENTORY_OPERATION_STATUS_NOT_SAVED);

// Where a run of the delivery may be cut short.
enum class Step { BeforeCredit, AfterCredit, WhileNotified, Never };

// One start of the game: the two stand-ins over the test's folders, the receiver set.
class Session {
public:
    // Builds the folders first because both modules are handed a pointer to them. The callbacks
    // capture this, so a Session has to stay at one address while they are registered. The
    // optional hook is told which step has been reached; left out, it does nothing and the
    // delivery runs through.
    Session(const DelivererTest::Folders& tree, std::function<void(Step)> at = [](Step) {}) : at_(std::move(at)) {
        tree.Open(folders_);
        inventory_.emplace(nullptr, nullptr, nullptr, &*folders_, nullptr, nullptr, nullptr, nullptr);
        deliverer_.emplace(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &*folders_, nullptr, nullptr, nullptr);
        deliverer_->AddNotificationObservers([this](ItemDelivererDeliveryInfoList) { at_(Step::WhileNotified); },
                                             [this] { ++syncFailures; }, handlers_.emplace_back());
    }
    // Takes things down in the reverse of the order they were built: handlers first, since their
    // callbacks use this object, then the two modules, then the folders they point to. A killed
    // child never gets here, which is what makes the kill tests a real restart.
    ~Session() {
        for (const auto& handler : handlers_) {
            handler->Dispose();
        }
        deliverer_->Dispose();
        inventory_->Dispose();
        folders_->Dispose();
    }

    // The game's receiver: credits every item in one transaction named by the delivery id.
    // A credit the inventory could not save is no refusal: it leaves the delivery unanswered,
    // to be asked again.
    void SetReceiver() {
        // Kept apart from the constructor so that a test can deliver first and let the delivery
        // wait with nobody to answer it.
        deliverer_->SetReceiverListener(
            [this](Text id, ItemDelivererItemPackage package) {
                // At this hook the inventory is still untouched, so a kill here leaves the whole
                // credit to the next start.
                at_(Step::BeforeCredit);
                Inv::RecordList<Inv::InventoryBalanceChange> changes;
                for (const auto& item : *package.Items) {
                    // The change takes a 32-bit amount, so the delivery's amount is narrowed here;
                    // the amounts sent through this receiver are small, such as 100.
                    changes.emplace_back(Inv::InventoryBalanceChange(static_cast<std::int32_t>(item->Amount), Handle(item->ItemId)));
                }
                Inv::InventoryTrackingMetadata tracking;
                // This line is what makes a repeated request harmless. When delivery-1 is asked a
                // second time after its 100 were credited, the inventory recognises the reference
                // and the balance stays 100 instead of becoming 200.
                tracking.TransactionRef = id;
                const auto credit = inventory_->ChangeBalancesTransaction(&changes, tracking);
                // The inventory has applied the credit by now, but the library has not been
                // answered. A kill in this window leaves the two stores disagreeing until the next
                // sync asks again.
                at_(Step::AfterCredit);
                if (credit.Status == NotSaved) {
                    return;
                }
                // Any status other than success and not-saved ends as a rejection. No balances or
                // rejected items are attached, as these tests look only at the delivery's status.
                deliverer_->ChangeBalanceResponse(
                    id, ItemDelivererReceiverResponse(
                            credit.Status == Inv::InventoryOperationStatus::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL
                                ? ItemDelivererReceiverStatus::RUVO_ITEM_DELIVERER_RECEIVER_STATUS_ACCEPT_DELIVERY
                                : ItemDelivererReceiverStatus::RUVO_ITEM_DELIVERER_RECEIVER_STATUS_REJECT_DELIVERY));
            },
            handlers_.emplace_back());
    }
    ItemDeliverer& Deliverer() { return *deliverer_; }
    std::int64_t Balance(const std::int64_t itemId) { return inventory_->GetBalance(Handle(itemId)).Balance; }
    // Looks at the first notification alone, which is enough for tests with a single delivery. The
    // status is copied out before the list is handed back, and an empty list gives the
    // enumeration's zero value.
    ItemDelivererClientDeliveryStatus ClientStatus() {
        const auto list = deliverer_->GetNotifications();
        const auto status = list.Notifications->empty() ? ItemDelivererClientDeliveryStatus{}
                                                        : (*list.Notifications)[0]->ClientStatus;
        deliverer_->FreeNotificationList(list);
        return status;
    }

    int syncFailures = 0;

private:
    // The lookup result is dereferenced unchecked, so the inventory must be able to give a handle
    // for the item id passed in.
    Inv::InventoryItemHandle Handle(const std::int64_t itemId) {
        return *inventory_->GetSingleCardinalityItemHandle(Inv::InventoryItemTypeIdSingle(itemId)).ItemHandle;
    }

    // Declared ahead of the modules so that it is built before them and destroyed after them,
    // since the callbacks registered with the deliverer call it.
    std::function<void(Step)> at_;
    std::optional<RootDirProvider> folders_;
    std::optional<Inventory> inventory_;
    std::optional<ItemDeliverer> deliverer_;
    // One slot for each registration, filled by the call it is passed to and disposed in the
    // destructor before the deliverer goes.
    std::vector<HandlerPtr> handlers_;
};

constexpr auto Accepted = ItemDelivererClientDeliveryStatus::RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_ACCEPTED;
constexpr auto Waiting = ItemDelivererClientDeliveryStatus::RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_EMPTY;

// The credit succeeds but the record of the answer does not. The delivery is stored while no
// receiver is set, then saving is blocked, then the sync runs the receiver. The second start must
// find the delivery still waiting and finish it without a second credit.
TEST(DeliveryCreditedOnce, AnAnswerThatCannotBeSavedLeavesTheDeliveryPendingAndTheNextStartCreditsNothingMore) {
    DelivererTest::Control control;
    DelivererTest::Folders tree;
    const std::filesystem::path store = tree.Root() + "/synced/item_deliverer.json";
    {
        Session first(tree);
        // This has to come before the block below, because the delivery itself must reach the
        // store for the sync to find it.
        const auto result = first.Deliverer().Deliver(Package({{10, 100}}), Tracking(std::nullopt), ItemDelivererDisplayValuePackage());
        first.Deliverer().FreeDeliverResult(result);
        // Every later write of the store fails: its temporary cannot be made.
        std::filesystem::create_directories(store.string() + ".tmp/blocked");
        first.SetReceiver();
        ::testing::internal::CaptureStderr();
        first.Deliverer().SyncClientDeliveries();
        EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                    ::testing::HasSubstr(store.string() + ": change_balance_response not saved"));
        // The inventory keeps its own file, which is not blocked, so the 100 are already credited
        // although the deliverer could not record it.
        EXPECT_EQ(first.Balance(10), 100);
        EXPECT_EQ(first.syncFailures, 1) << "the failed step is reported";
        EXPECT_EQ(first.ClientStatus(), Waiting) << "memory stays as the file is";
        // The same 100 count as pending here and as credited above. That overlap is expected until
        // the answer has been saved.
        EXPECT_EQ(first.Deliverer().GetPendingBalance(10, std::nullopt), 100);
        // Lifts the block so that the next start can save its answer.
        std::filesystem::remove_all(store.string() + ".tmp");
    }
    Session second(tree);
    second.SetReceiver();
    second.Deliverer().SyncClientDeliveries();
    EXPECT_EQ(second.Balance(10), 100) << "asked again, credited once";
    EXPECT_EQ(second.ClientStatus(), Accepted);
    EXPECT_EQ(second.syncFailures, 0);
}

// The reverse case: the inventory's save fails while the deliverer's store works. The receiver is
// set beforehand, so Deliver itself asks it; the receiver gets the not-saved status and returns
// without answering.
TEST(DeliveryCreditedOnce, ACreditTheInventoryCouldNotSaveLeavesTheDeliveryToBeAskedAgain) {
    DelivererTest::Control control;
    DelivererTest::Folders tree;
    const std::filesystem::path inventory = tree.Root() + "/synced/inventory.json";
    {
        Session first(tree);
        first.SetReceiver();
        EXPECT_EQ(first.Balance(10), 0);
        // Removing a file that does not exist is no error, so this works whether or not the
        // inventory has written one yet. The directory then made at the same path stands where the
        // file would have to go.
        std::filesystem::remove(inventory);
        std::filesystem::create_directory(inventory);  // the inventory's saves fail from here
        const auto result = first.Deliverer().Deliver(Package({{10, 100}}), Tracking(std::nullopt),
                                                      ItemDelivererDisplayValuePackage());
        first.Deliverer().FreeDeliverResult(result);
        // A credit that could not be saved is not kept in memory either; otherwise the later retry
        // could not be told from a second credit.
        EXPECT_EQ(first.Balance(10), 0);
        EXPECT_EQ(first.ClientStatus(), Waiting) << "not rejected: nothing was refused";
        EXPECT_EQ(first.Deliverer().GetPendingBalance(10, std::nullopt), 100);
        // This call removes a directory only if it is empty, so it also relies on the failed saves
        // having left nothing inside.
        std::filesystem::remove(inventory);
        // Asks again within the same session, which shows that no restart is needed to recover.
        first.Deliverer().SyncClientDeliveries();
        EXPECT_EQ(first.Balance(10), 100);
        EXPECT_EQ(first.ClientStatus(), Accepted);
    }
    Session second(tree);
    second.SetReceiver();
    second.Deliverer().SyncClientDeliveries();
    EXPECT_EQ(second.Balance(10), 100) << "credited once";
}

// Two further steps are blocked here, the answer about who receives an item and the deletion of a
// delivery. Each must report one sync failure and leave the delivery as it was. No receiver is
// set, so nothing is credited along the way.
TEST(DeliveryCreditedOnce, AClientAnswerOrADeleteThatCannotBeSavedChangesNothing) {
    DelivererTest::Control control;
    DelivererTest::Folders tree;
    const std::filesystem::path store = tree.Root() + "/synced/item_deliverer.json";
    Session session(tree);
    // This registration is made outside Session, so its handler is kept here and has to be
    // disposed by the test itself.
    std::vector<HandlerPtr> handlers;
    session.Deliverer().SetConfigProviderListener(
        [&](Text id, ItemDelivererItemIdPackage) {
            // The block is placed inside the callback, when Deliver has begun and before the
            // answer is given, so the answer is the first save to meet it.
            std::filesystem::create_directories(store.string() + ".tmp/blocked");
            ItemDelivererIsClientReceiverPackageResponse answer;
            answer.Items->emplace_back(ItemDelivererIsClientReceiverItem(10, false));
            session.Deliverer().IsClientReceiverPackageResponse(id, answer);
        },
        handlers.emplace_back());
    const auto result = session.Deliverer().Deliver(Package({{10, 100}}), Tracking(std::nullopt),
                                                    ItemDelivererDisplayValuePackage());
    session.Deliverer().FreeDeliverResult(result);
    EXPECT_EQ(session.syncFailures, 1);
    EXPECT_EQ(session.Deliverer().GetPendingBalance(10, std::nullopt), 100) << "still the client's, still waiting";

    ItemDelivererIdTypePackage ids;
    // The folder is fresh and this is its only delivery, so its id is known to be delivery-1.
    ids.Ids->emplace_back(ItemDelivererIdTypeStruct(Text("delivery-1")));
    session.Deliverer().DeleteNotifications(ids);
    // The blocking directory is still there, so the delete fails too and the count goes from 1 to
    // 2.
    EXPECT_EQ(session.syncFailures, 2);
    const auto list = session.Deliverer().GetNotifications();
    EXPECT_EQ(list.Notifications->size(), 1u) << "the delivery is still there";
    session.Deliverer().FreeNotificationList(list);
    // Runs before the session's destructor, so the callback, which refers to local variables, is
    // gone before the deliverer is disposed.
    for (const auto& handler : handlers) {
        handler->Dispose();
    }
}

// Three deliveries use up delivery-1 to delivery-3, then the store is cut in half and opened
// again. The damage must be reported, the old file kept under another name, and the next id must
// not repeat one already given out.
TEST(DeliveryCreditedOnce, ADamagedStoreIsKeptAsideAndDeliveryIdsAreNeverReused) {
    DelivererTest::Control control;
    DelivererTest::Folders tree;
    const std::filesystem::path store = tree.Root() + "/synced/item_deliverer.json";
    {
        Session session(tree);
        for (int i = 0; i < 3; ++i) {
            session.Deliverer().FreeDeliverResult(
                session.Deliverer().Deliver(Package({{10, 1}}), Tracking(std::nullopt), ItemDelivererDisplayValuePackage()));
        }
    }
    // Done after the session has closed, so no live module can write the whole file back. Half of
    // the JSON text no longer parses.
    std::filesystem::resize_file(store, std::filesystem::file_size(store) / 2);
    ::testing::internal::CaptureStderr();
    Session session(tree);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr(store.string() + ": damaged"));
    const auto result =
        session.Deliverer().Deliver(Package({{10, 1}}), Tracking(std::nullopt), ItemDelivererDisplayValuePackage());
    // Reusing an id would be harmful: the inventory would take the new delivery for one it had
    // already applied and credit nothing.
    EXPECT_THAT(*result.DelivererId, ::testing::Not(::testing::AnyOf("delivery-1", "delivery-2", "delivery-3")));
    session.Deliverer().FreeDeliverResult(result);
    std::size_t copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(store.parent_path())) {
        // Searching backwards from position 0 can match only at the start, so this counts names
        // that begin with the prefix.
        copies += entry.path().filename().string().rfind("item_deliverer.json.damaged-", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(copies, 1u);
}

// A small delivery of 100 is stored, then a huge one of 400 is refused. The different amounts tell
// the outcomes apart: 100 pending means the first alone survived, while 500 would mean the refused
// one had been kept.
TEST(DeliveryCreditedOnce, ADeliveryThatWouldPassTheStoresCapIsRefusedAndWhatWasStoredStays) {
    DelivererTest::Control control;
    DelivererTest::Folders tree;
    const std::filesystem::path store = tree.Root() + "/synced/item_deliverer.json";
    {
        Session first(tree);
        const auto kept = first.Deliverer().Deliver(Package({{10, 100}}), Tracking(std::nullopt), ItemDelivererDisplayValuePackage());
        EXPECT_EQ(kept.Error, ItemDelivererDeliverError::RUVO_ITEM_DELIVERER_DELIVER_ERROR_NO_ERROR);
        ::testing::internal::CaptureStderr();
        // The tracking text alone is 4 × 1,048,576 = 4,194,304 characters, which takes the store
        // over its cap.
        const auto tooLarge = first.Deliverer().Deliver(Package({{10, 400}}), Tracking(std::string(4u << 20, 'x')),
                                                        ItemDelivererDisplayValuePackage());
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr(store.string() + ": not saved ("));
        EXPECT_EQ(tooLarge.Error, ItemDelivererDeliverError::RUVO_ITEM_DELIVERER_DELIVER_ERROR_PERSISTENT_STORAGE_FAILED)
            << "a delivery that is not kept is never answered as delivered";
        EXPECT_EQ(first.Deliverer().GetPendingBalance(10, std::nullopt), 100);
        first.Deliverer().FreeDeliverResult(kept);
        // A refused delivery still returns a result that has to be handed back.
        first.Deliverer().FreeDeliverResult(tooLarge);
    }
    ::testing::internal::CaptureStderr();
    Session second(tree);
    // Reopening shows that the refused save did not leave an oversized or half-written file
    // behind.
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::Not(::testing::HasSubstr("damaged")));
    EXPECT_EQ(second.Deliverer().GetPendingBalance(10, std::nullopt), 100) << "the store its reader takes";
}

// Finished deliveries are kept until they are deleted, but only the newest 256 of them; a
// delivery still waiting for its answer, or with server items pending, is never dropped.
TEST(DeliveryCreditedOnce, OnlyTheNewestFinishedDeliveriesAreKeptAndNoUnfinishedOne) {
    constexpr int Kept = 256;
    DelivererTest::Control control;
    DelivererTest::Folders tree;
    const std::filesystem::path store = tree.Root() + "/synced/item_deliverer.json";
    // Inside this test the local Waiting hides the status constant of the same name.
    enum Kind { Waiting, ServerPending, Finished };
    // Writes one stored delivery as JSON. Every entry holds one of item 10 for the client and
    // three of item 20 for the server; the kind decides the statuses. Waiting has client status 0
    // and step 1, ServerPending has server status 1, and Finished has client status 1 with server
    // status 0.
    const auto entry = [](const int n, const Kind kind) {
        return R"({"delivererId":"delivery-)" + std::to_string(n) + R"(","externalId":)" + std::to_string(n) +
               R"(,"clientDelivery":[{"itemId":10,"amount":1}],"clientStatus":)" + (kind == Waiting ? "0" : "1") +
               R"(,"serverDelivery":[{"itemId":20,"amount":3}],"serverStatus":)" + (kind == ServerPending ? "1" : "0") +
               R"(,"step":)" + (kind == Waiting ? "1" : "2") + "}";
    };
    std::string deliveries = entry(1, Waiting) + "," + entry(2, ServerPending);
    // Runs from 3 to 259, which makes 257 finished deliveries, one more than may stay.
    for (int n = 3; n <= Kept + 3; ++n) {
        deliveries += "," + entry(n, Finished);
    }
    std::filesystem::create_directories(store.parent_path());
    // The stream is a temporary, so the file is closed at the end of this statement, before a
    // session opens it. The next number is written as 260.
    std::ofstream(store) << R"({"deliveries":[)" << deliveries << R"(],"nextDelivery":)" << Kept + 4 << "}";
    const auto ids = [](Session& session) {
        std::vector<std::string> names;
        const auto list = session.Deliverer().GetNotifications();
        for (const auto& n : *list.Notifications) {
            names.push_back(n->DelivererId.value_or(""));
        }
        session.Deliverer().FreeNotificationList(list);
        return names;
    };
    {
        Session session(tree);
        session.Deliverer().FreeDeliverResult(
            session.Deliverer().Deliver(Package({{10, 1}}), Tracking(std::nullopt), ItemDelivererDisplayValuePackage()));
        const std::vector<std::string> names = ids(session);
        // The file's 259 deliveries plus the new one make 260; dropping delivery-3 leaves 259. The
        // assertion stops the test before the indexing below could run past a shorter list.
        ASSERT_EQ(names.size(), static_cast<std::size_t>(Kept + 3));
        EXPECT_EQ(names[0], "delivery-1") << "still waiting: kept";
        EXPECT_EQ(names[1], "delivery-2") << "server items pending: kept";
        EXPECT_EQ(names[2], "delivery-4") << "the oldest finished one went";
        EXPECT_EQ(names.back(), "delivery-" + std::to_string(Kept + 4));
    }
    Session next(tree);
    EXPECT_EQ(ids(next).size(), static_cast<std::size_t>(Kept + 3)) << "the file holds what memory held";
    // One of item 10 comes from delivery-1 and one from the new delivery. The three of item 20
    // come from delivery-2; delivery-1 also lists three, but its server status is 0, so they do
    // not count.
    EXPECT_EQ(next.Deliverer().GetPendingBalance(10, std::nullopt), 2);
    EXPECT_EQ(next.Deliverer().GetPendingBalance(20, std::nullopt), 3);
}

// A child process runs the delivery and is killed at one step; the next start syncs.
class KilledDeliveryTest : public ::testing::TestWithParam<Step> {};

// Both processes share the folder made before the fork. The parent opens no session until the
// child has ended, so it learns about the delivery only from the files.
TEST_P(KilledDeliveryTest, IsCreditedOnceAfterTheRestart) {
    DelivererTest::Control control;
    DelivererTest::Folders tree;
    const Step killAt = GetParam();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Session run(tree, [killAt](const Step step) {
            if (step == killAt) {
                // SIGKILL cannot be caught, so no destructor runs and nothing gets a last chance
                // to be saved.
                std::raise(SIGKILL);
            }
        });
        run.SetReceiver();
        const auto result = run.Deliverer().Deliver(Package({{10, 100}}), Tracking(std::nullopt), ItemDelivererDisplayValuePackage());
        run.Deliverer().FreeDeliverResult(result);
        // Leaves without running destructors or exit handlers, so the child does not tear down the
        // session, the shared folder or the test framework it inherited.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (killAt == Step::Never) {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
        // Also proves that the chosen step was reached; a child that missed it would have exited
        // normally.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    // The first restart finishes whatever the kill interrupted. The second shows that the finished
    // state was saved, since another sync must leave the balance at 100.
    for (int restart = 0; restart < 2; ++restart) {
        Session next(tree);
        next.SetReceiver();
        next.Deliverer().SyncClientDeliveries();
        EXPECT_EQ(next.Balance(10), 100) << "restart " << restart;
        EXPECT_EQ(next.ClientStatus(), Accepted);
        EXPECT_EQ(next.Deliverer().GetPendingBalance(10, std::nullopt), 0);
    }
}

// The table follows the order of the enumerators, from BeforeCredit at 0 to Never at 3. A new step
// needs its name at the matching position.
const char* NameOf(const Step step) {
    static const char* const names[] = {"BeforeCredit", "AfterCredit", "WhileNotified", "Never"};
    return names[static_cast<int>(step)];
}
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Step. Failures then show the step's name.
void PrintTo(const Step step, std::ostream* out) { *out << NameOf(step); }
std::string StepName(const ::testing::TestParamInfo<Step>& info) { return NameOf(info.param); }

INSTANTIATE_TEST_SUITE_P(Steps, KilledDeliveryTest,
                         ::testing::Values(Step::BeforeCredit, Step::AfterCredit, Step::WhileNotified, Step::Never),
                         StepName);

}  // namespace
