#pragma once
// The SDK's inventory: item handles by type id, balances, transactions with optional
// tracking metadata, a server sync, and three notifications.
//
// A transaction whose tracking data names a TransactionRef is applied once: the same
// reference again changes nothing and answers the first result, also after a restart (the
// library keeps the newest 1024 references). Crediting a delivery exactly once therefore
// needs the delivery's deliverer id as the reference; without one, every retry credits
// again. A transaction the library could not save changes nothing, keeps no reference and
// answers status 6 (RUVO_INVENTORY_OPERATION_STATUS_NOT_SAVED of the library's C header),
// which is not a refusal: the same transaction may be tried again.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Vesk/RUVO/Inventory/Data/InventoryCallbacks.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::Inventory::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;
using BalanceChanges = Data::RecordList<Data::InventoryBalanceChange>;

class IInventory : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual Data::InventorySingleItemHandleResult GetSingleCardinalityItemHandle(
        const std::optional<Data::InventoryItemTypeIdSingle>& id) = 0;
    virtual Data::InventoryBalanceResult GetBalance(const std::optional<Data::InventoryItemHandle>& itemHandle) = 0;
    virtual Data::InventoryCommitTransactionResult SetBalanceTransaction(
        const std::optional<Data::InventoryItemHandle>& itemHandle, std::uint32_t value,
        const std::optional<Data::InventoryTrackingMetadata>& trackingData) = 0;
    virtual Data::InventoryCommitTransactionResult ChangeBalanceTransaction(
        const std::optional<Data::InventoryItemHandle>& itemHandle, std::int32_t value,
        const std::optional<Data::InventoryTrackingMetadata>& trackingData) = 0;
    // A null array crosses as a null pointer and count 0.
    virtual Data::InventoryCommitTransactionResult ChangeBalancesTransaction(
        const BalanceChanges* balanceChanges, const std::optional<Data::InventoryTrackingMetadata>& trackingData) = 0;
    virtual std::int64_t SubscribeToItemUpdate(Data::InventoryItemUpdateCallback callback,
                                               HandlerPtr& nativeAllocationsHandler,
                                               DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeFromItemUpdate(std::int64_t callbackHandle) = 0;
    virtual bool SyncServerInventory() = 0;
    virtual std::int64_t SubscribeToServerSyncCompleted(Data::InventoryServerSyncCompletedCallback callback,
                                                        HandlerPtr& nativeAllocationsHandler,
                                                        DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeFromServerSyncCompleted(std::int64_t callbackHandle) = 0;
    virtual std::int64_t SubscribeToRejectedTransaction(Data::InventoryRejectedTransactionCallback callback,
                                                        HandlerPtr& nativeAllocationsHandler,
                                                        DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeFromRejectedTransaction(std::int64_t callbackHandle) = 0;
};

}  // namespace Vesk::RUVO::Inventory::API
