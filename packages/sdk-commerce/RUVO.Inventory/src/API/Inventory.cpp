/*
 * Carries inventory calls across the C boundary: a method takes the native block with Native(),
 * checks its required argument, lays records out as C structs in local allocators, calls through
 * the native function table and reads the C result back into a record. Transaction results also
 * pass through TakeResult, which returns them to the library. Subscriptions go through
 * CallWithCallback, which ties a boxed callback and an id to a static C function; when the library
 * calls that function, Deliver converts the arguments under the same id. The allocators must stay
 * in scope until the native call has returned.
 */
#include "Vesk/RUVO/Inventory/API/Inventory.hpp"

#include <limits>
#include <string>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "ruvo_inventory.h"

namespace Vesk::RUVO::Inventory::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Marshaling::MultiLevelStructAllocator;

namespace {

// Returns a reference into the caller's optional, not a copy, so the optional must outlive the use
// of the result. The methods here use it within the same call, before control goes back to their
// caller.
template <typename T>
const T& RequiredArgument(const std::optional<T>& argument) {
    if (!argument) {
        // The dereference after this branch relies on this call not returning.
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
    // The allocator is constructed in the caller's optional, so the memory behind the returned
    // pointer stays valid until the caller's native call is over. With a local allocator the
    // pointer would outlive its storage.
    allocator.emplace();
    return static_cast<const Marshaling_C_API_InventoryTrackingMetadata*>(
        Marshaling::ToPointer(tracking->MarshalingAllocMemory(*allocator)));
}

// A transaction result copied first, then always handed back, also when reading fails.
Data::InventoryCommitTransactionResult TakeResult(const InventoryModule& native,
                                                  const Marshaling_C_API_InventoryCommitTransactionResult& result) {
    // The guard depends on destruction order: the return statement first builds the record, and
    // only then is hand destroyed. The native text behind the result is therefore still there
    // while the reader copies it.
    struct Hand {
        // References are enough, because hand never outlives TakeResult. The callers pass the
        // native result as a temporary, which lives until their whole return expression is
        // finished.
        const InventoryModule& native;
        const Marshaling_C_API_InventoryCommitTransactionResult& result;
        ~Hand() { native.api.free_transaction_result(native.state, result); }
    } const hand{native, result};
    return Data::InventoryCommitTransactionResult::MarshalingReader::GetInstanceFromNative(result);
}

}  // namespace

Inventory::Inventory(Dependency logger, Dependency fileSystem, Dependency taskQueue, Dependency rootDirProvider,
                     Dependency jsonRpc, Dependency sessionKeyProvider, Dependency urlProvider, Dependency identity,
                     DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // The template argument fixes the C signature, and the instances are matched to it by
    // position, logger first and identity last. Keep this order in step with
    // ruvo_inventory_instantiate.
    Instantiate<decltype(&::ruvo_inventory_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(fileSystem), NativeInstanceOf(taskQueue),
        NativeInstanceOf(rootDirProvider), NativeInstanceOf(jsonRpc), NativeInstanceOf(sessionKeyProvider),
        NativeInstanceOf(urlProvider), NativeInstanceOf(identity));
}

Data::InventorySingleItemHandleResult Inventory::GetSingleCardinalityItemHandle(
    const std::optional<Data::InventoryItemTypeIdSingle>& id) {
    // Native() runs ahead of the argument check, so an exception from it would come before the one
    // for an absent id.
    const auto native = Native();
    const auto& typeId = RequiredArgument(id);
    MultiLevelStructAllocator allocator;
    const auto typeIdStruct = typeId.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    // The struct goes by value. This result needs no TakeResult, as it carries a status and a
    // handle and no native text.
    const auto result = native.api.get_single_cardinality_item_handle(native.state, typeIdStruct);
    return Data::InventorySingleItemHandleResult::MarshalingReader::GetInstanceFromNative(result);
}

Data::InventoryBalanceResult Inventory::GetBalance(const std::optional<Data::InventoryItemHandle>& itemHandle) {
    const auto native = Native();
    const auto& handle = RequiredArgument(itemHandle);
    MultiLevelStructAllocator allocator;
    const auto handleStruct = handle.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    // The native status is returned inside the record and is not turned into an exception, so a
    // caller has to look at Status before using Balance.
    return Data::InventoryBalanceResult::MarshalingReader::GetInstanceFromNative(
        native.api.get_balance(native.state, handleStruct));
}

// The value is unsigned and is passed on unchanged: 0 to 4294967295 can be expressed, a negative
// amount cannot. Relative changes go through ChangeBalanceTransaction, whose value is signed.
Data::InventoryCommitTransactionResult Inventory::SetBalanceTransaction(
    const std::optional<Data::InventoryItemHandle>& itemHandle, const std::uint32_t value,
    const std::optional<Data::InventoryTrackingMetadata>& trackingData) {
    const auto native = Native();
    const auto& handle = RequiredArgument(itemHandle);
    // Stays empty when no metadata is given. It is declared at this level because the tracking
    // pointer refers to memory laid out in it and is still needed at the native call.
    std::optional<MultiLevelStructAllocator> trackingAllocator;
    const auto* const tracking = Tracking(trackingData, trackingAllocator);
    MultiLevelStructAllocator allocator;
    const auto handleStruct = handle.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    // The native call is evaluated first, as an argument, and the handle and tracking allocators
    // are destroyed only after TakeResult has finished. The block is passed along because the
    // result must be freed with the same state that produced it.
    return TakeResult(native.block, native.api.set_balance_transaction(native.state, handleStruct, value, tracking));
}

// The value is a signed step and not a target: -5 reaches the library as -5. The handle is
// required, while the tracking metadata may be absent and is then sent as a null pointer.
Data::InventoryCommitTransactionResult Inventory::ChangeBalanceTransaction(
    const std::optional<Data::InventoryItemHandle>& itemHandle, const std::int32_t value,
    const std::optional<Data::InventoryTrackingMetadata>& trackingData) {
    const auto native = Native();
    const auto& handle = RequiredArgument(itemHandle);
    std::optional<MultiLevelStructAllocator> trackingAllocator;
    const auto* const tracking = Tracking(trackingData, trackingAllocator);
    MultiLevelStructAllocator allocator;
    const auto handleStruct = handle.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    return TakeResult(native.block, native.api.change_balance_transaction(native.state, handleStruct, value, tracking));
}

// Unlike the single-item calls this one accepts a missing list. Null is sent as a null pointer
// with count 0, whereas an empty list still goes through the marshaling step and also ends with
// count 0.
Data::InventoryCommitTransactionResult Inventory::ChangeBalancesTransaction(
    const BalanceChanges* const balanceChanges, const std::optional<Data::InventoryTrackingMetadata>& trackingData) {
    const auto native = Native();
    std::optional<MultiLevelStructAllocator> changesAllocator;
    const Marshaling_C_API_InventoryBalanceChange* changes = nullptr;
    std::int32_t count = 0;
    if (balanceChanges != nullptr) {
        // The C function counts in 32 bits, so the size is checked before it is narrowed.
        // 2147483647 entries pass; 2147483648 throw here, where the bare cast would typically give
        // a negative count.
        if (balanceChanges->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw ::Runtime::IndexOutOfRangeException(Data::Lists::RangeText(
                "balanceChanges", static_cast<std::int64_t>(balanceChanges->size())));
        }
        // Created only after the size check, so an oversized list fails before anything is laid
        // out. The optional sits outside this block so that the array is still alive at the native
        // call.
        changesAllocator.emplace();
        changes = static_cast<const Marshaling_C_API_InventoryBalanceChange*>(Marshaling::ToPointer(
            Data::MarshalingInventoryBalanceChangeExtension::MarshalingAllocMemory(*balanceChanges, *changesAllocator)));
        count = static_cast<std::int32_t>(balanceChanges->size());
    }
    std::optional<MultiLevelStructAllocator> trackingAllocator;
    const auto* const tracking = Tracking(trackingData, trackingAllocator);
    return TakeResult(native.block, native.api.change_balances_transaction(native.state, changes, count, tracking));
}

std::int64_t Inventory::SubscribeToItemUpdate(Data::InventoryItemUpdateCallback callback,
                                              HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    // The id given here has to be the one that RuvoInventoryApiSubscribeToItemUpdateCallback
    // passes to Deliver, since both describe the same boxed callback.
    return CallWithCallback(nativeAllocationsHandler, RuvoInventoryApiSubscribeToItemUpdateCallbackId,
                            Boxed(std::move(callback)), std::move(callbackThreadDispatcher),
                            [](const Block& native, void* const userData) {
                                // The library stores a plain function pointer, which cannot carry
                                // state; userData is what leads the static function back to this
                                // subscription.
                                return native.api.subscribe_to_item_update(
                                    native.state, &RuvoInventoryApiSubscribeToItemUpdateCallback, userData);
                            });
}

// Tells the library to stop, and nothing more: the handler given out at subscription is not a
// parameter, so disposing it remains a separate step for its owner.
void Inventory::UnsubscribeFromItemUpdate(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_from_item_update(native.state, callbackHandle);
}

bool Inventory::SyncServerInventory() {
    const auto native = Native();
    // The C function answers with an integer, and every nonzero value counts as true. The
    // InventoryServerSyncResult itself is not returned here but arrives through
    // SubscribeToServerSyncCompleted.
    return native.api.sync_server_inventory(native.state) != 0;
}

std::int64_t Inventory::SubscribeToServerSyncCompleted(Data::InventoryServerSyncCompletedCallback callback,
                                                       HandlerPtr& nativeAllocationsHandler,
                                                       DispatcherPtr callbackThreadDispatcher) {
    // Same pattern as the item update subscription, with its own id and static function; the two
    // must be changed together.
    return CallWithCallback(nativeAllocationsHandler, RuvoInventoryApiSubscribeToServerSyncCompletedCallbackId,
                            Boxed(std::move(callback)), std::move(callbackThreadDispatcher),
                            [](const Block& native, void* const userData) {
                                return native.api.subscribe_to_server_sync_completed(
                                    native.state, &RuvoInventoryApiSubscribeToServerSyncCompletedCallback, userData);
                            });
}

void Inventory::UnsubscribeFromServerSyncCompleted(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_from_server_sync_completed(native.state, callbackHandle);
}

std::int64_t Inventory::SubscribeToRejectedTransaction(Data::InventoryRejectedTransactionCallback callback,
                                                       HandlerPtr& nativeAllocationsHandler,
                                                       DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(nativeAllocationsHandler, RuvoInventoryApiSubscribeToRejectedTransactionCallbackId,
                            Boxed(std::move(callback)), std::move(callbackThreadDispatcher),
                            [](const Block& native, void* const userData) {
                                return native.api.subscribe_to_rejected_transaction(
                                    native.state, &RuvoInventoryApiSubscribeToRejectedTransactionCallback, userData);
                            });
}

// Each kind of subscription has its own native unsubscribe function, so a handle has to go back to
// the method that matches the subscription it came from.
void Inventory::UnsubscribeFromRejectedTransaction(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_from_rejected_transaction(native.state, callbackHandle);
}

// The library calls this through a C function pointer, so no exception may travel out of it;
// noexcept would end the process if one did. The conversion, which can throw, is therefore done in
// the lambda handed to Deliver.
void Inventory::RuvoInventoryApiSubscribeToItemUpdateCallback(const Marshaling_C_API_InventoryItemUpdates* const allItemUpdates,
                                                              const std::int32_t allItemUpdatesCount,
                                                              void* const userData) noexcept {
    Deliver("Inventory.RuvoInventoryApiSubscribeToItemUpdateCallback", userData,
            RuvoInventoryApiSubscribeToItemUpdateCallbackId, [&] {
                // A negative count is refused before the array is touched: -1 gives "Length -1,
                // max length 2147483647". Zero passes and is left to GetArray.
                if (allItemUpdatesCount < 0) {
                    throw ::Runtime::IndexOutOfRangeException(
                        "Array allItemUpdates is out of range. Length " + std::to_string(allItemUpdatesCount) +
                        ", max length " + std::to_string(std::numeric_limits<std::int32_t>::max()));
                }
                return Data::InventoryItemUpdates::MarshalingReader::GetArray(Marshaling::ToAddress(allItemUpdates),
                                                                              allItemUpdatesCount);
            });
}

void Inventory::RuvoInventoryApiSubscribeToServerSyncCompletedCallback(const std::int32_t serverSyncResult,
                                                                       void* const userData) noexcept {
    Deliver("Inventory.RuvoInventoryApiSubscribeToServerSyncCompletedCallback", userData,
            RuvoInventoryApiSubscribeToServerSyncCompletedCallbackId,
            [&] { return static_cast<Data::InventoryServerSyncResult>(serverSyncResult); });
}

void Inventory::RuvoInventoryApiSubscribeToRejectedTransactionCallback(
    const Marshaling_C_API_InventoryRejectedTransactionNotification* const rejectedTransactionNotification,
    void* const userData) noexcept {
    Deliver("Inventory.RuvoInventoryApiSubscribeToRejectedTransactionCallback", userData,
            RuvoInventoryApiSubscribeToRejectedTransactionCallbackId, [&] {
                // The notification comes by pointer, so the reader is given an address; call
                // results come by value and use GetInstanceFromNative instead.
                return Data::InventoryRejectedTransactionNotification::MarshalingReader::GetInstance(
                    Marshaling::ToAddress(rejectedTransactionNotification));
            });
}

}  // namespace Vesk::RUVO::Inventory::API
