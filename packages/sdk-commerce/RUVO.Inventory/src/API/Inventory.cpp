#include "Vesk/RUVO/Inventory/API/Inventory.hpp"

#include <any>
#include <limits>
#include <string>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::Inventory {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::ActionMultiParams;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;
using ModuleApiBase::Marshaling::MultiLevelStructAllocator;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(InventoryDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_inventory_instantiate)>("ruvo_inventory_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_inventory_free)>("ruvo_inventory_free");
    return native;
}

namespace API {

namespace {

constexpr const char* ModuleName = "Inventory";

template <typename T>
const T& RequiredArgument(const std::optional<T>& argument) {
    if (!argument) {
        Data::ThrowNullReference();
    }
    return *argument;
}

// The metadata laid out in `allocator` when given; null otherwise (no allocator is used).
const Marshaling_C_API_InventoryTrackingMetadata* Tracking(const std::optional<Data::InventoryTrackingMetadata>& tracking,
                                                          std::optional<MultiLevelStructAllocator>& allocator) {
    if (!tracking) {
        return nullptr;
    }
    allocator.emplace();
    return static_cast<const Marshaling_C_API_InventoryTrackingMetadata*>(
        Marshaling::ToPointer(tracking->MarshalingAllocMemory(*allocator)));
}

}  // namespace

Inventory::Inventory(Dependency logger, Dependency fileSystem, Dependency taskQueue, Dependency rootDirProvider,
                     Dependency jsonRpc, Dependency sessionKeyProvider, Dependency urlProvider, Dependency identity,
                     DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    InventoryModule* const instance =
        native_.Instantiate(NativeInstanceOf(logger), NativeInstanceOf(fileSystem), NativeInstanceOf(taskQueue),
                            NativeInstanceOf(rootDirProvider), NativeInstanceOf(jsonRpc),
                            NativeInstanceOf(sessionKeyProvider), NativeInstanceOf(urlProvider), NativeInstanceOf(identity));
    const auto block = Marshaling::IntPtrExtensions::AsStruct<InventoryModule>(Marshaling::ToAddress(instance));
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate(ModuleName);
    }
    SetNativeInstancePtr(Marshaling::ToAddress(instance), native_.library);
    nativeInstance_ = *block;
}

void* Inventory::NewSubscription(const std::int32_t callbackId, ActionMultiParams callback, DispatcherPtr dispatcher,
                                 HandlerPtr& nativeAllocationsHandler) const {
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, callbackId, std::move(callback),
                                               dispatcher ? std::move(dispatcher) : callbackThreadDispatcher_);
    return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler));
}

Data::InventorySingleItemHandleResult Inventory::GetSingleCardinalityItemHandle(
    const std::optional<Data::InventoryItemTypeIdSingle>& id) {
    ThrowIfDisposed(ModuleName);
    const auto& typeId = RequiredArgument(id);
    MultiLevelStructAllocator allocator;
    const auto native = typeId.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    const auto result = nativeInstance_.api.get_single_cardinality_item_handle(nativeInstance_.state, native);
    return Data::InventorySingleItemHandleResult::MarshalingReader::GetInstanceFromNative(result);
}

Data::InventoryBalanceResult Inventory::GetBalance(const std::optional<Data::InventoryItemHandle>& itemHandle) {
    ThrowIfDisposed(ModuleName);
    const auto& handle = RequiredArgument(itemHandle);
    MultiLevelStructAllocator allocator;
    const auto native = handle.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    return Data::InventoryBalanceResult::MarshalingReader::GetInstanceFromNative(
        nativeInstance_.api.get_balance(nativeInstance_.state, native));
}

Data::InventoryCommitTransactionResult Inventory::TakeResult(const Marshaling_C_API_InventoryCommitTransactionResult& result) {
    // Copied first, then always handed back, also when reading fails.
    struct Hand {
        Inventory& self;
        const Marshaling_C_API_InventoryCommitTransactionResult& result;
        ~Hand() { self.nativeInstance_.api.free_transaction_result(self.nativeInstance_.state, result); }
    } const hand{*this, result};
    return Data::InventoryCommitTransactionResult::MarshalingReader::GetInstanceFromNative(result);
}

Data::InventoryCommitTransactionResult Inventory::SetBalanceTransaction(
    const std::optional<Data::InventoryItemHandle>& itemHandle, const std::uint32_t value,
    const std::optional<Data::InventoryTrackingMetadata>& trackingData) {
    ThrowIfDisposed(ModuleName);
    const auto& handle = RequiredArgument(itemHandle);
    std::optional<MultiLevelStructAllocator> trackingAllocator;
    const auto* const tracking = Tracking(trackingData, trackingAllocator);
    MultiLevelStructAllocator allocator;
    const auto native = handle.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    return TakeResult(nativeInstance_.api.set_balance_transaction(nativeInstance_.state, native, value, tracking));
}

Data::InventoryCommitTransactionResult Inventory::ChangeBalanceTransaction(
    const std::optional<Data::InventoryItemHandle>& itemHandle, const std::int32_t value,
    const std::optional<Data::InventoryTrackingMetadata>& trackingData) {
    ThrowIfDisposed(ModuleName);
    const auto& handle = RequiredArgument(itemHandle);
    std::optional<MultiLevelStructAllocator> trackingAllocator;
    const auto* const tracking = Tracking(trackingData, trackingAllocator);
    MultiLevelStructAllocator allocator;
    const auto native = handle.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    return TakeResult(nativeInstance_.api.change_balance_transaction(nativeInstance_.state, native, value, tracking));
}

