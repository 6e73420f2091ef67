/*
 * Turns calls on the module into calls through a native function table, and native callbacks into
 * managed values. A call takes the native block from Native(), marshals record arguments into a
 * local allocator where it has them, and passes native.state first. A listener registration boxes
 * its handlers under ids, and the static entries at the end pass the same ids to
 * NativeModule::Deliver, which ties a native call to its handler. Values coming from the library
 * are copied into records by a MarshalingReader. Two of the callbacks return nothing to the
 * library, so their answers go back later through separate response methods.
 */
#include "Vesk/RUVO/ItemDeliverer/API/ItemDeliverer.hpp"

#include <tuple>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "ruvo_item_deliverer.h"

namespace Vesk::RUVO::ItemDeliverer::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::ActionMultiParams;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Marshaling::MultiLevelStructAllocator;

namespace {

// The C text of an optional string for one call: null for an absent one.
const char* TextPointer(const Text& text) { return text ? text->c_str() : nullptr; }

}  // namespace

ItemDeliverer::ItemDeliverer(Dependency logger, Dependency fileSystem, Dependency jsonRpc, Dependency taskQueue,
                             Dependency cuidProvider, Dependency tracking, Dependency rootDirProvider,
                             Dependency sessionKeyProvider, Dependency livetask, Dependency urlProviderModule,
                             DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // The base is built first, with the dispatcher, so it is ready when Instantiate runs. The ten
    // instances are passed by position in the order of the constructor's parameters, and that
    // order has to match the C declaration named in the template argument.
    Instantiate<decltype(&::ruvo_item_deliverer_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(fileSystem), NativeInstanceOf(jsonRpc), NativeInstanceOf(taskQueue),
        NativeInstanceOf(cuidProvider), NativeInstanceOf(tracking), NativeInstanceOf(rootDirProvider),
        NativeInstanceOf(sessionKeyProvider), NativeInstanceOf(livetask), NativeInstanceOf(urlProviderModule));
}

