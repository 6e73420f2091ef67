// libruvo-android-lifecycle stand-in: subscribers per event with 32-bit ids; an event raised
// with no subscriber of its kind is cached and delivered by flush_cached_events. Callbacks
// run on the thread that raises or flushes.
#include <array>
#include <map>
#include <mutex>
#include <vector>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Dependencies.hpp"
#include "StandinCore/Subscribers.hpp"
#include "ruvo_android_lifecycle.h"

namespace {

// Keeps subscribers and undelivered events for nine event kinds, numbered 0 to 8. The typed
// subscribe functions go through Subscribe, which files the callback under its event number with
// its type erased; the matching deliver function restores the type and picks the arguments. A
// raised event goes straight to Deliver, and one that finds no subscriber waits in the cache until
// FlushCachedEvents. The event number ties together the subscriber array, the Deliverers table and
// the typed functions, so they must change together. The mutex guards the cache, the id counter
// and the recorded values, while callbacks run outside it.
constexpr int EventCount = 9;

// Holds a callback of any event kind under one type-erased signature, so that one list type serves
// them all. It must be cast back to its real type before it is called.
struct Subscriber {
    void (*callback)();
    void* userData;
};

// One shape for all kinds: the codes and the intent are carried even for events whose callbacks do
// not take them. The intent is kept as a bare pointer, so for a cached event it has to stay valid
// until the flush has delivered it.
struct Raised {
    int32_t event;
    int32_t requestCode;
    int32_t resultCode;
    void* intent;
};

struct AndroidLifecycleImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    std::mutex mutex;
    // Called outside `mutex`; an unsubscribe returns once no call to that subscriber runs.
    std::array<StandinCore::SubscriberList<Subscriber>, EventCount> subscribers;
    std::vector<Raised> cached;
    // Shared by all event kinds: if the first subscription is for event 0 and the second for event
    // 7, they get ids 1 and 2.
    int32_t nextId = 1;
    int32_t lastThread = -1;
    int32_t flushes = 0;
};

int32_t Subscribe(AndroidLifecycleState state, int event, void (*callback)(), int32_t thread, void* userData) {
    auto& self = StandinCore::SelfOf<AndroidLifecycleImpl>(state);
    // A null callback is refused before the lock, so it uses up no id and leaves lastThread as it
    // was. Real ids start at 1, which keeps -1 distinct from them.
    if (callback == nullptr) {
        return -1;
    }
    int32_t id = 0;
    {
        const std::lock_guard lock(self.mutex);
        // The thread argument is only recorded for the control API; it does not choose where the
        // callback runs.
        self.lastThread = thread;
        id = self.nextId++;
    }
    // The event indexes the array unchecked; the typed wrappers pass constants from 0 to 8. The
    // list is used after the mutex is released.
    self.subscribers[static_cast<std::size_t>(event)].Add(id, Subscriber{callback, userData});
    return id;
}

// The id is looked up only in the list of the given event, so it has to be paired with the event
// it was subscribed for.
void Unsubscribe(AndroidLifecycleState state, int event, int32_t id) {
    StandinCore::SelfOf<AndroidLifecycleImpl>(state).subscribers[static_cast<std::size_t>(event)].Remove(id);
}

int32_t SubscribeOnActivityResult(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnActivityResultCallback callback, int32_t thread, void* userData) {
    // Casting a function pointer to another function type and back is well defined, but calling it
    // through the wrong type is not. DeliverActivityResult therefore casts to this same callback
    // type, and the number 0 must match its place in Deliverers.
    return Subscribe(state, 0, reinterpret_cast<void (*)()>(callback), thread, userData);
}
void UnsubscribeOnActivityResult(AndroidLifecycleState state, int32_t id) { Unsubscribe(state, 0, id); }
void DeliverActivityResult(const Subscriber& s, [[maybe_unused]] const Raised& r) {
    reinterpret_cast<Marshaling_C_API_AndroidLifecycleOnActivityResultCallback>(s.callback)(r.requestCode, r.resultCode, r.intent, s.userData);
}

int32_t SubscribeOnNewIntent(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnNewIntentCallback callback, int32_t thread, void* userData) {
    return Subscribe(state, 1, reinterpret_cast<void (*)()>(callback), thread, userData);
}
void UnsubscribeOnNewIntent(AndroidLifecycleState state, int32_t id) { Unsubscribe(state, 1, id); }
// Of the raised data only the intent is passed on; the request and result codes are dropped for
// this kind.
void DeliverNewIntent(const Subscriber& s, [[maybe_unused]] const Raised& r) {
    reinterpret_cast<Marshaling_C_API_AndroidLifecycleOnNewIntentCallback>(s.callback)(r.intent, s.userData);
}