Data::InventoryCommitTransactionResult Inventory::ChangeBalancesTransaction(
    const BalanceChanges* const balanceChanges, const std::optional<Data::InventoryTrackingMetadata>& trackingData) {
    ThrowIfDisposed(ModuleName);
    std::optional<MultiLevelStructAllocator> changesAllocator;
    const Marshaling_C_API_InventoryBalanceChange* changes = nullptr;
    std::int32_t count = 0;
    if (balanceChanges != nullptr) {
        if (balanceChanges->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw ::Runtime::IndexOutOfRangeException(Data::Lists::RangeText(
                "balanceChanges", static_cast<std::int64_t>(balanceChanges->size())));
        }
        changesAllocator.emplace();
        changes = static_cast<const Marshaling_C_API_InventoryBalanceChange*>(Marshaling::ToPointer(
            Data::MarshalingInventoryBalanceChangeExtension::MarshalingAllocMemory(*balanceChanges, *changesAllocator)));
        count = static_cast<std::int32_t>(balanceChanges->size());
    }
    std::optional<MultiLevelStructAllocator> trackingAllocator;
    const auto* const tracking = Tracking(trackingData, trackingAllocator);
    return TakeResult(nativeInstance_.api.change_balances_transaction(nativeInstance_.state, changes, count, tracking));
}

std::int64_t Inventory::SubscribeToItemUpdate(Data::InventoryItemUpdateCallback callback,
                                              HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    void* const userData = NewSubscription(RuvoInventoryApiSubscribeToItemUpdateCallbackId, Boxed(std::move(callback)),
                                           std::move(callbackThreadDispatcher), nativeAllocationsHandler);
    return nativeInstance_.api.subscribe_to_item_update(nativeInstance_.state,
                                                        &RuvoInventoryApiSubscribeToItemUpdateCallback, userData);
}

void Inventory::UnsubscribeFromItemUpdate(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_from_item_update(nativeInstance_.state, callbackHandle);
}

bool Inventory::SyncServerInventory() {
    ThrowIfDisposed(ModuleName);
    return nativeInstance_.api.sync_server_inventory(nativeInstance_.state) != 0;
}

std::int64_t Inventory::SubscribeToServerSyncCompleted(Data::InventoryServerSyncCompletedCallback callback,
                                                       HandlerPtr& nativeAllocationsHandler,
                                                       DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    void* const userData = NewSubscription(RuvoInventoryApiSubscribeToServerSyncCompletedCallbackId,
                                           Boxed(std::move(callback)), std::move(callbackThreadDispatcher),
                                           nativeAllocationsHandler);
    return nativeInstance_.api.subscribe_to_server_sync_completed(
        nativeInstance_.state, &RuvoInventoryApiSubscribeToServerSyncCompletedCallback, userData);
}

void Inventory::UnsubscribeFromServerSyncCompleted(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_from_server_sync_completed(nativeInstance_.state, callbackHandle);
}

std::int64_t Inventory::SubscribeToRejectedTransaction(Data::InventoryRejectedTransactionCallback callback,
                                                       HandlerPtr& nativeAllocationsHandler,
                                                       DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    void* const userData = NewSubscription(RuvoInventoryApiSubscribeToRejectedTransactionCallbackId,
                                           Boxed(std::move(callback)), std::move(callbackThreadDispatcher),
                                           nativeAllocationsHandler);
    return nativeInstance_.api.subscribe_to_rejected_transaction(
        nativeInstance_.state, &RuvoInventoryApiSubscribeToRejectedTransactionCallback, userData);
}

void Inventory::UnsubscribeFromRejectedTransaction(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_from_rejected_transaction(nativeInstance_.state, callbackHandle);
}

void Inventory::RuvoInventoryApiSubscribeToItemUpdateCallback(const Marshaling_C_API_InventoryItemUpdates* const allItemUpdates,
                                                              const std::int32_t allItemUpdatesCount,
                                                              void* const userData) noexcept {
    RunCallbackEntry("Inventory.RuvoInventoryApiSubscribeToItemUpdateCallback", userData,
                     RuvoInventoryApiSubscribeToItemUpdateCallbackId, [&] {
                         if (allItemUpdatesCount < 0) {
                             throw ::Runtime::IndexOutOfRangeException(
                                 "Array allItemUpdates is out of range. Length " + std::to_string(allItemUpdatesCount) +
                                 ", max length " + std::to_string(std::numeric_limits<std::int32_t>::max()));
                         }
                         return std::vector<std::any>{std::any(Data::InventoryItemUpdates::MarshalingReader::GetArray(
                             Marshaling::ToAddress(allItemUpdates), allItemUpdatesCount))};
                     });
}

void Inventory::RuvoInventoryApiSubscribeToServerSyncCompletedCallback(const std::int32_t serverSyncResult,
                                                                       void* const userData) noexcept {
    RunCallbackEntry("Inventory.RuvoInventoryApiSubscribeToServerSyncCompletedCallback", userData,
                     RuvoInventoryApiSubscribeToServerSyncCompletedCallbackId, [&] {
                         return std::vector<std::any>{std::any(static_cast<Data::InventoryServerSyncResult>(serverSyncResult))};
                     });
}

void Inventory::RuvoInventoryApiSubscribeToRejectedTransactionCallback(
    const Marshaling_C_API_InventoryRejectedTransactionNotification* const rejectedTransactionNotification,
    void* const userData) noexcept {
    RunCallbackEntry("Inventory.RuvoInventoryApiSubscribeToRejectedTransactionCallback", userData,
                     RuvoInventoryApiSubscribeToRejectedTransactionCallbackId, [&] {
                         return std::vector<std::any>{
                             std::any(Data::InventoryRejectedTransactionNotification::MarshalingReader::GetInstance(
                                 Marshaling::ToAddress(rejectedTransactionNotification)))};
                     });
}

void Inventory::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<InventoryModule*>(NativeInstancePtr())); }

}  // namespace API

}  // namespace Vesk::RUVO::Inventory