// The three arguments are checked and marshaled one after another, so an absent trackingData is
// met when the package has already been written. Should Required throw at that point, unwinding
// still runs the Allocators destructor. The native function is reached once all three structs
// exist.
Data::ItemDelivererDeliverResult ItemDeliverer::Deliver(
    const std::optional<Data::ItemDelivererItemPackage>& itemPackage,
    const std::optional<Data::ItemDelivererMetadata>& trackingData,
    const std::optional<Data::ItemDelivererDisplayValuePackage>& displayValues) {
    // The block is kept in a local for the whole call, so the function pointer and the state
    // passed to it come from the same fetch.
    const auto native = Native();
    // One allocator per argument, disposed in the order they were made once the result is read.
    struct Allocators {
        MultiLevelStructAllocator package;
        MultiLevelStructAllocator tracking;
        MultiLevelStructAllocator values;
        // Members are destroyed in reverse order of declaration, which would take values first.
        // Disposing by hand in the body gives package, tracking, values instead.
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
        native.api.deliver(native.state, package, tracking, values);
    // The returned record is built before the locals are destroyed, so the native result is read
    // while the argument memory is still there. Reading it after disposal would matter if the
    // result pointed into an argument.
    return Data::ItemDelivererDeliverResult::MarshalingReader::GetInstanceFromNative(result);
}

void ItemDeliverer::FreeDeliverResult(const std::optional<Data::ItemDelivererDeliverResult>& deliverResult) {
    const auto native = Native();
    // A fresh copy of the managed record, not what deliver returned.
    MultiLevelStructAllocator allocator;
    const auto copy = Data::Required(deliverResult).MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    native.api.free_deliver_result(native.state, copy);
}

void ItemDeliverer::SyncClientDeliveries() {
    const auto native = Native();
    native.api.sync_client_deliveries(native.state);
}

void ItemDeliverer::SyncServerDeliveries() {
    const auto native = Native();
    native.api.sync_server_deliveries(native.state);
}

std::int64_t ItemDeliverer::GetPendingBalance(const std::int64_t itemId, const Text& payload) {
    const auto native = Native();
    // An absent payload reaches the library as null, while an empty one arrives as a pointer to a
    // zero-length string, so the two stay distinct. The pointer leads into the caller's own string
    // and is not copied here, so it is good for the duration of this call.
    return native.api.get_pending_balance(native.state, itemId, TextPointer(payload));
}

Data::ItemDelivererNotificationList ItemDeliverer::GetNotifications() {
    const auto native = Native();
    // Everything copied; the native list stays the library's until FreeNotificationList.
    return Data::ItemDelivererNotificationList::MarshalingReader::GetInstanceFromNative(
        native.api.get_notifications(native.state));
}

void ItemDeliverer::FreeNotificationList(const std::optional<Data::ItemDelivererNotificationList>& notificationList) {
    const auto native = Native();
    MultiLevelStructAllocator allocator;
    const auto copy = Data::Required(notificationList).MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    native.api.free_notification_list(native.state, copy);
}

void ItemDeliverer::DeleteNotifications(const std::optional<Data::ItemDelivererIdTypePackage>& ids) {
    const auto native = Native();
    MultiLevelStructAllocator allocator;
    // The struct goes by value, but its id array and the texts behind it live in the allocator's
    // memory. The allocator is therefore declared before the struct and outlives the native call.
    const auto idsStruct = Data::Required(ids).MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    native.api.delete_notifications(native.state, idsStruct);
}

void ItemDeliverer::AddNotificationObservers(Data::ItemDelivererNotificationNotifyPtr notifyPtr,
                                             Data::ItemDelivererNotificationSyncFailedPtr notifySyncFailedPtr,
                                             HandlerPtr& nativeAllocationsHandler,
                                             DispatcherPtr callbackThreadDispatcher) {
    // Both handlers are registered in one call and share one userData, so the id is what tells
    // them apart: the notify entry passes the NotifyPtr id and the failure entry the
    // NotifySyncFailedPtr id. An id changed here must be changed in its entry too, or the entry
    // would ask for a handler that was not stored under it.
    CallWithCallbacks(nativeAllocationsHandler, std::move(callbackThreadDispatcher),
                      {{RuvoItemDelivererApiAddNotificationObserversNotifyPtrId, Boxed(std::move(notifyPtr))},
                       {RuvoItemDelivererApiAddNotificationObserversNotifySyncFailedPtrId,
                        Boxed(std::move(notifySyncFailedPtr))}},
                      [](const Block& native, void* const userData) {
                          // The lambda captures nothing; the block and the userData come in as
                          // parameters. The function pointers are static entries because a C
                          // callback cannot carry an object, so userData has to stand in for it.
                          native.api.add_notification_observers(
                              native.state, &RuvoItemDelivererApiAddNotificationObserversNotifyPtr,
                              &RuvoItemDelivererApiAddNotificationObserversNotifySyncFailedPtr, userData);
                      });
}

void ItemDeliverer::SetReceiverListener(Data::ItemDelivererReceiverChangeBalancePtr changeBalancePtr,
                                        HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    // The entry for this listener returns void, so the handler cannot answer by returning a value.
    // The answer goes through ChangeBalanceResponse, which takes a delivererId just as the
    // callback does; a handler should keep the id it was given.
    CallWithCallback(nativeAllocationsHandler, RuvoItemDelivererApiSetReceiverListenerChangeBalancePtrId,
                     Boxed(std::move(changeBalancePtr)), std::move(callbackThreadDispatcher),
                     [](const Block& native, void* const userData) {
                         native.api.set_receiver_listener(
                             native.state, &RuvoItemDelivererApiSetReceiverListenerChangeBalancePtr,
                             userData);
                     });
}

void ItemDeliverer::ChangeBalanceResponse(const Text& delivererId,
                                          const std::optional<Data::ItemDelivererReceiverResponse>& itemDelivererReceiverResponse) {
    const auto native = Native();
    MultiLevelStructAllocator allocator;
    const auto response =
        Data::Required(itemDelivererReceiverResponse).MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    // The two arguments are treated differently when absent: the response has to pass Required
    // before it is marshaled, while a missing delivererId is handed on as null.
    native.api.change_balance_response(native.state, TextPointer(delivererId), response);
}

void ItemDeliverer::SetConfigProviderListener(Data::ItemDelivererConfigIsClientReceiverPackagePtr isClientReceiverPackagePtr,
                                              HandlerPtr& nativeAllocationsHandler,
                                              DispatcherPtr callbackThreadDispatcher) {
    // Works like the receiver listener, with IsClientReceiverPackageResponse as the way back. The
    // request carries a package of item ids, and the response record carries one item id with a
    // flag per entry.
    CallWithCallback(
        nativeAllocationsHandler, RuvoItemDelivererApiSetConfigProviderListenerIsClientReceiverPackagePtrId,
        Boxed(std::move(isClientReceiverPackagePtr)), std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            native.api.set_config_provider_listener(
                native.state, &RuvoItemDelivererApiSetConfigProviderListenerIsClientReceiverPackagePtr,
                userData);
        });
}

