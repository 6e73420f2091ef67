#include "Vesk/RUVO/ItemDeliverer/API/ItemDeliverer.hpp"

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::ItemDeliverer {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::ActionMultiParams;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;
using ModuleApiBase::Marshaling::MultiLevelStructAllocator;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(ItemDelivererDllImportName);
    native.Instantiate =
        native.library->Symbol<decltype(&::ruvo_item_deliverer_instantiate)>("ruvo_item_deliverer_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_item_deliverer_free)>("ruvo_item_deliverer_free");
    return native;
}

namespace API {

namespace {

constexpr const char* ModuleName = "ItemDeliverer";

// The C text of an optional string for one call: null for an absent one.
const char* TextPointer(const Text& text) { return text ? text->c_str() : nullptr; }

}  // namespace

ItemDeliverer::ItemDeliverer(Dependency logger, Dependency fileSystem, Dependency jsonRpc, Dependency taskQueue,
                             Dependency cuidProvider, Dependency tracking, Dependency rootDirProvider,
                             Dependency sessionKeyProvider, Dependency livetask, Dependency urlProviderModule,
                             DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    ItemDelivererModule* const instance = native_.Instantiate(
        NativeInstanceOf(logger), NativeInstanceOf(fileSystem), NativeInstanceOf(jsonRpc), NativeInstanceOf(taskQueue),
        NativeInstanceOf(cuidProvider), NativeInstanceOf(tracking), NativeInstanceOf(rootDirProvider),
        NativeInstanceOf(sessionKeyProvider), NativeInstanceOf(livetask), NativeInstanceOf(urlProviderModule));
    SetNativeInstancePtr(Marshaling::ToAddress(instance), native_.library);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<ItemDelivererModule>(Marshaling::ToAddress(instance));
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate(ModuleName);
    }
    nativeInstance_ = *block;
}

void* ItemDeliverer::NewHandler(std::initializer_list<std::pair<std::int32_t, ActionMultiParams>> callbacks,
                                DispatcherPtr dispatcher, HandlerPtr& nativeAllocationsHandler) const {
    const DispatcherPtr chosen = dispatcher ? std::move(dispatcher) : callbackThreadDispatcher_;
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    for (const auto& [callbackId, callback] : callbacks) {
        NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, callbackId, callback, chosen);
    }
    return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler));
}

Data::ItemDelivererDeliverResult ItemDeliverer::Deliver(
    const std::optional<Data::ItemDelivererItemPackage>& itemPackage,
    const std::optional<Data::ItemDelivererMetadata>& trackingData,
    const std::optional<Data::ItemDelivererDisplayValuePackage>& displayValues) {
    ThrowIfDisposed(ModuleName);
    // One allocator per argument, disposed in the order they were made once the result is read.
    struct Allocators {
        MultiLevelStructAllocator package;
        MultiLevelStructAllocator tracking;
        MultiLevelStructAllocator values;
        ~Allocators() {
            package.Dispose();
            tracking.Dispose();
            values.Dispose();
        }
    } allocators;
    const auto package = Data::Required(itemPackage).MarshalingWriter().AllocAndMarshalToCApiStruct(allocators.package);
    const auto tracking = Data::Required(trackingData).MarshalingWriter().AllocAndMarshalToCApiStruct(allocators.tracking);
    const auto values = Data::Required(displayValues).MarshalingWriter().AllocAndMarshalToCApiStruct(allocators.values);
    const Marshaling_C_API_ItemDelivererDeliverResult result =
        nativeInstance_.api.deliver(nativeInstance_.state, package, tracking, values);
    return Data::ItemDelivererDeliverResult::MarshalingReader::GetInstanceFromNative(result);
}

void ItemDeliverer::FreeDeliverResult(const std::optional<Data::ItemDelivererDeliverResult>& deliverResult) {
    ThrowIfDisposed(ModuleName);
    // A fresh copy of the managed record, not what deliver returned.
    MultiLevelStructAllocator allocator;
    const auto copy = Data::Required(deliverResult).MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    nativeInstance_.api.free_deliver_result(nativeInstance_.state, copy);
}

void ItemDeliverer::SyncClientDeliveries() {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.sync_client_deliveries(nativeInstance_.state);
}

void ItemDeliverer::SyncServerDeliveries() {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.sync_server_deliveries(nativeInstance_.state);
}

std::int64_t ItemDeliverer::GetPendingBalance(const std::int64_t itemId, const Text& payload) {
    ThrowIfDisposed(ModuleName);
    return nativeInstance_.api.get_pending_balance(nativeInstance_.state, itemId, TextPointer(payload));
}

Data::ItemDelivererNotificationList ItemDeliverer::GetNotifications() {
    ThrowIfDisposed(ModuleName);
    // Everything copied; the native list stays the library's until FreeNotificationList.
    return Data::ItemDelivererNotificationList::MarshalingReader::GetInstanceFromNative(
        nativeInstance_.api.get_notifications(nativeInstance_.state));
}

void ItemDeliverer::FreeNotificationList(const std::optional<Data::ItemDelivererNotificationList>& notificationList) {
    ThrowIfDisposed(ModuleName);
    MultiLevelStructAllocator allocator;
    const auto copy = Data::Required(notificationList).MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    nativeInstance_.api.free_notification_list(nativeInstance_.state, copy);
}

void ItemDeliverer::DeleteNotifications(const std::optional<Data::ItemDelivererIdTypePackage>& ids) {
    ThrowIfDisposed(ModuleName);
    MultiLevelStructAllocator allocator;
    const auto native = Data::Required(ids).MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    nativeInstance_.api.delete_notifications(nativeInstance_.state, native);
}