int32_t SubscribeOnStart(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnStartCallback callback, int32_t thread, void* userData) {
    return Subscribe(state, 2, reinterpret_cast<void (*)()>(callback), thread, userData);
}
void UnsubscribeOnStart(AndroidLifecycleState state, int32_t id) { Unsubscribe(state, 2, id); }
void DeliverStart(const Subscriber& s, [[maybe_unused]] const Raised& r) {
    reinterpret_cast<Marshaling_C_API_AndroidLifecycleOnStartCallback>(s.callback)(s.userData);
}

int32_t SubscribeOnCreate(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnCreateCallback callback, int32_t thread, void* userData) {
    return Subscribe(state, 3, reinterpret_cast<void (*)()>(callback), thread, userData);
}
void UnsubscribeOnCreate(AndroidLifecycleState state, int32_t id) { Unsubscribe(state, 3, id); }
// Like the new-intent callback, this one takes the intent, whereas the start, destroy, stop,
// restart, resume and pause callbacks get only their user data.
void DeliverCreate(const Subscriber& s, [[maybe_unused]] const Raised& r) {
    reinterpret_cast<Marshaling_C_API_AndroidLifecycleOnCreateCallback>(s.callback)(r.intent, s.userData);
}

int32_t SubscribeOnDestroy(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnDestroyCallback callback, int32_t thread, void* userData) {
    return Subscribe(state, 4, reinterpret_cast<void (*)()>(callback), thread, userData);
}
void UnsubscribeOnDestroy(AndroidLifecycleState state, int32_t id) { Unsubscribe(state, 4, id); }
void DeliverDestroy(const Subscriber& s, [[maybe_unused]] const Raised& r) {
    reinterpret_cast<Marshaling_C_API_AndroidLifecycleOnDestroyCallback>(s.callback)(s.userData);
}

int32_t SubscribeOnStop(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnStopCallback callback, int32_t thread, void* userData) {
    return Subscribe(state, 5, reinterpret_cast<void (*)()>(callback), thread, userData);
}
void UnsubscribeOnStop(AndroidLifecycleState state, int32_t id) { Unsubscribe(state, 5, id); }
void DeliverStop(const Subscriber& s, [[maybe_unused]] const Raised& r) {
    reinterpret_cast<Marshaling_C_API_AndroidLifecycleOnStopCallback>(s.callback)(s.userData);
}

int32_t SubscribeOnRestart(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnRestartCallback callback, int32_t thread, void* userData) {
    return Subscribe(state, 6, reinterpret_cast<void (*)()>(callback), thread, userData);
}
void UnsubscribeOnRestart(AndroidLifecycleState state, int32_t id) { Unsubscribe(state, 6, id); }
void DeliverRestart(const Subscriber& s, [[maybe_unused]] const Raised& r) {
    reinterpret_cast<Marshaling_C_API_AndroidLifecycleOnRestartCallback>(s.callback)(s.userData);
}

int32_t SubscribeOnResume(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnResumeCallback callback, int32_t thread, void* userData) {
    return Subscribe(state, 7, reinterpret_cast<void (*)()>(callback), thread, userData);
}
void UnsubscribeOnResume(AndroidLifecycleState state, int32_t id) { Unsubscribe(state, 7, id); }
void DeliverResume(const Subscriber& s, [[maybe_unused]] const Raised& r) {
    reinterpret_cast<Marshaling_C_API_AndroidLifecycleOnResumeCallback>(s.callback)(s.userData);
}

int32_t SubscribeOnPause(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnPauseCallback callback, int32_t thread, void* userData) {
    return Subscribe(state, 8, reinterpret_cast<void (*)()>(callback), thread, userData);
}
void UnsubscribeOnPause(AndroidLifecycleState state, int32_t id) { Unsubscribe(state, 8, id); }
void DeliverPause(const Subscriber& s, [[maybe_unused]] const Raised& r) {
    reinterpret_cast<Marshaling_C_API_AndroidLifecycleOnPauseCallback>(s.callback)(s.userData);
}

using Deliverer = void (*)(const Subscriber&, const Raised&);
// Indexed by event number, so the order must match the numbers in the subscribe functions: entry 3
// is DeliverCreate because SubscribeOnCreate files under 3. A swapped entry would call a callback
// through the wrong type.
constexpr Deliverer Deliverers[EventCount] = {&DeliverActivityResult, &DeliverNewIntent, &DeliverStart, &DeliverCreate, &DeliverDestroy, &DeliverStop, &DeliverRestart, &DeliverResume, &DeliverPause};

