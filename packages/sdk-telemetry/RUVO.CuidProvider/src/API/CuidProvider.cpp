#include "Vesk/RUVO/CuidProvider/API/CuidProvider.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::CuidProvider {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(CuidProviderDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_cuid_provider_instantiate)>("ruvo_cuid_provider_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_cuid_provider_free)>("ruvo_cuid_provider_free");
    return native;
}

namespace API {

CuidProvider::CuidProvider(const ModuleApiBase::IRuvoModule* const logger,
                           std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    CuidProviderModule* const instance = native_.Instantiate(ModuleApiBase::NativeInstanceOf(logger));
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<CuidProviderModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("CuidProvider");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

std::int64_t CuidProvider::Subscribe(
    Data::CuidChangedCallback callback,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher) {
    ThrowIfDisposed("CuidProvider");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoCuidProviderApiSubscribeCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            callback(std::any_cast<std::int64_t>(arguments.at(0)));
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    return nativeInstance_.api.subscribe(
        nativeInstance_.state, &RuvoCuidProviderApiSubscribeCallback,
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

void CuidProvider::Unsubscribe(const std::int64_t handle) {
    ThrowIfDisposed("CuidProvider");
    nativeInstance_.api.unsubscribe(nativeInstance_.state, handle);
}

std::int64_t CuidProvider::Get() {
    ThrowIfDisposed("CuidProvider");
    return nativeInstance_.api.get(nativeInstance_.state);
}

void CuidProvider::Set(const std::int64_t coreUserId) {
    ThrowIfDisposed("CuidProvider");
    nativeInstance_.api.set(nativeInstance_.state, coreUserId);
}

void CuidProvider::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<CuidProviderModule*>(NativeInstancePtr()));
}

void CuidProvider::RuvoCuidProviderApiSubscribeCallback(const std::int64_t coreUserId, void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry("CuidProvider.RuvoCuidProviderApiSubscribeCallback", userData,
                                               RuvoCuidProviderApiSubscribeCallbackId,
                                               [coreUserId] { return std::vector<std::any>{std::any(coreUserId)}; });
}

}  // namespace API

}  // namespace Vesk::RUVO::CuidProvider