void ItemDeliverer::AddNotificationObservers(Data::ItemDelivererNotificationNotifyPtr notifyPtr,
                                             Data::ItemDelivererNotificationSyncFailedPtr notifySyncFailedPtr,
                                             HandlerPtr& nativeAllocationsHandler,
                                             DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    void* const userData =
        NewHandler({{RuvoItemDelivererApiAddNotificationObserversNotifyPtrId, Boxed(std::move(notifyPtr))},
                    {RuvoItemDelivererApiAddNotificationObserversNotifySyncFailedPtrId, Boxed(std::move(notifySyncFailedPtr))}},
                   std::move(callbackThreadDispatcher), nativeAllocationsHandler);
    nativeInstance_.api.add_notification_observers(nativeInstance_.state,
                                                   &RuvoItemDelivererApiAddNotificationObserversNotifyPtr,
                                                   &RuvoItemDelivererApiAddNotificationObserversNotifySyncFailedPtr, userData);
}

void ItemDeliverer::SetReceiverListener(Data::ItemDelivererReceiverChangeBalancePtr changeBalancePtr,
                                        HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    void* const userData =
        NewHandler({{RuvoItemDelivererApiSetReceiverListenerChangeBalancePtrId, Boxed(std::move(changeBalancePtr))}},
                   std::move(callbackThreadDispatcher), nativeAllocationsHandler);
    nativeInstance_.api.set_receiver_listener(nativeInstance_.state, &RuvoItemDelivererApiSetReceiverListenerChangeBalancePtr,
                                              userData);
}

void ItemDeliverer::ChangeBalanceResponse(const Text& delivererId,
                                          const std::optional<Data::ItemDelivererReceiverResponse>& itemDelivererReceiverResponse) {
    ThrowIfDisposed(ModuleName);
    MultiLevelStructAllocator allocator;
    const auto native =
        Data::Required(itemDelivererReceiverResponse).MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    nativeInstance_.api.change_balance_response(nativeInstance_.state, TextPointer(delivererId), native);
}

void ItemDeliverer::SetConfigProviderListener(Data::ItemDelivererConfigIsClientReceiverPackagePtr isClientReceiverPackagePtr,
                                              HandlerPtr& nativeAllocationsHandler,
                                              DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    void* const userData = NewHandler({{RuvoItemDelivererApiSetConfigProviderListenerIsClientReceiverPackagePtrId,
                                        Boxed(std::move(isClientReceiverPackagePtr))}},
                                      std::move(callbackThreadDispatcher), nativeAllocationsHandler);
    nativeInstance_.api.set_config_provider_listener(
        nativeInstance_.state, &RuvoItemDelivererApiSetConfigProviderListenerIsClientReceiverPackagePtr, userData);
}

void ItemDeliverer::IsClientReceiverPackageResponse(
    const Text& delivererId,
    const std::optional<Data::ItemDelivererIsClientReceiverPackageResponse>& isClientReceiverPackageResponse) {
    ThrowIfDisposed(ModuleName);
    MultiLevelStructAllocator allocator;
    const auto native =
        Data::Required(isClientReceiverPackageResponse).MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    nativeInstance_.api.is_client_receiver_package_response(nativeInstance_.state, TextPointer(delivererId), native);
}

void ItemDeliverer::RuvoItemDelivererApiAddNotificationObserversNotifyPtr(
    const Marshaling_C_API_ItemDelivererDeliveryInfoList deliveryInfoList, void* const userData) noexcept {
    RunCallbackEntry("ItemDeliverer.RuvoItemDelivererApiAddNotificationObserversNotifyPtr", userData,
                     RuvoItemDelivererApiAddNotificationObserversNotifyPtrId, [&] {
                         return std::vector<std::any>{std::any(
                             Data::ItemDelivererDeliveryInfoList::MarshalingReader::GetInstanceFromNative(deliveryInfoList))};
                     });
}

void ItemDeliverer::RuvoItemDelivererApiAddNotificationObserversNotifySyncFailedPtr(void* const userData) noexcept {
    RunCallbackEntry("ItemDeliverer.RuvoItemDelivererApiAddNotificationObserversNotifySyncFailedPtr", userData,
                     RuvoItemDelivererApiAddNotificationObserversNotifySyncFailedPtrId,
                     [] { return std::vector<std::any>{}; });
}

void ItemDeliverer::RuvoItemDelivererApiSetReceiverListenerChangeBalancePtr(
    const char* const delivererId, const Marshaling_C_API_ItemDelivererItemPackage itemPackage,
    void* const userData) noexcept {
    RunCallbackEntry("ItemDeliverer.RuvoItemDelivererApiSetReceiverListenerChangeBalancePtr", userData,
                     RuvoItemDelivererApiSetReceiverListenerChangeBalancePtrId, [&] {
                         return std::vector<std::any>{
                             std::any(Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(delivererId))),
                             std::any(Data::ItemDelivererItemPackage::MarshalingReader::GetInstanceFromNative(itemPackage))};
                     });
}

void ItemDeliverer::RuvoItemDelivererApiSetConfigProviderListenerIsClientReceiverPackagePtr(
    const char* const delivererId, const Marshaling_C_API_ItemDelivererItemIdPackage itemIdPackage,
    void* const userData) noexcept {
    RunCallbackEntry(
        "ItemDeliverer.RuvoItemDelivererApiSetConfigProviderListenerIsClientReceiverPackagePtr", userData,
        RuvoItemDelivererApiSetConfigProviderListenerIsClientReceiverPackagePtrId, [&] {
            return std::vector<std::any>{
                std::any(Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(delivererId))),
                std::any(Data::ItemDelivererItemIdPackage::MarshalingReader::GetInstanceFromNative(itemIdPackage))};
        });
}

void ItemDeliverer::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<ItemDelivererModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::ItemDeliverer
