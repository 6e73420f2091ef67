/*
 * Declares the C++ class that offers the native inventory library through the IInventory
 * interface. A descriptor of compile-time constants tells the shared NativeModule base which
 * library, entry points and dependencies belong to this module. Calls go out through the
 * overridden instance methods, while notifications come in through static functions that receive C
 * records and a userData pointer. Subscribing yields a 64-bit handle, which the matching
 * unsubscribe method takes back.
 */
#pragma once
// The module over libruvo-inventory. Every record argument is laid out in allocators of the
// call's own, released once the native result has been read; each transaction result is
// handed back to the library with free_transaction_result, whatever its status.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/Inventory/API/IInventory.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

// Declared at global scope to match the C side. The type is incomplete here, so code that includes
// only this header can hold pointers to it but cannot read its fields.
struct InventoryModule;

namespace Vesk::RUVO::Inventory::API {

struct InventoryDescriptor {
    using Block = ::InventoryModule;
    static constexpr std::string_view ModuleName = "Inventory";
    static constexpr const char* LibraryName = "libruvo-inventory";
    static constexpr const char* InstantiateSymbol = "ruvo_inventory_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_inventory_free";
    // The eight entries stand in the same order as the eight module parameters of the Inventory
    // constructor. Those parameters share one pointer type, so swapping two of them would still
    // compile; keep both lists in step when adding a module.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,          ModuleApiBase::ModuleType::FileSystem,
        ModuleApiBase::ModuleType::TaskQueue,       ModuleApiBase::ModuleType::RootDirProvider,
        ModuleApiBase::ModuleType::JsonRpc,         ModuleApiBase::ModuleType::SessionKeyProvider,
        ModuleApiBase::ModuleType::UrlProvider,     ModuleApiBase::ModuleType::Identity};
};

class Inventory : public ModuleApiBase::Bindings::NativeModule<InventoryDescriptor>, public IInventory {
public:
    using Descriptor = InventoryDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    // The three ids must stay distinct, since the number is what tells the subscription kinds
    // apart.
    static constexpr std::int32_t RuvoInventoryApiSubscribeToItemUpdateCallbackId = 0;
    static constexpr std::int32_t RuvoInventoryApiSubscribeToServerSyncCompletedCallbackId = 1;
    static constexpr std::int32_t RuvoInventoryApiSubscribeToRejectedTransactionCallbackId = 2;

    // Null modules reach the library as 0. No instance throws "Unable to instantiate Inventory Module.".
    Inventory(Dependency logger, Dependency fileSystem, Dependency taskQueue, Dependency rootDirProvider,
              Dependency jsonRpc, Dependency sessionKeyProvider, Dependency urlProvider, Dependency identity,
              DispatcherPtr callbackThreadDispatcher = nullptr);

    Data::InventorySingleItemHandleResult GetSingleCardinalityItemHandle(
        const std::optional<Data::InventoryItemTypeIdSingle>& id) override;
    Data::InventoryBalanceResult GetBalance(const std::optional<Data::InventoryItemHandle>& itemHandle) override;
    // The value is unsigned here but signed in ChangeBalanceTransaction. A negative argument
    // converts silently: -3 would arrive as 4294967293.
    Data::InventoryCommitTransactionResult SetBalanceTransaction(
        const std::optional<Data::InventoryItemHandle>& itemHandle, std::uint32_t value,
        const std::optional<Data::InventoryTrackingMetadata>& trackingData) override;
    Data::InventoryCommitTransactionResult ChangeBalanceTransaction(
        const std::optional<Data::InventoryItemHandle>& itemHandle, std::int32_t value,
        const std::optional<Data::InventoryTrackingMetadata>& trackingData) override;
    Data::InventoryCommitTransactionResult ChangeBalancesTransaction(
        const BalanceChanges* balanceChanges, const std::optional<Data::InventoryTrackingMetadata>& trackingData) override;
    // The allocations handler is taken by non-const reference, so the call can replace the
    // caller's pointer. Default arguments follow the static type of the object, so the nullptr
    // default is repeated here to make calls through Inventory and through IInventory behave
    // alike.
    std::int64_t SubscribeToItemUpdate(Data::InventoryItemUpdateCallback callback, HandlerPtr& nativeAllocationsHandler,
                                       DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeFromItemUpdate(std::int64_t callbackHandle) override;
    bool SyncServerInventory() override;
    std::int64_t SubscribeToServerSyncCompleted(Data::InventoryServerSyncCompletedCallback callback,
                                                HandlerPtr& nativeAllocationsHandler,
                                                DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeFromServerSyncCompleted(std::int64_t callbackHandle) override;
    std::int64_t SubscribeToRejectedTransaction(Data::InventoryRejectedTransactionCallback callback,
                                                HandlerPtr& nativeAllocationsHandler,
                                                DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeFromRejectedTransaction(std::int64_t callbackHandle) override;

    // Static, so it has no hidden this parameter and can serve as a plain function pointer;
    // userData is the only way to bring context in. Because of noexcept, an exception that escapes
    // ends the process instead of unwinding through the library's C frames.
    static void RuvoInventoryApiSubscribeToItemUpdateCallback(const Marshaling_C_API_InventoryItemUpdates* allItemUpdates,
                                                              std::int32_t allItemUpdatesCount, void* userData) noexcept;
    // The result arrives as a plain 32-bit integer, the same width as the base type of
    // InventoryServerSyncResult.
    static void RuvoInventoryApiSubscribeToServerSyncCompletedCallback(std::int32_t serverSyncResult,
                                                                       void* userData) noexcept;
    // The record comes by pointer, and the subscriber's callback type takes an optional, which
    // leaves room for a notification that is absent.
    static void RuvoInventoryApiSubscribeToRejectedTransactionCallback(
        const Marshaling_C_API_InventoryRejectedTransactionNotification* rejectedTransactionNotification,
        void* userData) noexcept;
};

}  // namespace Vesk::RUVO::Inventory::API
