// A delivery end to end over both stand-ins: the game's receiver changes the balances
// through the real inventory module and answers the library, which tells the observers;
// the notification is then read, handed back and deleted.
#include <gmock/gmock.h>

#include <Vesk/RUVO/Inventory/API/Inventory.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "DelivererStandin.hpp"

namespace {

using namespace Vesk::RUVO::ItemDeliverer::Data;
namespace Inv = Vesk::RUVO::Inventory::Data;
using DelivererTest::Display;
using DelivererTest::Package;
using DelivererTest::Tracking;
using Vesk::RUVO::Inventory::API::Inventory;
using Vesk::RUVO::ItemDeliverer::API::HandlerPtr;
using Vesk::RUVO::ItemDeliverer::API::ItemDeliverer;
using Vesk::RUVO::RootDirProvider::API::RootDirProvider;
using ::testing::ElementsAre;
using Text = std::optional<std::string>;
using InvStatus = Inv::InventoryOperationStatus;

// Puts a real inventory behind the deliverer's callbacks. A call to Deliver first asks who
// receives each item, then hands the client's items to Receive, then notifies the observer. The
// callbacks write to the journal, so a test can check their order.
class DeliveryToInventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree_.Open(folders_);
        inventory_.emplace(nullptr, nullptr, nullptr, &*folders_, nullptr, nullptr, nullptr, nullptr);
        deliverer_.emplace(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &*folders_, nullptr, nullptr, nullptr);
        deliverer_->AddNotificationObservers(
            [this](ItemDelivererDeliveryInfoList list) {
                for (const auto& info : *list.DeliveryInfo) {
                    // Records the notify count as well, so a second notification of the same
                    // delivery would show as another entry.
                    journal_.push_back("notify " + *info->DelivererId + " " + std::to_string(info->NotifyCount));
                }
            },
            [this] { journal_.push_back("sync-failed"); }, handlers_.emplace_back());
        // The client receives every item except 20, which the server delivers.
        deliverer_->SetConfigProviderListener(
            [this](Text id, ItemDelivererItemIdPackage package) {
                journal_.push_back("is-client " + *id);
                ItemDelivererIsClientReceiverPackageResponse answer;
                for (const std::int64_t itemId : *package.ItemIds) {
                    // Items 10 and 11 are answered with true and go on to the receiver; 20 is
                    // answered with false and stays pending for the server.
                    answer.Items->emplace_back(ItemDelivererIsClientReceiverItem(itemId, itemId != 20));
                }
                deliverer_->IsClientReceiverPackageResponse(id, answer);
            },
            handlers_.emplace_back());
        deliverer_->SetReceiverListener([this](Text id, ItemDelivererItemPackage package) { Receive(id, package); },
                                        handlers_.emplace_back());
    }
    // Handlers go first because their callbacks use the fixture and both modules. The folders go
    // last, as the modules were given a pointer to them.
    void TearDown() override {
        for (const auto& handler : handlers_) {
            handler->Dispose();
        }
        deliverer_->Dispose();
        inventory_->Dispose();
        folders_->Dispose();
    }

    // The game's receiver: every item's change in one inventory transaction, accepted with
    // the new balances, or rejected item by item with the inventory's status.
    void Receive(const Text& id, const ItemDelivererItemPackage& package) {
        journal_.push_back("change-balance " + *id);
        Inv::RecordList<Inv::InventoryBalanceChange> changes;
        for (const auto& item : *package.Items) {
            changes.emplace_back(Inv::InventoryBalanceChange(static_cast<std::int32_t>(item->Amount), Handle(item->ItemId)));
        }
        // No tracking is passed, so the inventory gets no reference to recognise a repeat by. That
        // is enough here, where each delivery is asked for once.
        const auto transaction = inventory_->ChangeBalancesTransaction(&changes, std::nullopt);
        const bool accepted = transaction.Status == InvStatus::RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL;
        ItemDelivererReceiverResponse response(
            accepted ? ItemDelivererReceiverStatus::RUVO_ITEM_DELIVERER_RECEIVER_STATUS_ACCEPT_DELIVERY
                     : ItemDelivererReceiverStatus::RUVO_ITEM_DELIVERER_RECEIVER_STATUS_REJECT_DELIVERY);
        for (const auto& item : *package.Items) {
            if (accepted) {
                // Read after the transaction, so the answer carries the new balance: 100 already
                // held plus 25 delivered is reported as 125.
                response.ItemBalance->emplace_back(ItemDelivererItemBalance(item->ItemId, Balance(item->ItemId)));
            } else {
                // The transaction has a single status, so each item is rejected with it, including
                // one that would have fitted alone.
                response.RejectedItems->emplace_back(
                    ItemDelivererRejectedItems(static_cast<std::int64_t>(transaction.Status), *item));
            }
        }
        deliverer_->ChangeBalanceResponse(id, response);
    }
    Inv::InventoryItemHandle Handle(const std::int64_t itemId) {
        return *inventory_->GetSingleCardinalityItemHandle(Inv::InventoryItemTypeIdSingle(itemId)).ItemHandle;
    }
    std::int64_t Balance(const std::int64_t itemId) { return inventory_->GetBalance(Handle(itemId)).Balance; }
    // The key under which the control object looks up this deliverer's recorded calls and open
    // results.
    void* Instance() const { return control_.Instance(*deliverer_); }

    DelivererTest::Control control_;
    DelivererTest::Folders tree_;
    std::optional<RootDirProvider> folders_;
    std::optional<Inventory> inventory_;
    std::optional<ItemDeliverer> deliverer_;
    std::vector<HandlerPtr> handlers_;
    std::vector<std::string> journal_;
};

