/*
 * Puts a C++ class in front of a C library and carries traffic both ways. Instance methods take
 * managed records down to the library, while static C functions bring the library's events back up
 * to callbacks the game registered. Two of those events are questions: the receiver and
 * config-provider callbacks return nothing, so the game answers later through the matching
 * response method, passing a deliverer id along with its answer. A listener therefore has to be
 * registered before its questions can arrive. A descriptor type supplies the library name, entry
 * symbols and dependency list to the shared module base.
 */
#pragma once
// The module over libruvo-item-deliverer. Every record argument is laid out in an allocator
// of the call's own and released as soon as the table entry returns, so the library copies
// what it keeps. What the library returns is read into managed records and stays the
// library's; the two free operations send it a fresh copy of the managed record instead.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "Vesk/RUVO/ItemDeliverer/API/IItemDeliverer.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/ActionMultiParams.hpp"

// Declared at global scope because the descriptor names it as ::ItemDelivererModule; a declaration
// inside the namespace below would create a different type.
struct ItemDelivererModule;

namespace Vesk::RUVO::ItemDeliverer::API {

// Compile-time settings consumed by NativeModule as its template argument. The members are static
// constexpr, so they are implicitly inline and need no definition in a source file.
struct ItemDelivererDescriptor {
    using Block = ::ItemDelivererModule;
    static constexpr std::string_view ModuleName = "ItemDeliverer";
    static constexpr const char* LibraryName = "libruvo-item-deliverer";
    static constexpr const char* InstantiateSymbol = "ruvo_item_deliverer_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_item_deliverer_free";
    // The ten entries stand in the same order as the ten module parameters of the ItemDeliverer
    // constructor. Those parameters share one type, so the compiler does not notice if two are
    // swapped; change both orders together.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,          ModuleApiBase::ModuleType::FileSystem,
        ModuleApiBase::ModuleType::JsonRpc,         ModuleApiBase::ModuleType::TaskQueue,
        ModuleApiBase::ModuleType::CuidProvider,    ModuleApiBase::ModuleType::Tracking,
        ModuleApiBase::ModuleType::RootDirProvider, ModuleApiBase::ModuleType::SessionKeyProvider,
        ModuleApiBase::ModuleType::Livetask,        ModuleApiBase::ModuleType::UrlProvider};
};

class ItemDeliverer : public ModuleApiBase::Bindings::NativeModule<ItemDelivererDescriptor>, public IItemDeliverer {
public:
    using Descriptor = ItemDelivererDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    // The four ids are distinct, 0 to 3, and each carries the name of a static C callback declared
    // below plus the suffix Id.
    static constexpr std::int32_t RuvoItemDelivererApiAddNotificationObserversNotifyPtrId = 0;
    static constexpr std::int32_t RuvoItemDelivererApiAddNotificationObserversNotifySyncFailedPtrId = 1;
    static constexpr std::int32_t RuvoItemDelivererApiSetReceiverListenerChangeBalancePtrId = 2;
    static constexpr std::int32_t RuvoItemDelivererApiSetConfigProviderListenerIsClientReceiverPackagePtrId = 3;

    // Null modules reach the library as 0. No instance throws "Unable to instantiate ItemDeliverer Module.".
    ItemDeliverer(Dependency logger, Dependency fileSystem, Dependency jsonRpc, Dependency taskQueue,
                  Dependency cuidProvider, Dependency tracking, Dependency rootDirProvider,
                  Dependency sessionKeyProvider, Dependency livetask, Dependency urlProviderModule,
                  DispatcherPtr callbackThreadDispatcher = nullptr);

    // Failure is reported in the Error field of the result, next to the deliverer id. The result
    // is a managed record that owns its text, so it stays readable after FreeDeliverResult.
    Data::ItemDelivererDeliverResult Deliver(const std::optional<Data::ItemDelivererItemPackage>& itemPackage,
                                             const std::optional<Data::ItemDelivererMetadata>& trackingData,
                                             const std::optional<Data::ItemDelivererDisplayValuePackage>& displayValues) override;
    // Takes the managed result by const reference and leaves it unchanged. A present result with
    // no DelivererId is refused when it is laid out.
    void FreeDeliverResult(const std::optional<Data::ItemDelivererDeliverResult>& deliverResult) override;
    void SyncClientDeliveries() override;
    void SyncServerDeliveries() override;
    std::int64_t GetPendingBalance(std::int64_t itemId, const Text& payload) override;
    Data::ItemDelivererNotificationList GetNotifications() override;
    void FreeNotificationList(const std::optional<Data::ItemDelivererNotificationList>& notificationList) override;
    void DeleteNotifications(const std::optional<Data::ItemDelivererIdTypePackage>& ids) override;
    // Both callbacks are registered in one call and share one handler and one dispatcher. The
    // handler is a non-const reference, so the call can replace the caller's pointer; pass a
    // variable that can be kept.
    void AddNotificationObservers(Data::ItemDelivererNotificationNotifyPtr notifyPtr,
                                  Data::ItemDelivererNotificationSyncFailedPtr notifySyncFailedPtr,
                                  HandlerPtr& nativeAllocationsHandler,
                                  DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void SetReceiverListener(Data::ItemDelivererReceiverChangeBalancePtr changeBalancePtr,
                             HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // Build the response from a status, since a parameterless one has both lists unset and is
    // refused at layout.
    void ChangeBalanceResponse(const Text& delivererId,
                               const std::optional<Data::ItemDelivererReceiverResponse>& itemDelivererReceiverResponse) override;
    void SetConfigProviderListener(Data::ItemDelivererConfigIsClientReceiverPackagePtr isClientReceiverPackagePtr,
                                   HandlerPtr& nativeAllocationsHandler,
                                   DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void IsClientReceiverPackageResponse(
        const Text& delivererId,
        const std::optional<Data::ItemDelivererIsClientReceiverPackageResponse>& isClientReceiverPackageResponse) override;

    // The C callbacks handed to the library; each converts on the calling thread and runs the
    // game's callback on the dispatcher registered with it.
    static void RuvoItemDelivererApiAddNotificationObserversNotifyPtr(
        Marshaling_C_API_ItemDelivererDeliveryInfoList deliveryInfoList, void* userData) noexcept;
    // Carries no data, so userData is the only link back to the registered callback. Being
    // noexcept, an exception that escaped it would end the process instead of unwinding into C
    // frames.
    static void RuvoItemDelivererApiAddNotificationObserversNotifySyncFailedPtr(void* userData) noexcept;
    // The game's callback takes an owned string and record, so once converted they no longer
    // depend on the library's memory when the dispatcher gets to them.
    static void RuvoItemDelivererApiSetReceiverListenerChangeBalancePtr(
        const char* delivererId, Marshaling_C_API_ItemDelivererItemPackage itemPackage, void* userData) noexcept;
    static void RuvoItemDelivererApiSetConfigProviderListenerIsClientReceiverPackagePtr(
        const char* delivererId, Marshaling_C_API_ItemDelivererItemIdPackage itemIdPackage,
        void* userData) noexcept;
};

}  // namespace Vesk::RUVO::ItemDeliverer::API
