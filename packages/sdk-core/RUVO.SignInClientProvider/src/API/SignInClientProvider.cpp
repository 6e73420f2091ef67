#include "Vesk/RUVO/SignInClientProvider/API/SignInClientProvider.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::SignInClientProvider {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(SignInClientProviderDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_sign_in_client_provider_instantiate)>("ruvo_sign_in_client_provider_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_sign_in_client_provider_free)>("ruvo_sign_in_client_provider_free");
    return native;
}

namespace API {

SignInClientProvider::SignInClientProvider(const Logger::API::Logger* const logger,
         std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    SignInClientProviderModule* const instance =
        native_.Instantiate(Marshaling::ToPointer(logger != nullptr ? logger->NativeInstancePtr() : 0));
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<SignInClientProviderModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("SignInClientProvider");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

std::int64_t SignInClientProvider::Subscribe(
    Data::SignInClientChangedCallback callback,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher) {
    ThrowIfDisposed("SignInClientProvider");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoSignInClientProviderApiSubscribeCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            if (callback) {
                callback(std::any_cast<std::int32_t>(arguments.at(0)));
            }
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    return nativeInstance_.api.subscribe(nativeInstance_.state, &RuvoSignInClientProviderApiSubscribeCallback,
                                         Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

void SignInClientProvider::Unsubscribe(const std::int64_t callbackHandle) {
    ThrowIfDisposed("SignInClientProvider");
    nativeInstance_.api.unsubscribe(nativeInstance_.state, callbackHandle);
}

std::int32_t SignInClientProvider::Get() {
    ThrowIfDisposed("SignInClientProvider");
    return nativeInstance_.api.get(nativeInstance_.state);
}

void SignInClientProvider::Set(const std::int32_t value) {
    ThrowIfDisposed("SignInClientProvider");
    nativeInstance_.api.set(nativeInstance_.state, value);
}

void SignInClientProvider::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<SignInClientProviderModule*>(NativeInstancePtr())); }

void SignInClientProvider::RuvoSignInClientProviderApiSubscribeCallback(const std::int32_t value, void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry("SignInClientProvider.RuvoSignInClientProviderApiSubscribeCallback", userData,
                                               RuvoSignInClientProviderApiSubscribeCallbackId,
                                               [value] { return std::vector<std::any>{std::any(value)}; });
}

}  // namespace API

}  // namespace Vesk::RUVO::SignInClientProvider
