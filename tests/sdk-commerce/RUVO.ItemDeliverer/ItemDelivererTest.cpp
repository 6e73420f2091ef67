// The item-delivery binding over its stand-in: construction, deliveries and the receiver
// protocol, notifications handed out and back as copies, and the callback entries' paths.
#include <gmock/gmock.h>

#include <Runtime/Exceptions.hpp>
#include <TestSupport/QueueDispatcher.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "DelivererStandin.hpp"

namespace {

using namespace Vesk::RUVO::ItemDeliverer::Data;
using DelivererTest::Display;
using DelivererTest::Package;
using DelivererTest::Tracking;
using Vesk::RUVO::ItemDeliverer::API::HandlerPtr;
using Vesk::RUVO::ItemDeliverer::API::ItemDeliverer;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;
using Vesk::RUVO::RootDirProvider::API::RootDirProvider;
using ::testing::ElementsAre;
using Text = std::optional<std::string>;

constexpr auto Accept = ItemDelivererReceiverStatus::RUVO_ITEM_DELIVERER_RECEIVER_STATUS_ACCEPT_DELIVERY;
constexpr auto Reject = ItemDelivererReceiverStatus::RUVO_ITEM_DELIVERER_RECEIVER_STATUS_REJECT_DELIVERY;

using TestSupport::QueueDispatcher;

// The comma is chosen by testing whether the text is still empty, which is why the brackets are
// added at the end: an opening bracket put in first would give the first id a comma too. Ids 11
// and 12 give "[11,12]", and no ids give "[]".
std::string IdsText(const std::vector<std::int64_t>& ids) {
    std::string text;
    for (const std::int64_t id : ids) {
        text += (text.empty() ? "" : ",") + std::to_string(id);
    }
    return "[" + text + "]";
}

// Every entry is dereferenced unchecked, so the package must hold no null entries. Repeated ids
// are kept, so two stacks of item 4 read "[4,4]".
std::string ItemsText(const ItemDelivererItemPackage& package) {
    std::vector<std::int64_t> ids;
    for (const auto& item : *package.Items) {
        ids.push_back(item->ItemId);
    }
    return IdsText(ids);
}

// Tests drive the binding from both sides: as the game through deliverer_, and as the native
// library through control_, which sends callbacks and reports the last call it received. Callbacks
// write to journal_, so one comparison checks their order across listeners and observers.
class ItemDelivererTest : public ::testing::Test {
protected:
    using DispatcherPtrOrNull = Vesk::RUVO::ItemDeliverer::API::DispatcherPtr;

    // Handlers go first, then the modules, and the exit hook last. Slots whose registration never
    // filled them are null and are skipped. A test may have disposed a handler itself, in which
    // case Dispose runs on it a second time here.
    void TearDown() override {
        for (const auto& handler : handlers_) {
            if (handler) {
                handler->Dispose();
            }
        }
        Close();
        // The hook installed by RecordCallbackExceptions captures this fixture, and the manager's
        // setter is static, so a hook left in place would outlive the object it writes to.
        NativeAllocationsManager::ClearCallbackExceptionExitHandler();
    }
    // The modules own their native instances until they are disposed.
    void Close() {
        // The deliverer was built with a pointer to the module in folders_, so it has to be
        // disposed before that module. Resetting the optional makes a second Close do nothing,
        // which matters because Open and TearDown both call it.
        if (deliverer_) {
            deliverer_->Dispose();
            deliverer_.reset();
        }
        if (folders_) {
            folders_->Dispose();
            folders_.reset();
        }
    }
    // Closing first lets a test call Open twice: the second call gives a new native instance over
    // the same folder tree, so what the first one stored can be read back. Handlers of the earlier
    // instance stay in handlers_ until TearDown.
    void Open(DispatcherPtrOrNull dispatcher = nullptr) {
        Close();
        tree_.Open(folders_);
        // The root directory provider is the seventh dependency and the other nine are null. It is
        // passed by address, so folders_ must be filled before this line and must stay in place
        // while the deliverer lives.
        deliverer_.emplace(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &*folders_, nullptr, nullptr, nullptr,
                           std::move(dispatcher));
    }
    // Dereferences deliverer_, so it may be called only between Open and Close. The pointer
    // changes with each Open and should not be kept across one.
    void* Instance() const { return control_.Instance(*deliverer_); }
    // The reference points into a vector and is good only until the next call, so it is handed
    // straight to one registration. Slots follow registration order: the first registration of a
    // test is handlers_[0].
    HandlerPtr& NewHandler() { return handlers_.emplace_back(); }
    // The exit hook records the entry texts instead of ending the process.
    std::vector<std::string>& RecordCallbackExceptions() {
        // The returned reference is to the fixture's own vector, so a test can take it before it
        // triggers anything and still see the texts recorded later.
        NativeAllocationsManager::SetCallbackExceptionExitHandler(
            [this](std::exception_ptr, const std::string& info) { reported_.push_back(info); });
        return reported_;
    }
    // A receiver and a configuration provider that answer at once: the client receives
    // every item whose id is in `clientIds` (all when empty); the delivery gets `status`.
    void AnswerAtOnce(const std::vector<std::int64_t>& clientIds, const ItemDelivererReceiverStatus status) {
        // clientIds is captured by copy because the listener is called long after this function
        // has returned. The answer is sent from inside the callback, so the library is re-entered
        // before the call that raised the question has finished, and Deliver can return with the
        // whole exchange done.
        deliverer_->SetConfigProviderListener(
            [this, clientIds](Text id, ItemDelivererItemIdPackage package) {
                journal_.push_back("is-client " + id.value_or("null") + " " + IdsText(*package.ItemIds));
                ItemDelivererIsClientReceiverPackageResponse answer;
                for (const std::int64_t itemId : *package.ItemIds) {
                    // With clientIds {11} and a question about 11 and 12, item 11 is answered true
                    // and item 12 false. Each asked id gets exactly one answer, in the order
                    // asked.
                    const bool isClient = clientIds.empty() ||
                                          std::find(clientIds.begin(), clientIds.end(), itemId) != clientIds.end();
                    answer.Items->emplace_back(ItemDelivererIsClientReceiverItem(itemId, isClient));
                }
                deliverer_->IsClientReceiverPackageResponse(id, answer);
            },
            NewHandler());
        deliverer_->SetReceiverListener(
            [this, status](Text id, ItemDelivererItemPackage package) {
                journal_.push_back("change-balance " + id.value_or("null") + " " + ItemsText(package));
                deliverer_->ChangeBalanceResponse(id, ItemDelivererReceiverResponse(status));
            },
            NewHandler());
    }
    // Each delivery in the list becomes its own journal line, such as "notify delivery-1 1" for a
    // first notification. The failure callback carries no data, so its line is a fixed text.
    void ObserveNotifications() {
        deliverer_->AddNotificationObservers(
            [this](ItemDelivererDeliveryInfoList list) {
                for (const auto& info : *list.DeliveryInfo) {
                    journal_.push_back("notify " + info->DelivererId.value_or("null") + " " +
                                       std::to_string(info->NotifyCount));
                }
            },
            [this] { journal_.push_back("sync-failed"); }, NewHandler());
    }

