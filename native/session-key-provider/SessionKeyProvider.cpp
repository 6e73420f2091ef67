// libruvo-session-key-provider stand-in: the key kept in memory (get hands out a copy that
// free_session_key takes back), and set announces the new key to every subscriber.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Subscribers.hpp"
#include "ruvo_session_key_provider.h"

namespace {

// Holds one session key per instance and tells subscribers when it is set. Set stores the key
// under the mutex, releases it and then calls the subscribers; Get returns a separate copy that
// the caller gives back through FreeSessionKey. Those returns are tallied in two atomics shared by
// all instances in the library. The announce entry reaches subscribers without touching the stored
// key.
struct Subscriber {
    Marshaling_C_API_SessionKeyChangedCallback callback;
    void* userData;
};

struct SessionKeyProviderImpl {
    void* logger = nullptr;
    std::mutex mutex;
    // Unset means there is no key, which differs from an empty key: Get returns null for the first
    // and an empty text for the second.
    std::optional<std::string> key;
    // Called outside `mutex`; an unsubscribe returns once no call to that subscriber runs.
    StandinCore::SubscriberList<Subscriber> subscribers;
    int64_t nextId = 1;
};

// Outlives any instance and is not reset by free, so tests should compare counts before and after.
std::atomic<std::int32_t> keyFrees{0};
std::atomic<const void*> lastFreedKey{nullptr};

void Announce(SessionKeyProviderImpl& self, const char* const key) {
    // Subscribers get the caller's own pointer, possibly null, not the stored copy. One that needs
    // the key after its callback returns must copy it.
    self.subscribers.Notify([&](const Subscriber& subscriber) { subscriber.callback(key, subscriber.userData); });
}

int64_t Subscribe(SessionKeyProviderState state, Marshaling_C_API_SessionKeyChangedCallback callback, void* userData) {
    auto& self = StandinCore::SelfOf<SessionKeyProviderImpl>(state);
    if (callback == nullptr) {
        // Valid ids start at 1, so -1 cannot be mistaken for one. A refused call uses up no id.
        return -1;
    }
    int64_t id = 0;
    {
        const std::lock_guard lock(self.mutex);
        id = self.nextId++;
    }
    self.subscribers.Add(id, Subscriber{callback, userData});
    return id;
}

void Unsubscribe(SessionKeyProviderState state, int64_t handlerId) {
    StandinCore::SelfOf<SessionKeyProviderImpl>(state).subscribers.Remove(handlerId);
}

char* Get(SessionKeyProviderState state) {
    auto& self = StandinCore::SelfOf<SessionKeyProviderImpl>(state);
    const std::lock_guard lock(self.mutex);
    if (!self.key) {
        return nullptr;
    }
    // Allocated with malloc to match the free in FreeSessionKey. The extra byte holds the
    // terminator: a key of 3 characters takes 4 bytes.
    char* const copy = static_cast<char*>(std::malloc(self.key->size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, self.key->c_str(), self.key->size() + 1);
    }
    return copy;
}

void FreeSessionKey(SessionKeyProviderState, char* sessionKey) {
    // A null key is counted too, although freeing null does nothing.
    ++keyFrees;
    // Kept as an address to compare with, never to read through, since the memory is released
    // next.
    lastFreedKey = sessionKey;
    std::free(sessionKey);
}

void Set(SessionKeyProviderState state, const char* sessionKey) {
    auto& self = StandinCore::SelfOf<SessionKeyProviderImpl>(state);
    {
        const std::lock_guard lock(self.mutex);
        self.key = sessionKey != nullptr ? std::optional<std::string>(sessionKey) : std::nullopt;
    }
    // Runs after the lock is released, so a callback may call Get and already sees the new key;
    // under the non-recursive mutex it would deadlock.
    Announce(self, sessionKey);
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(session_key_provider)

RUVO_STANDIN_EXPORT SessionKeyProviderModule* ruvo_session_key_provider_instantiate(void* const logger) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_session_key_provider_instantiate failed");
        return nullptr;
    }
    auto* impl = new SessionKeyProviderImpl();
    impl->logger = logger;
    SessionKeyProviderModule* block = StandinCore::MakeBlock<SessionKeyProviderModule>(
        impl, SessionKeyProviderApi{&Subscribe, &Unsubscribe, &Get, &FreeSessionKey, &Set});
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_session_key_provider_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_session_key_provider_free(SessionKeyProviderModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<SessionKeyProviderImpl>(instance);
    control.CountFree();
    control.Report("ruvo_session_key_provider_free");
}

RUVO_STANDIN_EXPORT int32_t ruvo_session_key_provider_standin_key_free_count(void) { return keyFrees.load(); }

RUVO_STANDIN_EXPORT const void* ruvo_session_key_provider_standin_last_freed_key(void) { return lastFreedKey.load(); }

RUVO_STANDIN_EXPORT void ruvo_session_key_provider_standin_announce(const SessionKeyProviderModule* const instance,
                                                                    const char* const sessionKey) {
    // Get still returns the earlier key after this, because only Set stores one.
    Announce(StandinCore::SelfOf<SessionKeyProviderImpl>(instance->state), sessionKey);
}
