#include "Vesk/RUVO/SignInSourceProvider/API/SignInSourceProvider.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::SignInSourceProvider {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(SignInSourceProviderDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_sign_in_source_provider_instantiate)>("ruvo_sign_in_source_provider_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_sign_in_source_provider_free)>("ruvo_sign_in_source_provider_free");
    return native;
}

namespace API {

SignInSourceProvider::SignInSourceProvider(const Logger::API::Logger* const logger,
         std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    SignInSourceProviderModule* const instance =
        native_.Instantiate(Marshaling::ToPointer(logger != nullptr ? logger->NativeInstancePtr() : 0));
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<SignInSourceProviderModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("SignInSourceProvider");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

std::int64_t SignInSourceProvider::Subscribe(
    Data::SignInSourceChangedCallback callback,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher) {
    ThrowIfDisposed("SignInSourceProvider");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoSignInSourceProviderApiSubscribeCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            if (callback) {
                callback(std::any_cast<std::int32_t>(arguments.at(0)));
            }
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    return nativeInstance_.api.subscribe(nativeInstance_.state, &RuvoSignInSourceProviderApiSubscribeCallback,
                                         Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

void SignInSourceProvider::Unsubscribe(const std::int64_t callbackHandle) {
    ThrowIfDisposed("SignInSourceProvider");
    nativeInstance_.api.unsubscribe(nativeInstance_.state, callbackHandle);
}

std::int32_t SignInSourceProvider::Get() {
    ThrowIfDisposed("SignInSourceProvider");
    return nativeInstance_.api.get(nativeInstance_.state);
}

void SignInSourceProvider::Set(const std::int32_t value) {
    ThrowIfDisposed("SignInSourceProvider");
    nativeInstance_.api.set(nativeInstance_.state, value);
}

void SignInSourceProvider::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<SignInSourceProviderModule*>(NativeInstancePtr())); }

void SignInSourceProvider::RuvoSignInSourceProviderApiSubscribeCallback(const std::int32_t value, void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry("SignInSourceProvider.RuvoSignInSourceProviderApiSubscribeCallback", userData,
                                               RuvoSignInSourceProviderApiSubscribeCallbackId,
                                               [value] { return std::vector<std::any>{std::any(value)}; });
}

}  // namespace API

}  // namespace Vesk::RUVO::SignInSourceProvider