    DelivererTest::Control control_;
    DelivererTest::Folders tree_;
    // Declared before deliverer_, so that if the members are destroyed while still filled, the
    // deliverer goes first and never outlives the provider it points to.
    std::optional<RootDirProvider> folders_;
    std::optional<ItemDeliverer> deliverer_;
    std::vector<HandlerPtr> handlers_;
    std::vector<std::string> journal_;
    std::vector<std::string> reported_;
};

// The receiver's answer arrives while Deliver is running, so the returned result, the journal and
// the notification can all be checked directly afterwards, with no waiting.
TEST_F(ItemDelivererTest, ADeliveryAsksWhoReceivesThenChangeBalanceAndTheAnswerSetsTheClientStatus) {
    struct Case {
        ItemDelivererReceiverStatus answer;
        ItemDelivererClientDeliveryStatus client;
    };
    // Both rounds expect the id "delivery-1" and a single notification, so each needs a fresh
    // instance and an empty store. The journal is cleared as well, since it belongs to the fixture
    // and not to the instance.
    for (const Case& c : {Case{Accept, ItemDelivererClientDeliveryStatus::RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_ACCEPTED},
                          Case{Reject, ItemDelivererClientDeliveryStatus::RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_REJECTED}}) {
        Open();
        journal_.clear();
        AnswerAtOnce({11}, c.answer);
        ObserveNotifications();
        const auto result = deliverer_->Deliver(Package({{11, 5}, {12, 3}}), Tracking("gift"), Display("title", "Gift"));
        EXPECT_EQ(result, ItemDelivererDeliverResult("delivery-1",
                                                     ItemDelivererDeliverError::RUVO_ITEM_DELIVERER_DELIVER_ERROR_NO_ERROR));
        // The client receives item 11 only; item 12 is the server's and stays pending.
        EXPECT_THAT(journal_, ElementsAre("is-client delivery-1 [11,12]", "change-balance delivery-1 [11]",
                                          "notify delivery-1 1"));
        const auto list = deliverer_->GetNotifications();
        ASSERT_EQ(list.Notifications->size(), 1u);
        // This refers into the list, so the list must stay alive for as long as the checks below
        // use it.
        const ItemDelivererNotification& n = *(*list.Notifications)[0];
        EXPECT_EQ(n.DelivererId, "delivery-1");
        EXPECT_EQ(n.TransactionType, 7);
        EXPECT_EQ(n.ClientStatus, c.client);
        EXPECT_EQ(n.ServerStatus, ItemDelivererServerDeliveryStatus::RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_PENDING);
        EXPECT_EQ(*n.ClientDelivery, Package({{11, 5}}));
        EXPECT_EQ(*n.ServerDelivery, Package({{12, 3}}));
        EXPECT_EQ(n.Metadata->Details, "gift");
        EXPECT_EQ(*n.DisplayValues, Display("title", "Gift"));
        // The server's 3 of item 12 still count as pending. Item 11 counts as 0 in both rounds, so
        // a rejected delivery is no longer pending either, just like an accepted one.
        EXPECT_EQ(deliverer_->GetPendingBalance(12, std::nullopt), 3);
        EXPECT_EQ(deliverer_->GetPendingBalance(11, std::nullopt), 0);
        // Two native results are open here, the list and the id text that Deliver returned. Each
        // has its own free call, and the count reaches zero only after both.
        deliverer_->FreeNotificationList(list);
        deliverer_->FreeDeliverResult(result);
        EXPECT_EQ(control_.OpenResults(Instance()), 0);
        Close();
        // The store is removed only once the modules are closed. Without this the next round would
        // load the stored notification, and its delivery would no longer be the first.
        std::filesystem::remove_all(tree_.Root());
    }
}

// The parameter pairs a label for the test name with the package to refuse.
class InvalidPackageTest : public ItemDelivererTest,
                           public ::testing::WithParamInterface<std::pair<const char*, ItemDelivererItemPackage>> {};

// A refused package leaves no trace: no id, no question to either listener, no notification and no
// pending amount. The empty metadata and display values are not the cause, since other tests
// deliver with the same ones and succeed.
TEST_P(InvalidPackageTest, GivesInvalidItemsAndNoDeliveryAndAsksNothing) {
    Open();
    AnswerAtOnce({}, Accept);
    ObserveNotifications();
    const auto result = deliverer_->Deliver(GetParam().second, ItemDelivererMetadata(), ItemDelivererDisplayValuePackage());
    EXPECT_EQ(result.Error, ItemDelivererDeliverError::RUVO_ITEM_DELIVERER_DELIVER_ERROR_INVALID_ITEMS);
    EXPECT_FALSE(result.DelivererId.has_value());
    EXPECT_TRUE(journal_.empty());
    EXPECT_TRUE(deliverer_->GetNotifications().Notifications->empty());
    // Item 1 is the valid entry in the "amount0" package, where item 2 has amount 0. A pending
    // balance of 0 shows that one bad entry refuses the whole package rather than just itself.
    EXPECT_EQ(deliverer_->GetPendingBalance(1, std::nullopt), 0);
}

// The package has one entry and that entry is null, which differs from the "empty" case, where
// there are no entries at all.
ItemDelivererItemPackage OnlyNulls() {
    ItemDelivererItemPackage package;
    package.Items->emplace_back(std::nullopt);
    return package;
}

// The label becomes the end of the test's name, and GoogleTest accepts only letters, digits and
// underscores there, hence spellings such as "id0".
INSTANTIATE_TEST_SUITE_P(Packages, InvalidPackageTest,
                         ::testing::Values(std::pair{"empty", Package({})}, std::pair{"id0", Package({{0, 5}})},
                                           std::pair{"amount0", Package({{1, 5}, {2, 0}})},
                                           std::pair{"negative", Package({{3, -1}})}, std::pair{"nulls", OnlyNulls()}),
                         [](const auto& info) { return std::string(info.param.first); });

// The order of calls is the point here: the delivery is made before any receiver is registered, is
// kept as pending, and is offered again by SyncClientDeliveries once a receiver exists.
TEST_F(ItemDelivererTest, ADeliveryWaitsForItsListenersAndSyncClientDeliveriesAsksAgain) {
    Open();
    ObserveNotifications();
    // Naming item 4 twice is valid. The two entries stay separate in the delivery, as "[4,4]"
    // below shows, while their pending amounts add up to 2 + 6 = 8.
    const auto result = deliverer_->Deliver(Package({{4, 2}, {4, 6}}), ItemDelivererMetadata(), ItemDelivererDisplayValuePackage());
    EXPECT_EQ(result.DelivererId, "delivery-1");
    EXPECT_TRUE(journal_.empty());
    // Pending until the client answers: the sum of the item's amounts, by payload when given.
    EXPECT_EQ(deliverer_->GetPendingBalance(4, std::nullopt), 8);
    EXPECT_EQ(deliverer_->GetPendingBalance(4, std::string("other")), 0);
    // No configuration provider at delivery: every item is the client's, only the receiver is asked.
    AnswerAtOnce({}, Accept);
    // The configuration provider is registered by now, yet the journal holds no "is-client" line:
    // the split into client and server items was settled at delivery and is not asked for again.
    deliverer_->SyncClientDeliveries();
    EXPECT_THAT(journal_, ElementsAre("change-balance delivery-1 [4,4]", "notify delivery-1 1"));
    EXPECT_EQ(deliverer_->GetPendingBalance(4, std::nullopt), 0);
    // In this setup the call ends in the sync-failed observer before it returns, so the last
    // journal line can be read at once.
    deliverer_->SyncServerDeliveries();
    EXPECT_EQ(journal_.back(), "sync-failed");
    deliverer_->FreeDeliverResult(result);
}

// The question is about item 1 and the answer names item 99. Because the answer comes back during
// Deliver, the error shows in the returned result, but the delivery is still listed, with a
// transition error as its client status.
TEST_F(ItemDelivererTest, AnAnswerNamingAnItemNotAskedAboutMakesTheDeliveryATransitionError) {
    Open();
    deliverer_->SetConfigProviderListener(
        [this](Text id, ItemDelivererItemIdPackage) {
            ItemDelivererIsClientReceiverPackageResponse answer;
            answer.Items->emplace_back(ItemDelivererIsClientReceiverItem(99, true));
            deliverer_->IsClientReceiverPackageResponse(id, answer);
        },
        NewHandler());
    const auto result = deliverer_->Deliver(Package({{1, 1}}), ItemDelivererMetadata(), ItemDelivererDisplayValuePackage());
    EXPECT_EQ(result.Error, ItemDelivererDeliverError::RUVO_ITEM_DELIVERER_DELIVER_ERROR_IS_CLIENT_RECEIVER_INVALID);
    const auto list = deliverer_->GetNotifications();
    ASSERT_EQ(list.Notifications->size(), 1u);
    EXPECT_EQ((*list.Notifications)[0]->ClientStatus,
              ItemDelivererClientDeliveryStatus::RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_STATUS_TRANSITION_ERROR);
    // GetNotifications does not replace the recorded call, so the answer is still the last one
    // here. It has to be read before the frees below, which are recorded themselves.
    const auto answer = control_.LastCall(Instance());
    EXPECT_EQ(answer["call"], "is_client_receiver_package_response");
    EXPECT_EQ(answer["items"], nlohmann::json::parse(R"([{"itemId":99,"isClient":true}])"));
    deliverer_->FreeNotificationList(list);
    deliverer_->FreeDeliverResult(result);
}

// Freeing a list writes the managed records out to native form again, so the library receives
// whatever the game has done to them since, not the values it handed out.
TEST_F(ItemDelivererTest, FreeNotificationListSendsTheListAsTheGameChangedIt) {
    Open();
    (void)deliverer_->Deliver(Package({{1, 2}}), Tracking("first"), Display("k", "v"));
    EXPECT_EQ(control_.OpenResults(Instance()), 1);  // deliver's id text
    auto list = deliverer_->GetNotifications();
    EXPECT_EQ(control_.OpenResults(Instance()), 2);
    // A reference and not a copy, so the edits below change the list that is later passed to
    // FreeNotificationList.
    ItemDelivererNotification& n = *(*list.Notifications)[0];
    n.ClientDelivery->Items->emplace_back(ItemDelivererItem(8, 9, std::string("extra"), 0, 0));
    // A display value without a key must arrive as a null key, not as an empty text; the JSON
    // check below tells the two apart.
    n.DisplayValues = Display(std::nullopt, "changed");
    n.Metadata->Details = "edited";
    deliverer_->FreeNotificationList(list);
    const auto sent = control_.LastCall(Instance());
    EXPECT_EQ(sent["call"], "free_notification_list");
    ASSERT_EQ(sent["notifications"].size(), 1u);
    const auto& copy = sent["notifications"][0];
    EXPECT_EQ(copy["delivererId"], "delivery-1");
    ASSERT_EQ(copy["clientDelivery"].size(), 2u);
    EXPECT_EQ(copy["clientDelivery"][1]["itemId"], 8);
    EXPECT_EQ(copy["clientDelivery"][1]["payload"], "extra");
    EXPECT_EQ(copy["details"], "edited");
    EXPECT_EQ(copy["displayValues"], nlohmann::json::parse(R"([{"key":null,"value":"changed"}])"));
    // The copy still names its list: that list is released, deliver's text stays.
    EXPECT_EQ(control_.OpenResults(Instance()), 1);
}

// The result is rebuilt for the library on each call from the record it is given, so even one that
// the game made itself can be sent. The same call is checked without an id and error 1, then with
// the real id and error 0.
TEST_F(ItemDelivererTest, FreeDeliverResultSendsACopyAndANullIdAsANullPointer) {
    Open();
    const auto result = deliverer_->Deliver(Package({{1, 2}}), ItemDelivererMetadata(), ItemDelivererDisplayValuePackage());
    deliverer_->FreeDeliverResult(ItemDelivererDeliverResult(
        std::nullopt, ItemDelivererDeliverError::RUVO_ITEM_DELIVERER_DELIVER_ERROR_INVALID_ITEMS));
    EXPECT_EQ(control_.LastCall(Instance()),
              nlohmann::json::parse(R"({"call":"free_deliver_result","delivererId":null,"error":1})"));
    deliverer_->FreeDeliverResult(result);
    EXPECT_EQ(control_.LastCall(Instance()),
              nlohmann::json::parse(R"({"call":"free_deliver_result","delivererId":"delivery-1","error":0})"));
}

// Count and pointer are checked in a fixed order: a count of zero ends the read before the pointer
// is looked at, and a negative count is refused before anything is read.
TEST_F(ItemDelivererTest, GetNotificationsReadsCountZeroAsEmptyWhateverThePointerAndRefusesANegativeCount) {
    Open();
    // These bytes are no valid notification, so a read through the pointer would show up as a
    // wrong result or a crash. The alignment gives the cast an address on an eight-byte boundary.
    alignas(8) unsigned char garbage[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    control_.ReturnNextList(Instance(),
                            {reinterpret_cast<Marshaling_C_API_ItemDelivererNotification*>(garbage), 0});
    EXPECT_TRUE(deliverer_->GetNotifications().Notifications->empty());
    control_.ReturnNextList(Instance(), {nullptr, -1});
    // The message is checked as well as the type, so the exception is caught by hand. FAIL covers
    // the case where nothing is thrown. The limit in the text, 2147483647, is the largest signed
    // 32-bit value.
    try {
        (void)deliverer_->GetNotifications();
        FAIL() << "no error";
    } catch (const Runtime::IndexOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "Array notifications length is out of range. Length: -1, max length: 2147483647");
    }
}

// Deletion tolerates what it cannot match: the null entry never reaches the library, and the
// unknown id is sent but removes nothing. Of three deliveries, only "delivery-2" goes.
TEST_F(ItemDelivererTest, DeleteNotificationsRemovesByIdAndTheRestIsKeptForTheNextInstance) {
    Open();
    for (int i = 0; i < 3; ++i) {
        (void)deliverer_->Deliver(Package({{1, i + 1}}), ItemDelivererMetadata(), ItemDelivererDisplayValuePackage());
    }
    ItemDelivererIdTypePackage ids;
    ids.Ids->emplace_back(ItemDelivererIdTypeStruct(std::string("delivery-2")));
    ids.Ids->emplace_back(std::nullopt);  // skipped by the writer
    ids.Ids->emplace_back(ItemDelivererIdTypeStruct(std::string("unknown")));
    deliverer_->DeleteNotifications(ids);
    EXPECT_EQ(control_.LastCall(Instance()),
              nlohmann::json::parse(R"({"call":"delete_notifications","ids":["delivery-2","unknown"]})"));
    // Checked while the first instance is still open, so the store is known to be written during
    // the calls and not just when the module is disposed.
    EXPECT_TRUE(std::filesystem::exists(tree_.Root() + "/synced/item_deliverer.json"));
    // This closes the first instance and starts another over the same folders, so the list read
    // next can only come from the store.
    Open();
    const auto list = deliverer_->GetNotifications();
    std::vector<Text> kept;
    for (const auto& n : *list.Notifications) {
        kept.push_back(n->DelivererId);
    }
    EXPECT_THAT(kept, ElementsAre("delivery-1", "delivery-3"));
    // Two notifications remain, yet the next id is 4: numbering continues after the highest id
    // given out and does not reuse the deleted one.
    EXPECT_EQ(deliverer_->Deliver(Package({{1, 1}}), ItemDelivererMetadata(), ItemDelivererDisplayValuePackage()).DelivererId,
              "delivery-4");
}

// The store is written before anyone is asked about a delivery. When that write fails, the
// listeners stay silent and nothing is left in memory that the store does not have.
TEST_F(ItemDelivererTest, AStoreThatCannotBeWrittenFailsTheDeliveryAndKeepsNothing) {
    // The synced folder is a file: the store beneath it cannot be written.
    std::filesystem::create_directories(tree_.Root());
    { std::ofstream(tree_.Root() + "/synced") << "not a folder"; }
    Open();
    AnswerAtOnce({}, Accept);
    const auto result = deliverer_->Deliver(Package({{1, 1}}), ItemDelivererMetadata(), ItemDelivererDisplayValuePackage());
    EXPECT_EQ(result.Error, ItemDelivererDeliverError::RUVO_ITEM_DELIVERER_DELIVER_ERROR_PERSISTENT_STORAGE_FAILED);
    EXPECT_FALSE(result.DelivererId.has_value());
    EXPECT_TRUE(journal_.empty());
    EXPECT_TRUE(deliverer_->GetNotifications().Notifications->empty());
    EXPECT_EQ(deliverer_->GetPendingBalance(1, std::nullopt), 0);
}

// Missing records are caught while the arguments are being converted, so a failed call leaves the
// library's state as it was.
TEST_F(ItemDelivererTest, AnAbsentRecordArgumentFailsBeforeTheLibraryIsCalled) {
    Open();
    EXPECT_THROW((void)deliverer_->Deliver(Package({{1, 1}}), std::nullopt, ItemDelivererDisplayValuePackage()),
                 Runtime::NullReferenceException);
    EXPECT_TRUE(deliverer_->GetNotifications().Notifications->empty());
    // A response built without a status has null lists and is refused. One built with a status has
    // empty lists, which is why AnswerAtOnce can send it without adding anything.
    EXPECT_THROW(deliverer_->ChangeBalanceResponse("delivery-1", ItemDelivererReceiverResponse()),
                 Runtime::NullReferenceException);  // its lists unset
    // A null JSON value means that no call has been recorded for this instance, so
    // ChangeBalanceResponse threw before reaching it.
    EXPECT_EQ(control_.LastCall(Instance()), nlohmann::json());
}

// Null texts from the library, both the id and an item's payload, become absent values and not
// empty strings. A null array with count zero becomes an empty package, and the listener is still
// called for it.
TEST_F(ItemDelivererTest, AChangeBalanceCallbackWithANullIdReachesTheGameAsNull) {
    Open();
    // The listener writes to this local by reference, so change-balance calls may only be sent
    // while the test body is running.
    std::vector<std::pair<Text, ItemDelivererItemPackage>> got;
    deliverer_->SetReceiverListener([&](Text id, ItemDelivererItemPackage package) { got.emplace_back(id, package); },
                                    NewHandler());
    Marshaling_C_API_ItemDelivererItem items[2] = {{5, 6, "p", 1, 2}, {7, 8, nullptr, 0, 0}};
    control_.SendChangeBalance(Instance(), nullptr, {items, 2});
    control_.SendChangeBalance(Instance(), "delivery-9", {nullptr, 0});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[0].first.has_value());
    ItemDelivererItemPackage expected;
    expected.Items->emplace_back(ItemDelivererItem(5, 6, std::string("p"), 1, 2));
    expected.Items->emplace_back(ItemDelivererItem(7, 8, std::nullopt, 0, 0));
    EXPECT_EQ(got[0].second, expected);
    EXPECT_EQ(got[1].first, "delivery-9");
    EXPECT_TRUE(got[1].second.Items->empty());
}

