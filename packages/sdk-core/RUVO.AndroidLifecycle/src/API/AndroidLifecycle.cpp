/*
 * Turns typed lifecycle callbacks into registrations with a C library and carries the library's
 * calls back to them. On the way in, a public subscribe method boxes its callback, SubscribeEvent
 * registers it through CallWithCallback, and the native table receives a static entry plus the
 * resulting user data. On the way back, that entry packs its raw arguments and calls Deliver with
 * the same callback id. The id constant, the table member and the entry must therefore all belong
 * to one event. Unsubscribing and flushing need no callback and go straight to the table.
 */
#include "Vesk/RUVO/AndroidLifecycle/API/AndroidLifecycle.hpp"

#include <any>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "ruvo_android_lifecycle.h"

namespace Vesk::RUVO::AndroidLifecycle::API {

namespace {

// A mismatch with the C header stops the build instead of letting calls go through wrong table
// slots. 168 bytes make 21 words of eight: two for the state pair, nine subscribe entries, nine
// unsubscribe entries and one flush entry.
static_assert(sizeof(AndroidLifecycleModule) == 168);

// The raw handle of the intent the library passes.
std::intptr_t IntentHandle(void* const intent) {
    // Goes through the unsigned type first, so the bits are kept: a null intent gives 0, and an
    // address with its top bit set gives a negative handle. No reference to the intent object is
    // taken here.
    return static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(intent));
}

}  // namespace

AndroidLifecycle::AndroidLifecycle(const Logger::API::Logger* const logger,
                                   const TaskQueue::API::TaskQueue* const taskQueue,
                                   DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // The base already has the dispatcher when this body runs. decltype takes only the export's
    // signature from the header and evaluates nothing, so no link-time reference to the function
    // arises; the arguments must follow that signature, logger first.
    Instantiate<decltype(&::ruvo_android_lifecycle_instantiate)>(ModuleApiBase::NativeInstanceOf(logger),
                                                                 ModuleApiBase::NativeInstanceOf(taskQueue));
}

// Common path of the nine subscribe methods. Being a template, it lets each event pass its own
// table member and entry type, and it can live in this source file because its uses are here.
template <typename Subscribe, typename Entry>
std::int32_t AndroidLifecycle::SubscribeEvent(const std::int32_t callbackId,
                                              ModuleApiBase::Callbacks::ActionMultiParams callback,
                                              const Data::AndroidLifecycleThread thread,
                                              HandlerPtr& nativeAllocationsHandler,
                                              DispatcherPtr callbackThreadDispatcher,
                                              const Subscribe subscribe, const Entry entry) {
    // The callback has to be registered before the native call is made, since the lambda needs the
    // `userData` that comes from it. The captures are by reference and stay valid only during this
    // call, so the lambda must not be kept beyond it.
    return CallWithCallback(
        nativeAllocationsHandler, callbackId, std::move(callback), std::move(callbackThreadDispatcher),
        [&](const Block& native, void* const userData) {
            // The pointer to member picks a slot of the table, and the function stored there is
            // then called. The scoped enum needs the cast: RUVO_ANDROID_LIFECYCLE_ON_GAME_THREAD
            // goes out as 1.
            return (native.api.*subscribe)(native.state, entry, static_cast<std::int32_t>(thread), userData);
        });
}

template <typename Unsubscribe>
void AndroidLifecycle::UnsubscribeEvent(const Unsubscribe unsubscribe, const std::int32_t id) {
    // One copy of the block supplies both the slot and the state it is called with. The id goes
    // out as given, so the caller must pair it with the right event.
    const auto native = Native();
    (native.api.*unsubscribe)(native.state, id);
}

