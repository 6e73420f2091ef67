#include "Vesk/RUVO/AttConsent/API/AttConsent.hpp"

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

namespace Vesk::RUVO::AttConsent {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(AttConsentDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_att_consent_instantiate)>("ruvo_att_consent_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_att_consent_free)>("ruvo_att_consent_free");
    return native;
}

namespace API {

namespace {

constexpr const char* ModuleName = "AttConsent";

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

AttConsent::AttConsent(Dependency logger, DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()), callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    AttConsentModule* const instance = native_.Instantiate(NativeInstanceOf(logger));
    nativeInstance_ = ReadBlock(instance);
    SetNativeInstancePtr(Marshaling::ToAddress(instance), native_.library);
}

std::int64_t AttConsent::RequestTrackingAuthorization(Data::AttConsentTrackingAuthorizationCallback callback, HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoAttConsentApiRequestTrackingAuthorizationCallbackId, Boxed(std::move(callback)), dispatcher);
    return nativeInstance_.api.request_tracking_authorization(nativeInstance_.state, &RuvoAttConsentApiRequestTrackingAuthorizationCallback, UserData(nativeAllocationsHandler));
}

Data::AttConsentTrackingAuthorizationStatus AttConsent::GetTrackingAuthorizationStatus() {
    ThrowIfDisposed(ModuleName);
    return static_cast<Data::AttConsentTrackingAuthorizationStatus>(
        nativeInstance_.api.get_tracking_authorization_status(nativeInstance_.state));
}

void AttConsent::CancelCallback(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.cancel_callback(nativeInstance_.state, callbackHandle);
}

void AttConsent::RuvoAttConsentApiRequestTrackingAuthorizationCallback(const std::int32_t status, void* const userData) noexcept {
    RunCallbackEntry("AttConsent.RuvoAttConsentApiRequestTrackingAuthorizationCallback", userData, RuvoAttConsentApiRequestTrackingAuthorizationCallbackId, [&] { return std::vector<std::any>{std::any(static_cast<Data::AttConsentTrackingAuthorizationStatus>(status))}; });
}

void AttConsent::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<AttConsentModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::AttConsent