TEST_F(ItemDelivererTest, TheIsClientReceiverQuestionCarriesItsIdsAndTheAnswerReachesTheLibrary) {
    Open();
    std::vector<std::pair<Text, std::vector<std::int64_t>>> got;
    deliverer_->SetConfigProviderListener(
        [&](Text id, ItemDelivererItemIdPackage package) { got.emplace_back(id, *package.ItemIds); }, NewHandler());
    // Ids pass through unchecked and at full width. The largest 64-bit value would come out
    // changed if any step narrowed it to 32 bits.
    std::int64_t ids[3] = {5, -1, std::numeric_limits<std::int64_t>::max()};
    control_.SendIsClientReceiver(Instance(), "delivery-3", {ids, 3});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, "delivery-3");
    EXPECT_THAT(got[0].second, ElementsAre(5, -1, std::numeric_limits<std::int64_t>::max()));
    ItemDelivererIsClientReceiverPackageResponse answer;
    answer.Items->emplace_back(ItemDelivererIsClientReceiverItem(5, true));
    answer.Items->emplace_back(std::nullopt);
    answer.Items->emplace_back(ItemDelivererIsClientReceiverItem(-1, false));
    // Three entries go in and two come out, because the null one is dropped when the answer is
    // written. The id is passed on as null and need not match the question that was asked.
    deliverer_->IsClientReceiverPackageResponse(std::nullopt, answer);
    EXPECT_EQ(control_.LastCall(Instance()), nlohmann::json::parse(R"({"call":"is_client_receiver_package_response",
        "delivererId":null,"items":[{"itemId":5,"isClient":true},{"itemId":-1,"isClient":false}]})"));
}

