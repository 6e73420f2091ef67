#include "Vesk/RUVO/AttConsentViews/API/AttConsentViews.hpp"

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

namespace Vesk::RUVO::AttConsentViews {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(AttConsentViewsDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_att_consent_views_instantiate)>("ruvo_att_consent_views_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_att_consent_views_free)>("ruvo_att_consent_views_free");
    return native;
}

namespace API {

namespace {

constexpr const char* ModuleName = "AttConsentViews";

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

AttConsentViews::AttConsentViews(Dependency logger, Dependency attConsent, Dependency rootDirProvider,
                                 Dependency fileSystem, Dependency deviceInfo, Dependency popupWebview,
                                 Dependency tracking, Dependency time, Dependency trackingIdProvider,
                                 DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()), callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    AttConsentViewsModule* const instance = native_.Instantiate(
        NativeInstanceOf(logger), NativeInstanceOf(attConsent), NativeInstanceOf(rootDirProvider),
        NativeInstanceOf(fileSystem), NativeInstanceOf(deviceInfo), NativeInstanceOf(popupWebview),
        NativeInstanceOf(tracking), NativeInstanceOf(time), NativeInstanceOf(trackingIdProvider));
    nativeInstance_ = ReadBlock(instance);
    SetNativeInstancePtr(Marshaling::ToAddress(instance), native_.library);
}

std::int64_t AttConsentViews::TriggerFlow(Data::AttConsentViewsTriggerFlowCallback triggerFlowCallback, HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoAttConsentViewsApiTriggerFlowTriggerFlowCallbackId, Boxed(std::move(triggerFlowCallback)), dispatcher);
    return nativeInstance_.api.trigger_flow(nativeInstance_.state, &RuvoAttConsentViewsApiTriggerFlowTriggerFlowCallback, UserData(nativeAllocationsHandler));
}

void AttConsentViews::CancelCallback(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.cancel_callback(nativeInstance_.state, callbackHandle);
}

void AttConsentViews::RuvoAttConsentViewsApiTriggerFlowTriggerFlowCallback(const std::int32_t status, void* const userData) noexcept {
    RunCallbackEntry("AttConsentViews.RuvoAttConsentViewsApiTriggerFlowTriggerFlowCallback", userData, RuvoAttConsentViewsApiTriggerFlowTriggerFlowCallbackId, [&] { return std::vector<std::any>{std::any(static_cast<Data::AttConsentTrackingAuthorizationStatus>(status))}; });
}

void AttConsentViews::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<AttConsentViewsModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::AttConsentViews