void ItemDeliverer::IsClientReceiverPackageResponse(
    const Text& delivererId,
    const std::optional<Data::ItemDelivererIsClientReceiverPackageResponse>& isClientReceiverPackageResponse) {
    const auto native = Native();
    MultiLevelStructAllocator allocator;
    const auto response =
        Data::Required(isClientReceiverPackageResponse).MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    // The response struct points into the allocator and delivererId into the caller's string, so
    // both must stay alive until this call returns.
    native.api.is_client_receiver_package_response(native.state, TextPointer(delivererId), response);
}

// The module's Deliver operation hides the base's, so the entries name NativeModule::Deliver.
void ItemDeliverer::RuvoItemDelivererApiAddNotificationObserversNotifyPtr(
    const Marshaling_C_API_ItemDelivererDeliveryInfoList deliveryInfoList, void* const userData) noexcept {
    // The entry is noexcept because it is called from C code; an exception leaving it would end
    // the process. The conversion sits in the lambda, so a failure while reading the list arises
    // inside Deliver and not before it. The lambda captures the by-value parameter by reference,
    // so it may run only while this entry is still on the stack.
    NativeModule::Deliver("ItemDeliverer.RuvoItemDelivererApiAddNotificationObserversNotifyPtr", userData,
                          RuvoItemDelivererApiAddNotificationObserversNotifyPtrId, [&] {
                              return Data::ItemDelivererDeliveryInfoList::MarshalingReader::GetInstanceFromNative(
                                  deliveryInfoList);
                          });
}

void ItemDeliverer::RuvoItemDelivererApiAddNotificationObserversNotifySyncFailedPtr(void* const userData) noexcept {
    // This callback has no arguments besides userData, so the lambda yields nothing and the id
    // alone picks the handler.
    NativeModule::Deliver("ItemDeliverer.RuvoItemDelivererApiAddNotificationObserversNotifySyncFailedPtr", userData,
                          RuvoItemDelivererApiAddNotificationObserversNotifySyncFailedPtrId, [] {});
}

void ItemDeliverer::RuvoItemDelivererApiSetReceiverListenerChangeBalancePtr(
    const char* const delivererId, const Marshaling_C_API_ItemDelivererItemPackage itemPackage,
    void* const userData) noexcept {
    NativeModule::Deliver("ItemDeliverer.RuvoItemDelivererApiSetReceiverListenerChangeBalancePtr", userData,
                          RuvoItemDelivererApiSetReceiverListenerChangeBalancePtrId, [&] {
                              // Both arguments are copied into managed values here, because the
                              // native text and list belong to the caller of the entry. The braces
                              // make the reads go left to right, the delivererId before the
                              // package, and the tuple keeps the order of the C parameters.
                              return std::tuple{
                                  Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(delivererId)),
                                  Data::ItemDelivererItemPackage::MarshalingReader::GetInstanceFromNative(itemPackage)};
                          });
}

void ItemDeliverer::RuvoItemDelivererApiSetConfigProviderListenerIsClientReceiverPackagePtr(
    const char* const delivererId, const Marshaling_C_API_ItemDelivererItemIdPackage itemIdPackage,
    void* const userData) noexcept {
    NativeModule::Deliver(
        "ItemDeliverer.RuvoItemDelivererApiSetConfigProviderListenerIsClientReceiverPackagePtr", userData,
        RuvoItemDelivererApiSetConfigProviderListenerIsClientReceiverPackagePtrId, [&] {
            // The same pairing as for a balance change, but the second element is a package of
            // plain item ids without amounts or payloads.
            return std::tuple{Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(delivererId)),
                              Data::ItemDelivererItemIdPackage::MarshalingReader::GetInstanceFromNative(itemIdPackage)};
        });
}

}  // namespace Vesk::RUVO::ItemDeliverer::API