// Each nested record is followed down to its last field: the rejected entry carries a whole item,
// and the codes 1 and 12 arrive as plain numbers.
TEST_F(ItemDelivererTest, ChangeBalanceResponseSendsItsBalancesAndRejectedItems) {
    Open();
    ItemDelivererReceiverResponse response(Reject);
    response.ItemBalance->emplace_back(ItemDelivererItemBalance(3, 40));
    response.RejectedItems->emplace_back(ItemDelivererRejectedItems(12, ItemDelivererItem(3, 1, std::string("x"), 0, 0)));
    deliverer_->ChangeBalanceResponse("delivery-1", response);
    EXPECT_EQ(control_.LastCall(Instance()), nlohmann::json::parse(R"({"call":"change_balance_response",
        "delivererId":"delivery-1","status":1,"itemBalance":[{"itemId":3,"balance":40}],
        "rejectedItems":[{"rejectionStatus":12,"item":{"itemId":3,"amount":1,"payload":"x","itemLevel":0,
        "durationSeconds":0}}]})"));
}

// Each entry's malformed native data: a negative count.
struct NegativeCountCase {
    const char* entry;
    // The parameters are created before any fixture exists, so the control and the native instance
    // are passed in when the test runs instead of being captured.
    std::function<void(const DelivererTest::Control&, void*)> send;
    // GoogleTest finds this by argument lookup and prints the entry's name when a case fails,
    // instead of the raw bytes of the struct.
    friend void PrintTo(const NegativeCountCase& c, std::ostream* out) { *out << c.entry; }
};