// Follows three items through the split. 10 and 11 are credited by the receiver, while 20 is left
// to the server and shows up as a pending balance. The notification must then list both groups,
// and deleting it must clear the rest.
TEST_F(DeliveryToInventoryTest, TheReceiverChangesTheBalancesAndTheNotificationShowsTheAcceptedDelivery) {
    (void)inventory_->SetBalanceTransaction(Handle(10), 100, std::nullopt);
    const auto result = deliverer_->Deliver(Package({{10, 25}, {11, 3}, {20, 4}}), Tracking("daily reward"),
                                            Display("title", "Daily"));
    EXPECT_EQ(result, ItemDelivererDeliverResult("delivery-1",
                                                 ItemDelivererDeliverError::RUVO_ITEM_DELIVERER_DELIVER_ERROR_NO_ERROR));
    // The whole exchange happens inside Deliver, so the journal is complete as soon as it returns.
    EXPECT_THAT(journal_, ElementsAre("is-client delivery-1", "change-balance delivery-1", "notify delivery-1 1"));
    EXPECT_EQ(Balance(10), 125);
    EXPECT_EQ(Balance(11), 3);
    EXPECT_EQ(Balance(20), 0);  // the server's item
    // The recorded answer covers the two client items in package order; item 20 never reached the
    // receiver and has no entry.
    EXPECT_EQ(control_.LastCall(Instance())["itemBalance"],
              nlohmann::json::parse(R"([{"itemId":10,"balance":125},{"itemId":11,"balance":3}])"));
    EXPECT_EQ(deliverer_->GetPendingBalance(20, std::nullopt), 4);
    EXPECT_EQ(deliverer_->GetPendingBalance(10, std::nullopt), 0);

    const auto list = deliverer_->GetNotifications();
    ASSERT_EQ(list.Notifications->size(), 1u);
    // This refers into the local list, which has to stay in scope because the id is read from it
    // again for the delete below.
    const ItemDelivererNotification& n = *(*list.Notifications)[0];
    EXPECT_EQ(n, ItemDelivererNotification(
                     7, 1, "delivery-1", ItemDelivererClientDeliveryStatus::RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_ACCEPTED,
                     ItemDelivererServerDeliveryStatus::RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_PENDING,
                     Package({{10, 25}, {11, 3}}), Package({{20, 4}}), Tracking("daily reward"), Display("title", "Daily")));
    deliverer_->FreeNotificationList(list);
    deliverer_->FreeDeliverResult(result);
    // Both the list and the deliver result have been given back, so the count of open results
    // returns to zero.
    EXPECT_EQ(control_.OpenResults(Instance()), 0);

    ItemDelivererIdTypePackage ids;
    ids.Ids->emplace_back(ItemDelivererIdTypeStruct(n.DelivererId));
    deliverer_->DeleteNotifications(ids);
    const auto after = deliverer_->GetNotifications();
    EXPECT_TRUE(after.Notifications->empty());
    deliverer_->FreeNotificationList(after);
    EXPECT_EQ(control_.OpenResults(Instance()), 0);
    // Deleting the notification drops the delivery with its server part, so the pending amount of
    // item 20 goes from 4 to 0.
    EXPECT_EQ(deliverer_->GetPendingBalance(20, std::nullopt), 0);
}

// Item 11 already stands at 4,294,967,295, so one more cannot be added. Item 10 would fit, but it
// shares the transaction and must stay at 0.
TEST_F(DeliveryToInventoryTest, AnInventoryThatCannotTakeTheItemsRejectsTheDeliveryAndKeepsItsBalances) {
    (void)inventory_->SetBalanceTransaction(Handle(11), std::numeric_limits<std::uint32_t>::max(), std::nullopt);
    const auto result = deliverer_->Deliver(Package({{10, 5}, {11, 1}}), Tracking(std::nullopt), ItemDelivererDisplayValuePackage());
    EXPECT_THAT(journal_, ElementsAre("is-client delivery-1", "change-balance delivery-1", "notify delivery-1 1"));
    EXPECT_EQ(Balance(10), 0);  // all or nothing
    EXPECT_EQ(Balance(11), std::numeric_limits<std::uint32_t>::max());
    // Taken right after the delivery and before the list is read, so the last recorded call is
    // still the receiver's answer.
    const auto sent = control_.LastCall(Instance());
    EXPECT_EQ(sent["status"], 1);
    // Asserted before indexing. Both items are listed, in package order, so index 1 is item 11,
    // the one that caused the refusal.
    ASSERT_EQ(sent["rejectedItems"].size(), 2u);
    EXPECT_EQ(sent["rejectedItems"][1]["item"]["itemId"], 11);
    EXPECT_EQ(sent["rejectedItems"][1]["rejectionStatus"],
              static_cast<int>(InvStatus::RUVO_INVENTORY_OPERATION_STATUS_LOCALLY_REJECTED));
    const auto list = deliverer_->GetNotifications();
    ASSERT_EQ(list.Notifications->size(), 1u);
    EXPECT_EQ((*list.Notifications)[0]->ClientStatus,
              ItemDelivererClientDeliveryStatus::RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_REJECTED);
    deliverer_->FreeNotificationList(list);
    deliverer_->FreeDeliverResult(result);
}

}  // namespace
