/*
 * Binds the session key calls to a native library through the api table and state of its native
 * block. Text crosses the boundary as a nullable C string, with null standing for an absent key in
 * both directions. A subscription gives the library a static entry plus user data; that entry
 * copies the key and passes it to Deliver under the id that Subscribe registered.
 */
#include "Vesk/RUVO/SessionKeyProvider/API/SessionKeyProvider.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "ruvo_session_key_provider.h"

namespace Vesk::RUVO::SessionKeyProvider::API {

namespace {

// Null gives an empty optional while "" gives an optional holding an empty string, so an absent
// key and an empty one stay distinct.
std::optional<std::string> CopyText(const char* const text) {
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

}  // namespace

SessionKeyProvider::SessionKeyProvider(const Logger::API::Logger* const logger,
                                       DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    Instantiate<decltype(&::ruvo_session_key_provider_instantiate)>(ModuleApiBase::NativeInstanceOf(logger));
}

std::int64_t SessionKeyProvider::Subscribe(Data::SessionKeyChangedCallback callback,
                                           HandlerPtr& nativeAllocationsHandler,
                                           DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(
        nativeAllocationsHandler, RuvoSessionKeyProviderApiSubscribeCallbackId,
        ModuleApiBase::Callbacks::BoxedOptional(std::move(callback)),
        std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            return native.api.subscribe(native.state, &RuvoSessionKeyProviderApiSubscribeCallback, userData);
        });
}

void SessionKeyProvider::Unsubscribe(const std::int64_t handlerId) {
    const auto native = Native();
    native.api.unsubscribe(native.state, handlerId);
}

std::optional<std::string> SessionKeyProvider::Get() {
    const auto native = Native();
    char* const key = native.api.get(native.state);
    // The copy has to come before the free call, because it reads the buffer that the library
    // takes back.
    std::optional<std::string> copy = CopyText(key);
    // Handed back in every case, a null pointer included, so the library takes its text back.
    native.api.free_session_key(native.state, key);
    return copy;
}

void SessionKeyProvider::Set(const std::optional<std::string>& sessionKey) {
    const auto native = Native();
    // The pointer borrows the caller's string, so it is good only as long as that string lives
    // unchanged.
    native.api.set(native.state, sessionKey ? sessionKey->c_str() : nullptr);
}

void SessionKeyProvider::RuvoSessionKeyProviderApiSubscribeCallback(const char* const sessionKey,
                                                                    void* const userData) noexcept {
    // The text is copied as the entry is entered: it lives only for the native call. The
    // entry's debug text names the entry, never the key.
    std::optional<std::string> key;
    // Copying can throw when memory runs out. An exception leaving this noexcept entry would end
    // the process, so the notification is dropped instead.
    try {
        key = CopyText(sessionKey);
    } catch (...) {
        return;
    }
    Deliver("SessionKeyProvider.RuvoSessionKeyProviderApiSubscribeCallback", userData,
            RuvoSessionKeyProviderApiSubscribeCallbackId, [&key] { return std::move(key); });
}

}  // namespace Vesk::RUVO::SessionKeyProvider::API