class NegativeCountTest : public ItemDelivererTest, public ::testing::WithParamInterface<NegativeCountCase> {};

// An exception must not travel out of a callback entry into native code. The entry catches it,
// logs it and passes its own name to the exit hook, and the game's callback is never reached.
TEST_P(NegativeCountTest, TakesTheExceptionPathWithTheEntrysTextAndInvokesNothing) {
    Open();
    const auto& reported = RecordCallbackExceptions();
    TestSupport::SafeLogCapture log;
    bool called = false;
    // All callbacks are registered although each case triggers a single entry, so a call that
    // reached the wrong one would also set the flag.
    deliverer_->AddNotificationObservers([&](ItemDelivererDeliveryInfoList) { called = true; }, [&] { called = true; },
                                         NewHandler());
    deliverer_->SetReceiverListener([&](Text, ItemDelivererItemPackage) { called = true; }, NewHandler());
    deliverer_->SetConfigProviderListener([&](Text, ItemDelivererItemIdPackage) { called = true; }, NewHandler());
    GetParam().send(control_, Instance());
    EXPECT_FALSE(called);
    EXPECT_THAT(reported, ElementsAre(std::string("ItemDeliverer.") + GetParam().entry));
    const std::vector<std::string> lines = log.Lines();
    // The search starts at "length" because the message begins with the name of the array, which
    // differs between entries.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("length is out of range. Length: -1, max length: 2147483647") != std::string::npos;
    }));
}

