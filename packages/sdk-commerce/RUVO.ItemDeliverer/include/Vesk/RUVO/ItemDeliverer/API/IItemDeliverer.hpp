#pragma once
// The SDK's item delivery: deliveries with tracking data and display values, their pending
// balances, the notifications the library keeps of them, and the receiver protocol, in which
// the library asks the game to change balances (answered with ChangeBalanceResponse) and to
// say whether the client receives given items (answered with IsClientReceiverPackageResponse),
// each request named by the deliverer id that came with it.
//
// A record argument that is absent fails with NullReferenceException before the library is
// called. Deliver's and GetNotifications' results are the caller's; hand them back with
// FreeDeliverResult and FreeNotificationList, which send the library a copy built from them.
// The listener operations hand out a handler (the caller owns it; disposing it stops the
// callbacks); no operation removes a listener.
//
// A receiver credits a delivery exactly once only when it passes the delivery's deliverer id
// as the inventory transaction's TransactionRef: the library asks again for a delivery whose
// answer it could not save, or after a kill, and the inventory answers a reference it has
// applied with its first result instead of crediting it again. A receiver that passes no
// reference credits the delivery once per ask. A credit the inventory could not save
// (status RUVO_INVENTORY_OPERATION_STATUS_NOT_SAVED of the library's C header) is no
// refusal: leave it unanswered, and the delivery is asked again at the next sync of client
// deliveries; answering it with a rejection loses it for good.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/RUVO/ItemDeliverer/Data/ItemDelivererCallbacks.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::ItemDeliverer::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;
using Text = std::optional<std::string>;

class IItemDeliverer : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual Data::ItemDelivererDeliverResult Deliver(const std::optional<Data::ItemDelivererItemPackage>& itemPackage,
                                                     const std::optional<Data::ItemDelivererMetadata>& trackingData,
                                                     const std::optional<Data::ItemDelivererDisplayValuePackage>& displayValues) = 0;
    virtual void FreeDeliverResult(const std::optional<Data::ItemDelivererDeliverResult>& deliverResult) = 0;
    virtual void SyncClientDeliveries() = 0;
    virtual void SyncServerDeliveries() = 0;
    // The library's answer, unchanged.
    virtual std::int64_t GetPendingBalance(std::int64_t itemId, const Text& payload) = 0;
    virtual Data::ItemDelivererNotificationList GetNotifications() = 0;
    virtual void FreeNotificationList(const std::optional<Data::ItemDelivererNotificationList>& notificationList) = 0;
    virtual void DeleteNotifications(const std::optional<Data::ItemDelivererIdTypePackage>& ids) = 0;
    // Callbacks 0 (notify) and 1 (sync failed) on one handler.
    virtual void AddNotificationObservers(Data::ItemDelivererNotificationNotifyPtr notifyPtr,
                                          Data::ItemDelivererNotificationSyncFailedPtr notifySyncFailedPtr,
                                          HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void SetReceiverListener(Data::ItemDelivererReceiverChangeBalancePtr changeBalancePtr,
                                     HandlerPtr& nativeAllocationsHandler,
                                     DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void ChangeBalanceResponse(const Text& delivererId,
                                       const std::optional<Data::ItemDelivererReceiverResponse>& itemDelivererReceiverResponse) = 0;
    virtual void SetConfigProviderListener(Data::ItemDelivererConfigIsClientReceiverPackagePtr isClientReceiverPackagePtr,
                                           HandlerPtr& nativeAllocationsHandler,
                                           DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void IsClientReceiverPackageResponse(
        const Text& delivererId,
        const std::optional<Data::ItemDelivererIsClientReceiverPackageResponse>& isClientReceiverPackageResponse) = 0;
};

}  // namespace Vesk::RUVO::ItemDeliverer::API
