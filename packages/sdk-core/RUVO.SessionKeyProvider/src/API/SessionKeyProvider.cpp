#include "Vesk/RUVO/SessionKeyProvider/API/SessionKeyProvider.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::SessionKeyProvider {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(SessionKeyProviderDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_session_key_provider_instantiate)>(
        "ruvo_session_key_provider_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_session_key_provider_free)>("ruvo_session_key_provider_free");
    return native;
}

namespace API {

namespace {

std::optional<std::string> CopyText(const char* const text) {
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

}  // namespace

SessionKeyProvider::SessionKeyProvider(const Logger::API::Logger* const logger,
                                       std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    SessionKeyProviderModule* const instance =
        native_.Instantiate(Marshaling::ToPointer(logger != nullptr ? logger->NativeInstancePtr() : 0));
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<SessionKeyProviderModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("SessionKeyProvider");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

std::int64_t SessionKeyProvider::Subscribe(
    Data::SessionKeyChangedCallback callback,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher) {
    ThrowIfDisposed("SessionKeyProvider");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoSessionKeyProviderApiSubscribeCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            if (callback) {
                callback(std::any_cast<std::optional<std::string>>(arguments.at(0)));
            }
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    return nativeInstance_.api.subscribe(
        nativeInstance_.state, &RuvoSessionKeyProviderApiSubscribeCallback,
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

void SessionKeyProvider::Unsubscribe(const std::int64_t handlerId) {
    ThrowIfDisposed("SessionKeyProvider");
    nativeInstance_.api.unsubscribe(nativeInstance_.state, handlerId);
}

std::optional<std::string> SessionKeyProvider::Get() {
    ThrowIfDisposed("SessionKeyProvider");
    char* const key = nativeInstance_.api.get(nativeInstance_.state);
    std::optional<std::string> copy = CopyText(key);
    // Handed back in every case, a null pointer included, so the library takes its text back.
    nativeInstance_.api.free_session_key(nativeInstance_.state, key);
    return copy;
}

void SessionKeyProvider::Set(const std::optional<std::string>& sessionKey) {
    ThrowIfDisposed("SessionKeyProvider");
    nativeInstance_.api.set(nativeInstance_.state, sessionKey ? sessionKey->c_str() : nullptr);
}

void SessionKeyProvider::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<SessionKeyProviderModule*>(NativeInstancePtr()));
}

void SessionKeyProvider::RuvoSessionKeyProviderApiSubscribeCallback(const char* const sessionKey,
                                                                    void* const userData) noexcept {
    // The text is copied as the entry is entered: it lives only for the native call. The
    // entry's debug text names the entry, never the key.
    std::optional<std::string> key;
    try {
        key = CopyText(sessionKey);
    } catch (...) {
        return;
    }
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "SessionKeyProvider.RuvoSessionKeyProviderApiSubscribeCallback", userData,
        RuvoSessionKeyProviderApiSubscribeCallbackId,
        [key = std::move(key)] { return std::vector<std::any>{std::any(key)}; });
}

}  // namespace API

}  // namespace Vesk::RUVO::SessionKeyProvider