// Cases are named by their index, 0 to 2. Each sends a null pointer with count -1, so the count
// has to be refused before the pointer is used.
INSTANTIATE_TEST_SUITE_P(
    Entries, NegativeCountTest,
    ::testing::Values(NegativeCountCase{"RuvoItemDelivererApiAddNotificationObserversNotifyPtr",
                                        [](const DelivererTest::Control& c, void* i) { c.SendNotify(i, {nullptr, -1}); }},
                      NegativeCountCase{"RuvoItemDelivererApiSetReceiverListenerChangeBalancePtr",
                                        [](const DelivererTest::Control& c, void* i) {
                                            c.SendChangeBalance(i, "delivery-1", {nullptr, -1});
                                        }},
                      NegativeCountCase{"RuvoItemDelivererApiSetConfigProviderListenerIsClientReceiverPackagePtr",
                                        [](const DelivererTest::Control& c, void* i) {
                                            c.SendIsClientReceiver(i, "delivery-1", {nullptr, -1});
                                        }}),
    [](const auto& info) { return std::to_string(info.index); });

// Here the data is valid and the game's own code throws. The path is the same as for malformed
// data, and the calls that triggered it return normally, so all four entries can be tried in one
// test.
TEST_F(ItemDelivererTest, AThrowingGameCallbackEndsInOnCallbackExceptionWithItsEntrysText) {
    Open();
    const auto& reported = RecordCallbackExceptions();
    TestSupport::SafeLogCapture log;
    const auto fail = [] { throw Runtime::InvalidOperationException("game failed"); };
    deliverer_->AddNotificationObservers([&](ItemDelivererDeliveryInfoList) { fail(); }, [&] { fail(); }, NewHandler());
    deliverer_->SetReceiverListener([&](Text, ItemDelivererItemPackage) { fail(); }, NewHandler());
    deliverer_->SetConfigProviderListener([&](Text, ItemDelivererItemIdPackage) { fail(); }, NewHandler());
    Marshaling_C_API_ItemDelivererDeliveryInfo info{"delivery-1", 1};
    control_.SendNotify(Instance(), {&info, 1});
    // With no server side to sync to, this raises the sync-failed entry, the one entry that is not
    // triggered through control_ here.
    deliverer_->SyncServerDeliveries();
    // An empty package is enough, since a count of zero still invokes the listener.
    control_.SendChangeBalance(Instance(), "delivery-1", {nullptr, 0});
    control_.SendIsClientReceiver(Instance(), "delivery-1", {nullptr, 0});
    EXPECT_THAT(reported,
                ElementsAre("ItemDeliverer.RuvoItemDelivererApiAddNotificationObserversNotifyPtr",
                            "ItemDeliverer.RuvoItemDelivererApiAddNotificationObserversNotifySyncFailedPtr",
                            "ItemDeliverer.RuvoItemDelivererApiSetReceiverListenerChangeBalancePtr",
                            "ItemDeliverer.RuvoItemDelivererApiSetConfigProviderListenerIsClientReceiverPackagePtr"));
}

