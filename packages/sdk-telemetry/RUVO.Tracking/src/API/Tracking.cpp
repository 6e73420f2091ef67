/*
 * Passes event texts and subscriptions to the native tracking library. Tracking and cancelling are
 * direct calls through the block from Native(). A subscription takes a longer path: SubscribeEvent
 * registers a static C callback with a userData pointer, the library calls that function for an
 * event, and Deliver uses userData to bring the copied arguments to the caller's callback.
 */
#include "Vesk/RUVO/Tracking/API/Tracking.hpp"

#include <any>
#include <optional>
#include <tuple>
#include <vector>

#include "ruvo_tracking.h"

namespace Vesk::RUVO::Tracking::API {

using ModuleApiBase::NativeInstanceOf;

static_assert(sizeof(TrackingModule) == 48);

Tracking::Tracking(const Dependency cuidProvider, const Dependency logger,
                   const Dependency signInSourceProvider, const Dependency trackingIdProvider,
                   const Dependency time, const Dependency taskQueue, const Dependency timer,
                   const Dependency http, const Dependency veskHttpHeaders, const Dependency jsonRpc,
                   const Dependency sessionKeyProvider, const Dependency urlProvider,
                   const Dependency rootDirProvider, const Dependency fileSystem,
                   DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // Fourteen instance pointers go by position in the order of the C signature; swapping two of
    // them could still compile.
    Instantiate<decltype(&::ruvo_tracking_instantiate)>(
        NativeInstanceOf(cuidProvider), NativeInstanceOf(logger), NativeInstanceOf(signInSourceProvider),
        NativeInstanceOf(trackingIdProvider), NativeInstanceOf(time), NativeInstanceOf(taskQueue),
        NativeInstanceOf(timer), NativeInstanceOf(http), NativeInstanceOf(veskHttpHeaders),
        NativeInstanceOf(jsonRpc), NativeInstanceOf(sessionKeyProvider), NativeInstanceOf(urlProvider),
        NativeInstanceOf(rootDirProvider), NativeInstanceOf(fileSystem));
}

// The library sees the text only up to its first zero byte, since c_str() carries no length. The
// same holds for BlockingTrackEvent.
void Tracking::TrackEvent(const std::string& data) {
    const auto native = Native();
    native.api.track_event(native.state, data.c_str());
}

void Tracking::BlockingTrackEvent(const std::string& data) {
    const auto native = Native();
    native.api.blocking_track_event(native.state, data.c_str());
}

// The callback id given here must be the one the static callback passes to Deliver.
std::int64_t Tracking::SubscribeEvent(const std::int64_t eventId, Data::TrackingEventCallback callback,
                                      HandlerPtr& nativeAllocationsHandler,
                                      DispatcherPtr callbackThreadDispatcher) {
    // A null callback fails when called, and that failure takes the callback-exception path.
    return CallWithCallback(
        nativeAllocationsHandler, RuvoTrackingApiSubscribeEventCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            // Index 0 is the event id and index 1 the optional text, matching the tuple built in
            // the static callback. any_cast needs the exact stored type, so change both places
            // together or it throws bad_any_cast.
            const auto& text = std::any_cast<const std::optional<std::string>&>(arguments.at(1));
            // A null text reaches the callback as an empty string: event 7 with null gives
            // callback(7, "").
            callback(std::any_cast<std::int64_t>(arguments.at(0)), text.value_or(std::string()));
        },
        std::move(callbackThreadDispatcher),
        [eventId](const Block& native, void* const userData) {
            return native.api.subscribe_event(native.state, eventId, &RuvoTrackingApiSubscribeEventCallback,
                                              userData);
        });
}

void Tracking::CancelSubscription(const std::int64_t subscriptionId) {
    const auto native = Native();
    native.api.cancel_subscription(native.state, subscriptionId);
}

// Runs when the library calls it, with the userData given at subscription. It is noexcept because
// an exception must not unwind into C code; one that escaped would end the process.
void Tracking::RuvoTrackingApiSubscribeEventCallback(const std::int64_t eventId, const char* const theEvent,
                                                     void* const userData) noexcept {
    Deliver("Tracking.RuvoTrackingApiSubscribeEventCallback", userData,
            RuvoTrackingApiSubscribeEventCallbackId, [eventId, theEvent] {
                // Copied now: the library's text lives only for this call.
                const std::optional<std::string> text =
                    theEvent != nullptr ? std::optional<std::string>(theEvent) : std::nullopt;
                return std::make_tuple(eventId, text);
            });
}

}  // namespace Vesk::RUVO::Tracking::API