std::int32_t AndroidLifecycle::SubscribeOnActivityResult(
    Data::AndroidLifecycleOnActivityResultCallback callback, const Data::AndroidLifecycleThread thread,
    HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    // BoxedOptional turns the typed function into the ActionMultiParams that SubscribeEvent takes.
    // Constant, table member and entry all name the activity result, and the entry below uses the
    // same constant, 0.
    return SubscribeEvent(RuvoAndroidLifecycleApiSubscribeOnActivityResultCallbackId,
                          ModuleApiBase::Callbacks::BoxedOptional(std::move(callback)), thread, nativeAllocationsHandler,
                          std::move(callbackThreadDispatcher),
                          &AndroidLifecycleApi::subscribe_on_activity_result,
                          &RuvoAndroidLifecycleApiSubscribeOnActivityResultCallback);
}

void AndroidLifecycle::UnsubscribeOnActivityResult(const std::int32_t id) {
    // Passing the member pointer, and not the function pointer stored there, lets UnsubscribeEvent
    // read the slot from the current instance.
    UnsubscribeEvent(&AndroidLifecycleApi::unsubscribe_on_activity_result, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnActivityResultCallback(
    const std::int32_t requestCode, const std::int32_t resultCode, void* const intent,
    void* const userData) noexcept {
    // The three values are captured by copy, so the packing lambda does not depend on this frame's
    // parameters. For request code 7, result code -1 and a null intent it returns the tuple (7,
    // -1, 0), in the order of the callback's parameters.
    Deliver("AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnActivityResultCallback", userData,
            RuvoAndroidLifecycleApiSubscribeOnActivityResultCallbackId,
            [=] { return std::tuple(requestCode, resultCode, IntentHandle(intent)); });
}

std::int32_t AndroidLifecycle::SubscribeOnNewIntent(Data::AndroidLifecycleOnNewIntentCallback callback,
                                                    const Data::AndroidLifecycleThread thread,
                                                    HandlerPtr& nativeAllocationsHandler,
                                                    DispatcherPtr callbackThreadDispatcher) {
    // The OnCreate entry has the same signature, so swapping it in here would compile, but events
    // would then be delivered under id 3 while the callback is registered under 1.
    return SubscribeEvent(RuvoAndroidLifecycleApiSubscribeOnNewIntentCallbackId, ModuleApiBase::Callbacks::BoxedOptional(std::move(callback)),
                          thread, nativeAllocationsHandler, std::move(callbackThreadDispatcher),
                          &AndroidLifecycleApi::subscribe_on_new_intent,
                          &RuvoAndroidLifecycleApiSubscribeOnNewIntentCallback);
}

void AndroidLifecycle::UnsubscribeOnNewIntent(const std::int32_t id) {
    UnsubscribeEvent(&AndroidLifecycleApi::unsubscribe_on_new_intent, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnNewIntentCallback(void* const intent,
                                                                           void* const userData) noexcept {
    // A single argument is returned bare, without the tuple that the three-value event needs.
    Deliver("AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnNewIntentCallback", userData,
            RuvoAndroidLifecycleApiSubscribeOnNewIntentCallbackId, [intent] { return IntentHandle(intent); });
}

std::int32_t AndroidLifecycle::SubscribeOnStart(Data::AndroidLifecycleOnStartCallback callback,
                                                const Data::AndroidLifecycleThread thread,
                                                HandlerPtr& nativeAllocationsHandler,
                                                DispatcherPtr callbackThreadDispatcher) {
    return SubscribeEvent(RuvoAndroidLifecycleApiSubscribeOnStartCallbackId, ModuleApiBase::Callbacks::BoxedOptional(std::move(callback)),
                          thread, nativeAllocationsHandler, std::move(callbackThreadDispatcher),
                          &AndroidLifecycleApi::subscribe_on_start,
                          &RuvoAndroidLifecycleApiSubscribeOnStartCallback);
}

void AndroidLifecycle::UnsubscribeOnStart(const std::int32_t id) {
    UnsubscribeEvent(&AndroidLifecycleApi::unsubscribe_on_start, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnStartCallback(void* const userData) noexcept {
    // The empty lambda returns void, which stands for no arguments; the event's arrival is all
    // there is to report.
    Deliver("AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnStartCallback", userData,
            RuvoAndroidLifecycleApiSubscribeOnStartCallbackId, [] {});
}

std::int32_t AndroidLifecycle::SubscribeOnCreate(Data::AndroidLifecycleOnCreateCallback callback,
                                                 const Data::AndroidLifecycleThread thread,
                                                 HandlerPtr& nativeAllocationsHandler,
                                                 DispatcherPtr callbackThreadDispatcher) {
    return SubscribeEvent(RuvoAndroidLifecycleApiSubscribeOnCreateCallbackId, ModuleApiBase::Callbacks::BoxedOptional(std::move(callback)),
                          thread, nativeAllocationsHandler, std::move(callbackThreadDispatcher),
                          &AndroidLifecycleApi::subscribe_on_create,
                          &RuvoAndroidLifecycleApiSubscribeOnCreateCallback);
}

void AndroidLifecycle::UnsubscribeOnCreate(const std::int32_t id) {
    UnsubscribeEvent(&AndroidLifecycleApi::unsubscribe_on_create, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnCreateCallback(void* const intent,
                                                                        void* const userData) noexcept {
    // The handle is 0 when the library passes a null intent, so a callback should check it before
    // using it as an object.
    Deliver("AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnCreateCallback", userData,
            RuvoAndroidLifecycleApiSubscribeOnCreateCallbackId, [intent] { return IntentHandle(intent); });
}

std::int32_t AndroidLifecycle::SubscribeOnDestroy(Data::AndroidLifecycleOnDestroyCallback callback,
                                                  const Data::AndroidLifecycleThread thread,
                                                  HandlerPtr& nativeAllocationsHandler,
                                                  DispatcherPtr callbackThreadDispatcher) {
    return SubscribeEvent(RuvoAndroidLifecycleApiSubscribeOnDestroyCallbackId, ModuleApiBase::Callbacks::BoxedOptional(std::move(callback)),
                          thread, nativeAllocationsHandler, std::move(callbackThreadDispatcher),
                          &AndroidLifecycleApi::subscribe_on_destroy,
                          &RuvoAndroidLifecycleApiSubscribeOnDestroyCallback);
}

void AndroidLifecycle::UnsubscribeOnDestroy(const std::int32_t id) {
    UnsubscribeEvent(&AndroidLifecycleApi::unsubscribe_on_destroy, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnDestroyCallback(void* const userData) noexcept {
    // The noexcept on this entry also covers what runs inside it: an exception that left Deliver
    // would end the process.
    Deliver("AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnDestroyCallback", userData,
            RuvoAndroidLifecycleApiSubscribeOnDestroyCallbackId, [] {});
}

std::int32_t AndroidLifecycle::SubscribeOnStop(Data::AndroidLifecycleOnStopCallback callback,
                                               const Data::AndroidLifecycleThread thread,
                                               HandlerPtr& nativeAllocationsHandler,
                                               DispatcherPtr callbackThreadDispatcher) {
    // `thread` tells the library where to call the entry; the dispatcher is a separate choice,
    // given to CallWithCallback and not to the native function.
    return SubscribeEvent(RuvoAndroidLifecycleApiSubscribeOnStopCallbackId, ModuleApiBase::Callbacks::BoxedOptional(std::move(callback)),
                          thread, nativeAllocationsHandler, std::move(callbackThreadDispatcher),
                          &AndroidLifecycleApi::subscribe_on_stop,
                          &RuvoAndroidLifecycleApiSubscribeOnStopCallback);
}

void AndroidLifecycle::UnsubscribeOnStop(const std::int32_t id) {
    UnsubscribeEvent(&AndroidLifecycleApi::unsubscribe_on_stop, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnStopCallback(void* const userData) noexcept {
    // Must use 5, the id that SubscribeOnStop registers under; OnStart's 2 would compile just as
    // well but name another event.
    Deliver("AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnStopCallback", userData,
            RuvoAndroidLifecycleApiSubscribeOnStopCallbackId, [] {});
}

std::int32_t AndroidLifecycle::SubscribeOnRestart(Data::AndroidLifecycleOnRestartCallback callback,
                                                  const Data::AndroidLifecycleThread thread,
                                                  HandlerPtr& nativeAllocationsHandler,
                                                  DispatcherPtr callbackThreadDispatcher) {
    return SubscribeEvent(RuvoAndroidLifecycleApiSubscribeOnRestartCallbackId, ModuleApiBase::Callbacks::BoxedOptional(std::move(callback)),
                          thread, nativeAllocationsHandler, std::move(callbackThreadDispatcher),
                          &AndroidLifecycleApi::subscribe_on_restart,
                          &RuvoAndroidLifecycleApiSubscribeOnRestartCallback);
}

void AndroidLifecycle::UnsubscribeOnRestart(const std::int32_t id) {
    // Goes only to the native table; no handler is passed in, so the one used at subscribe time is
    // left to its holder.
    UnsubscribeEvent(&AndroidLifecycleApi::unsubscribe_on_restart, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnRestartCallback(void* const userData) noexcept {
    Deliver("AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnRestartCallback", userData,
            RuvoAndroidLifecycleApiSubscribeOnRestartCallbackId, [] {});
}

std::int32_t AndroidLifecycle::SubscribeOnResume(Data::AndroidLifecycleOnResumeCallback callback,
                                                 const Data::AndroidLifecycleThread thread,
                                                 HandlerPtr& nativeAllocationsHandler,
                                                 DispatcherPtr callbackThreadDispatcher) {
    return SubscribeEvent(RuvoAndroidLifecycleApiSubscribeOnResumeCallbackId, ModuleApiBase::Callbacks::BoxedOptional(std::move(callback)),
                          thread, nativeAllocationsHandler, std::move(callbackThreadDispatcher),
                          &AndroidLifecycleApi::subscribe_on_resume,
                          &RuvoAndroidLifecycleApiSubscribeOnResumeCallback);
}

void AndroidLifecycle::UnsubscribeOnResume(const std::int32_t id) {
    UnsubscribeEvent(&AndroidLifecycleApi::unsubscribe_on_resume, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnResumeCallback(void* const userData) noexcept {
    Deliver("AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnResumeCallback", userData,
            RuvoAndroidLifecycleApiSubscribeOnResumeCallbackId, [] {});
}

std::int32_t AndroidLifecycle::SubscribeOnPause(Data::AndroidLifecycleOnPauseCallback callback,
                                                const Data::AndroidLifecycleThread thread,
                                                HandlerPtr& nativeAllocationsHandler,
                                                DispatcherPtr callbackThreadDispatcher) {
    // On Android the activity being left is paused before the next one resumes, so a slow callback
    // on the Android thread delays the switch.
    return SubscribeEvent(RuvoAndroidLifecycleApiSubscribeOnPauseCallbackId, ModuleApiBase::Callbacks::BoxedOptional(std::move(callback)),
                          thread, nativeAllocationsHandler, std::move(callbackThreadDispatcher),
                          &AndroidLifecycleApi::subscribe_on_pause,
                          &RuvoAndroidLifecycleApiSubscribeOnPauseCallback);
}

void AndroidLifecycle::UnsubscribeOnPause(const std::int32_t id) {
    UnsubscribeEvent(&AndroidLifecycleApi::unsubscribe_on_pause, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnPauseCallback(void* const userData) noexcept {
    Deliver("AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnPauseCallback", userData,
            RuvoAndroidLifecycleApiSubscribeOnPauseCallbackId, [] {});
}

void AndroidLifecycle::FlushCachedEvents() {
    const auto native = Native();
    // Takes only the state, as it serves the whole instance; the thread for each subscription was
    // already given to the library when subscribing.
    native.api.flush_cached_events(native.state);
}

}  // namespace Vesk::RUVO::AndroidLifecycle::API