TEST_F(ItemDelivererTest, AnObserverRemovedFromTheLibraryIsToldNothingMore) {
    Open();
    std::vector<std::string> got;
    deliverer_->AddNotificationObservers([&](ItemDelivererDeliveryInfoList) { got.push_back("first"); }, nullptr,
                                         NewHandler());
    deliverer_->AddNotificationObservers([&](ItemDelivererDeliveryInfoList) { got.push_back("second"); }, nullptr,
                                         NewHandler());
    // The library knows an observer by its handler's address, so that address is what removes it.
    // The second observer has a different handler and is not affected.
    control_.RemoveObservers(Instance(), reinterpret_cast<void*>(handlers_[0]->Address()));
    control_.SendNotify(Instance(), {nullptr, 0});
    EXPECT_THAT(got, ElementsAre("second"));
}

// Disposing a handler and removing it from the library are separate things. After a dispose the
// library still calls the entry, which finds no handler under that id, logs a line and does
// nothing else.
TEST_F(ItemDelivererTest, TwoRegistrationsGiveTwoLiveHandlersAndADisposedOneInvokesNothing) {
    Open();
    std::vector<std::string> got;
    deliverer_->AddNotificationObservers([&](ItemDelivererDeliveryInfoList) { got.push_back("first"); }, nullptr,
                                         NewHandler());
    deliverer_->AddNotificationObservers([&](ItemDelivererDeliveryInfoList) { got.push_back("second"); }, nullptr,
                                         NewHandler());
    // Copies, not references: later registrations add slots to handlers_, which may move its
    // elements.
    const HandlerPtr first = handlers_[0];
    const HandlerPtr second = handlers_[1];
    ASSERT_NE(first->Id(), second->Id());
    // Both ids must be found for each handler, although the sync-failed callback was given as
    // null: one registration covers the pair.
    for (const HandlerPtr& handler : {first, second}) {
        EXPECT_TRUE(NativeAllocationsManager::GetCallback(
            handler, ItemDeliverer::RuvoItemDelivererApiAddNotificationObserversNotifyPtrId));
        EXPECT_TRUE(NativeAllocationsManager::GetCallback(
            handler, ItemDeliverer::RuvoItemDelivererApiAddNotificationObserversNotifySyncFailedPtrId));
    }
    const Marshaling_C_API_ItemDelivererDeliveryInfoList empty{nullptr, 0};
    control_.SendNotify(Instance(), empty);
    EXPECT_THAT(got, ElementsAre("first", "second"));
    TestSupport::SafeLogCapture log;
    first->Dispose();
    control_.SendNotify(Instance(), empty);
    // The second send adds one "second" and no "first". The log line with the first handler's id
    // shows that the library did call it and that the lookup failed.
    EXPECT_THAT(got, ElementsAre("first", "second", "second"));
    EXPECT_EQ(log.Count("No handler with request Id " + std::to_string(first->Id()) + " was found."), 1u);

    // The library keeps the later receiver; the earlier handler stays registered until disposed.
    std::vector<std::string> receivers;
    deliverer_->SetReceiverListener([&](Text, ItemDelivererItemPackage) { receivers.push_back("first"); }, NewHandler());
    deliverer_->SetReceiverListener([&](Text, ItemDelivererItemPackage) { receivers.push_back("second"); }, NewHandler());
    // These are the third and fourth registrations of the test, so the replaced receiver is
    // handlers_[2] and the current one handlers_[3].
    EXPECT_TRUE(NativeAllocationsManager::GetCallback(handlers_[2],
                                                      ItemDeliverer::RuvoItemDelivererApiSetReceiverListenerChangeBalancePtrId));
    control_.SendChangeBalance(Instance(), "delivery-1", {nullptr, 0});
    EXPECT_THAT(receivers, ElementsAre("second"));
    // Disposing the current receiver does not bring back the replaced one: the library still holds
    // the later registration, so the next send reaches nobody.
    handlers_[3]->Dispose();
    control_.SendChangeBalance(Instance(), "delivery-1", {nullptr, 0});
    EXPECT_THAT(receivers, ElementsAre("second"));
}

