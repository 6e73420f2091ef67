/*
 * Forwards each operation to the function table in the native block, converting bools to bytes and
 * back. Subscriptions take a longer path: the callback is wrapped to accept a list of type-erased
 * arguments, registered, and later fed by the static entry with a record decoded from the native
 * message.
 */
#include "Vesk/RUVO/DirectMessage/API/DirectMessage.hpp"

#include <any>
#include <vector>

#include "ruvo_direct_message.h"

namespace Vesk::RUVO::DirectMessage::API {

namespace Marshaling = ModuleApiBase::Marshaling;

DirectMessage::DirectMessage(const Module logger, const Module sessionKeyProvider, const Module urlProvider,
                             const Module http, const Module timer, const Module veskHttpHeadersModule,
                             const Module taskQueue, DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    using ModuleApiBase::NativeInstanceOf;
    // The arguments are positional and must keep the parameter order of the C function whose type
    // is named here.
    Instantiate<decltype(&::ruvo_direct_message_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(sessionKeyProvider), NativeInstanceOf(urlProvider),
        NativeInstanceOf(http), NativeInstanceOf(timer), NativeInstanceOf(veskHttpHeadersModule),
        NativeInstanceOf(taskQueue));
}

void DirectMessage::SetEnabled(const bool enabled) {
    const auto native = Native();
    native.api.set_enabled(native.state, enabled ? 1 : 0);
}

bool DirectMessage::IsEnabled() {
    const auto native = Native();
    return native.api.is_enabled(native.state) != 0;
}

std::int64_t DirectMessage::Subscribe(const std::int64_t type, DirectMessageMessageCallback callback,
                                      HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(
        nativeAllocationsHandler, RuvoDirectMessageApiSubscribeCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            // The cast needs the stored value to be exactly this optional type, the one the reader
            // returns; a different type throws std::bad_any_cast, and an empty argument list makes
            // at(0) throw.
            callback(std::any_cast<const std::optional<Data::DirectMessageMessage>&>(arguments.at(0)));
        },
        std::move(callbackThreadDispatcher), [type](const Block& native, void* const userData) {
            // The userData given here comes back to the static entry with each message, so it must
            // be passed on unchanged.
            return native.api.subscribe(native.state, type, &RuvoDirectMessageApiSubscribeCallback, userData);
        });
}

bool DirectMessage::Unsubscribe(const std::int64_t listenerId) {
    const auto native = Native();
    return native.api.unsubscribe(native.state, listenerId) != 0;
}

void DirectMessage::RuvoDirectMessageApiSubscribeCallback(const Marshaling_C_API_DirectMessageMessage* const message,
                                                          void* const userData) noexcept {
    // Decoding is passed as a function rather than done up front, so the native message is read
    // only if delivery goes ahead.
    Deliver("DirectMessage.RuvoDirectMessageApiSubscribeCallback", userData, RuvoDirectMessageApiSubscribeCallbackId,
            [&] { return Data::DirectMessageMessage::MarshalingReader::GetInstance(Marshaling::ToAddress(message)); });
}

}  // namespace Vesk::RUVO::DirectMessage::API
