#include "Vesk/RUVO/PrivacyAgeComplianceViews/API/PrivacyAgeComplianceViews.hpp"

#include <any>
#include <cstring>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"

namespace Vesk::RUVO::PrivacyAgeComplianceViews {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(PrivacyAgeComplianceViewsDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_privacy_age_compliance_views_instantiate)>("ruvo_privacy_age_compliance_views_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_privacy_age_compliance_views_free)>("ruvo_privacy_age_compliance_views_free");
    return native;
}

namespace API {

namespace {

constexpr const char* ModuleName = "PrivacyAgeComplianceViews";

[[maybe_unused]] void* UserData(const HandlerPtr& handler) {
    return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(handler));
}

// Reads the block at the address the library returned; none throws the module's text.
template <typename Block>
Block ReadBlock(Block* instance) {
    const auto block = Marshaling::IntPtrExtensions::AsStruct<Block>(Marshaling::ToAddress(instance));
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate(ModuleName);
    }
    return *block;
}

}  // namespace

}  // namespace API

std::int32_t Data::PrivacyAgeComplianceViewsConfig::GetHashCode() const noexcept {
    Marshaling::RecordHash hash;
    hash.Add(ClientVersion);
    hash.Add(static_cast<std::int32_t>(Environment));
    hash.Add(static_cast<std::int32_t>(RequestFlowControl));
    hash.Add(static_cast<std::int32_t>(RestrictionType));
    return hash.Value();
}

Marshaling::NativeAddress Data::PrivacyAgeComplianceViewsConfig::Writer::MarshalingAllocMemory(
    Marshaling::MultiLevelStructAllocator& allocator) const {
    allocator.CalculateBufferSection<Marshaling_C_API_PrivacyAgeComplianceViewsConfig>(&source);
    allocator.Alloc();
    Marshaling_C_API_PrivacyAgeComplianceViewsConfig native;
    std::memset(&native, 0, sizeof native);
    native.clientVersion = static_cast<const char*>(Marshaling::ToPointer(allocator.StringToPtr(source.ClientVersion)));
    native.environment = static_cast<std::int32_t>(source.Environment);
    native.requestFlowControl = static_cast<std::int32_t>(source.RequestFlowControl);
    native.restrictionType = static_cast<std::int32_t>(source.RestrictionType);
    const Marshaling::NativeAddress address = allocator.GetAddress(&source);
    Marshaling::MemoryTransfer::Write(native, address);
    return address;
}

namespace API {

PrivacyAgeComplianceViews::PrivacyAgeComplianceViews(Dependency logger, Dependency popupWebview, Dependency privacyAgeCompliance,
                                                     Dependency taskQueue, Dependency deviceInfo, Dependency tracking,
                                                     Dependency rootDirProvider, Dependency urlLauncher,
                                                     Dependency sessionKeyProvider, Dependency time,
                                                     Dependency cuidProvider, Dependency urlProvider,
                                                     Dependency trackingIdProvider,
                                                     const Data::PrivacyAgeComplianceViewsConfig* config,
                                                     DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()), callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling::NativeAddress address = config != nullptr ? config->MarshalingWriter().MarshalingAllocMemory(allocator) : 0;
    PrivacyAgeComplianceViewsModule* const instance = native_.Instantiate(
        NativeInstanceOf(logger), NativeInstanceOf(popupWebview), NativeInstanceOf(privacyAgeCompliance),
        NativeInstanceOf(taskQueue), NativeInstanceOf(deviceInfo), NativeInstanceOf(tracking),
        NativeInstanceOf(rootDirProvider), NativeInstanceOf(urlLauncher), NativeInstanceOf(sessionKeyProvider),
        NativeInstanceOf(time), NativeInstanceOf(cuidProvider), NativeInstanceOf(urlProvider),
        NativeInstanceOf(trackingIdProvider),
        static_cast<const Marshaling_C_API_PrivacyAgeComplianceViewsConfig*>(Marshaling::ToPointer(address)));
    // The buffer and its text go now: the library copied what it keeps.
    allocator.Dispose();
    nativeInstance_ = ReadBlock(instance);
    SetNativeInstancePtr(Marshaling::ToAddress(instance), native_.library);
}

bool PrivacyAgeComplianceViews::ShowAgeLockPopup() {
    ThrowIfDisposed(ModuleName);
    return nativeInstance_.api.show_age_lock_popup(nativeInstance_.state) != 0;
}

std::int64_t PrivacyAgeComplianceViews::ShowAgeRestrictedPopup(Data::PrivacyAgeComplianceViewsAgeRestrictedCallback onCloseCallback, HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoPrivacyAgeComplianceViewsApiShowAgeRestrictedPopupOnCloseCallbackId, Boxed(std::move(onCloseCallback)), dispatcher);
    return nativeInstance_.api.show_age_restricted_popup(nativeInstance_.state, &RuvoPrivacyAgeComplianceViewsApiShowAgeRestrictedPopupOnCloseCallback, UserData(nativeAllocationsHandler));
}

void PrivacyAgeComplianceViews::UnsubscribeShowAgeRestrictedPopup(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_show_age_restricted_popup(nativeInstance_.state, callbackHandle);
}

std::int64_t PrivacyAgeComplianceViews::ShowAgeRequestPopup(Data::PrivacyAgeComplianceAgeGateCallback onResponseCallback, HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoPrivacyAgeComplianceViewsApiShowAgeRequestPopupOnResponseCallbackId, Boxed(std::move(onResponseCallback)), dispatcher);
    return nativeInstance_.api.show_age_request_popup(nativeInstance_.state, &RuvoPrivacyAgeComplianceViewsApiShowAgeRequestPopupOnResponseCallback, UserData(nativeAllocationsHandler));
}

void PrivacyAgeComplianceViews::UnsubscribeShowAgeRequestPopup(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_show_age_request_popup(nativeInstance_.state, callbackHandle);
}

void PrivacyAgeComplianceViews::RuvoPrivacyAgeComplianceViewsApiShowAgeRestrictedPopupOnCloseCallback(void* const userData) noexcept {
    RunCallbackEntry("PrivacyAgeComplianceViews.RuvoPrivacyAgeComplianceViewsApiShowAgeRestrictedPopupOnCloseCallback", userData, RuvoPrivacyAgeComplianceViewsApiShowAgeRestrictedPopupOnCloseCallbackId, [&] { return std::vector<std::any>{}; });
}

void PrivacyAgeComplianceViews::RuvoPrivacyAgeComplianceViewsApiShowAgeRequestPopupOnResponseCallback(const std::int64_t coreUserId, const std::int32_t ageGateStatus, const std::int32_t ageGateResult, void* const userData) noexcept {
    RunCallbackEntry("PrivacyAgeComplianceViews.RuvoPrivacyAgeComplianceViewsApiShowAgeRequestPopupOnResponseCallback", userData, RuvoPrivacyAgeComplianceViewsApiShowAgeRequestPopupOnResponseCallbackId, [&] { return std::vector<std::any>{std::any(coreUserId), std::any(static_cast<Data::PrivacyAgeComplianceAgeGateStatus>(ageGateStatus)), std::any(static_cast<Data::PrivacyAgeComplianceAgeGateResult>(ageGateResult))}; });
}

void PrivacyAgeComplianceViews::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<PrivacyAgeComplianceViewsModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::PrivacyAgeComplianceViews