// Work given to a dispatcher waits until that queue is run. The receiver falls back to the
// module's queue and the provider uses the one it was registered with, so the order of the Run
// calls decides who is told first, not the order of sending.
TEST_F(ItemDelivererTest, ANullDispatcherMeansTheModulesAndAGivenOneHoldsItsOwn) {
    const auto modules = std::make_shared<QueueDispatcher>();
    Open(modules);
    const auto own = std::make_shared<QueueDispatcher>();
    std::vector<std::string> got;
    // The id is dereferenced unchecked, so these listeners may only be sent calls that have one.
    deliverer_->SetReceiverListener([&](Text id, ItemDelivererItemPackage) { got.push_back("receiver " + *id); },
                                    NewHandler());
    deliverer_->SetConfigProviderListener([&](Text id, ItemDelivererItemIdPackage) { got.push_back("config " + *id); },
                                          NewHandler(), own);
    control_.SendChangeBalance(Instance(), "a", {nullptr, 0});
    control_.SendIsClientReceiver(Instance(), "b", {nullptr, 0});
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(own->Run(), 1u);
    EXPECT_THAT(got, ElementsAre("config b"));
    EXPECT_EQ(modules->Run(), 1u);
    EXPECT_THAT(got, ElementsAre("config b", "receiver a"));
}

// One provider is passed twice, as the first and the last argument, and another as the seventh.
// They must show up at indices 0, 9 and 6, with null everywhere else, so a swapped or dropped
// argument would be seen.
TEST_F(ItemDelivererTest, DependenciesReachTheLibraryInOrderAndANullOneAsZero) {
    Open();
    std::optional<RootDirProvider> other;
    tree_.Open(other);
    ItemDeliverer module(&*other, nullptr, nullptr, nullptr, nullptr, nullptr, &*folders_, nullptr, nullptr, &*other);
    void* got[10] = {};
    control_.Dependencies(control_.Instance(module), got);
    void* const a = reinterpret_cast<void*>(other->NativeInstancePtr());
    void* const root = reinterpret_cast<void*>(folders_->NativeInstancePtr());
    EXPECT_THAT(got, ElementsAre(a, nullptr, nullptr, nullptr, nullptr, nullptr, root, nullptr, nullptr, a));
    // This module is a local that Close knows nothing about. It is disposed before the provider it
    // points to, and the provider in folders_ follows in TearDown.
    module.Dispose();
    other->Dispose();
}

TEST(ItemDelivererInstantiate, ANullInstanceGivesTheModulesTextAndCreationAndFreeAreReported) {
    const DelivererTest::Control control;
    std::vector<std::string> lines;
    std::mutex mutex;
    // The sink is a plain function pointer and cannot capture anything, so the list and its mutex
    // travel through userData as a pair of pointers.
    struct Sink {
        static void Line(const char* line, void* userData) {
            auto* const self = static_cast<std::pair<std::vector<std::string>*, std::mutex*>*>(userData);
            const std::lock_guard lock(*self->second);
            self->first->emplace_back(line);
        }
    };
    std::pair<std::vector<std::string>*, std::mutex*> target{&lines, &mutex};
    control.SetReportSink(&Sink::Line, &target);
    // The failure applies to one instantiation only: the module created in the block further down
    // succeeds without any reset.
    control.FailNextInstantiate();
    try {
        ItemDeliverer module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        FAIL() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate ItemDeliverer Module.");
    }
    {
        ItemDeliverer module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(module.IsNativeInstanceAvailable());
        module.Dispose();
        // A second Dispose must not free again. The expected lines contain a single free, which
        // also shows that the destructor adds none after an explicit dispose.
        module.Dispose();
        EXPECT_EQ(module.NativeInstancePtr(), 0);
    }
    // The sink points at locals of this test, so it is removed before they go out of scope, and no
    // line can be added while the list is compared.
    control.SetReportSink(nullptr, nullptr);
    EXPECT_THAT(lines, ElementsAre("ruvo_item_deliverer_instantiate failed", "ruvo_item_deliverer_instantiate",
                                   "ruvo_item_deliverer_free"));
}

}  // namespace