// Delivers to the event's subscribers; false (nothing delivered) when there are none.
bool Deliver(AndroidLifecycleImpl& self, const Raised& raised) {
    // Notify's result is compared with zero, so a single subscriber is enough to count the event
    // as delivered and keep it out of the cache.
    return self.subscribers[static_cast<std::size_t>(raised.event)].Notify(
               [&](const Subscriber& subscriber) { Deliverers[raised.event](subscriber, raised); }) > 0;
}

void FlushCachedEvents(AndroidLifecycleState state) {
    auto& self = StandinCore::SelfOf<AndroidLifecycleImpl>(state);
    std::vector<Raised> cached;
    {
        const std::lock_guard lock(self.mutex);
        ++self.flushes;
        // Taking the whole cache by swap lets the callbacks run without the mutex, so one of them
        // may subscribe or raise again without deadlocking. Events cached during the flush land in
        // the emptied member and wait for the next one.
        cached.swap(self.cached);
    }
    // Events go out in the order they were cached. The result of Deliver is not used, so an event
    // that still has no subscriber is not cached again.
    for (const Raised& raised : cached) {
        Deliver(self, raised);
    }
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(android_lifecycle)

RUVO_STANDIN_EXPORT AndroidLifecycleModule* ruvo_android_lifecycle_instantiate(void* const logger,
                                                                               void* const taskQueue) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_android_lifecycle_instantiate failed");
        return nullptr;
    }
    auto* impl = new AndroidLifecycleImpl();
    // Stored before the block is made, so the state is complete by the time a caller can reach it.
    impl->dependencies = StandinCore::Dependencies{logger, taskQueue};
    AndroidLifecycleModule* block = StandinCore::MakeBlock<AndroidLifecycleModule>(
        impl, AndroidLifecycleApi{&SubscribeOnActivityResult, &UnsubscribeOnActivityResult, &SubscribeOnNewIntent, &UnsubscribeOnNewIntent, &SubscribeOnStart, &UnsubscribeOnStart, &SubscribeOnCreate, &UnsubscribeOnCreate, &SubscribeOnDestroy, &UnsubscribeOnDestroy, &SubscribeOnStop, &UnsubscribeOnStop, &SubscribeOnRestart, &UnsubscribeOnRestart, &SubscribeOnResume, &UnsubscribeOnResume, &SubscribeOnPause, &UnsubscribeOnPause, &FlushCachedEvents});
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_android_lifecycle_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_android_lifecycle_free(AndroidLifecycleModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<AndroidLifecycleImpl>(instance);
    control.CountFree();
    control.Report("ruvo_android_lifecycle_free");
}

RUVO_STANDIN_EXPORT void ruvo_android_lifecycle_standin_raise(const AndroidLifecycleModule* const instance,
                                                              const int32_t event, const int32_t requestCode,
                                                              const int32_t resultCode, void* const intent) {
    // The number indexes both the subscriber array and Deliverers, so 0 to 8 pass and anything
    // else, such as -1 or 9, is ignored without being cached.
    if (event < 0 || event >= EventCount) {
        return;
    }
    auto& self = StandinCore::SelfOf<AndroidLifecycleImpl>(instance->state);
    const Raised raised{event, requestCode, resultCode, intent};
    // The mutex is taken only after Deliver has returned, because a callback may itself call
    // Subscribe, which locks the same non-recursive mutex.
    if (!Deliver(self, raised)) {
        const std::lock_guard lock(self.mutex);
        self.cached.push_back(raised);
    }
}

RUVO_STANDIN_EXPORT int32_t ruvo_android_lifecycle_standin_last_thread(const AndroidLifecycleModule* const instance) {
    auto& self = StandinCore::SelfOf<AndroidLifecycleImpl>(instance->state);
    const std::lock_guard lock(self.mutex);
    return self.lastThread;
}

RUVO_STANDIN_EXPORT int32_t ruvo_android_lifecycle_standin_flush_count(const AndroidLifecycleModule* const instance) {
    auto& self = StandinCore::SelfOf<AndroidLifecycleImpl>(instance->state);
    const std::lock_guard lock(self.mutex);
    return self.flushes;
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(android_lifecycle, AndroidLifecycleModule, AndroidLifecycleImpl)
