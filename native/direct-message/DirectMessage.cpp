// libruvo-direct-message stand-in: subscriptions keyed by message type. No message
// service is reached from this desktop build: messages come in through the control entry
// and reach every subscriber of their type while delivery is enabled (it is at start).
#include <array>
#include <map>
#include <mutex>
#include <vector>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Subscribers.hpp"
#include "ruvo_direct_message.h"

namespace {

// Hands each message given to the deliver entry to the subscribers of its type, and answers how
// many were called. The instantiate entry builds a block whose function table works on one shared
// DirectMessageImpl, found again through the state passed to each call. The mutex in it guards the
// enabled flag and the id counter; the subscriber list is used without holding that mutex.
struct Subscriber {
    int64_t type = 0;
    Marshaling_C_API_DirectMessageMessageCallback callback = nullptr;
    void* userData = nullptr;
};

struct DirectMessageImpl {
    // Kept in the order of the instantiate parameters and handed back by index; this code neither
    // calls nor frees them.
    std::array<void*, 7> dependencies{};
    std::mutex mutex;
    bool enabled = true;
    // Called outside `mutex`; an unsubscribe returns once no call to that subscriber runs.
    StandinCore::SubscriberList<Subscriber> subscribers;
    // Grows by one per accepted subscription, so ids run 1, 2, 3 and one that was unsubscribed is
    // not given out again by this instance.
    std::int64_t next = 1;
};

void SetEnabled(DirectMessageState state, uint8_t enabled) {
    auto& self = StandinCore::SelfOf<DirectMessageImpl>(state);
    const std::lock_guard lock(self.mutex);
    self.enabled = enabled != 0;
}

uint8_t IsEnabled(DirectMessageState state) {
    auto& self = StandinCore::SelfOf<DirectMessageImpl>(state);
    const std::lock_guard lock(self.mutex);
    return self.enabled ? 1 : 0;
}

int64_t Subscribe(DirectMessageState state, int64_t type, Marshaling_C_API_DirectMessageMessageCallback callback,
                  void* userData) {
    auto& self = StandinCore::SelfOf<DirectMessageImpl>(state);
    // Refused before an id is drawn, so delivery can call each stored callback without a null
    // check.
    if (callback == nullptr) {
        return RUVO_REQUEST_ID_INVALID;
    }
    std::int64_t id = 0;
    {
        // Held just to draw the id, so two threads subscribing at once get different ids.
        const std::lock_guard lock(self.mutex);
        id = self.next++;
    }
    self.subscribers.Add(id, Subscriber{type, callback, userData});
    return id;
}

uint8_t Unsubscribe(DirectMessageState state, int64_t listenerId) {
    return StandinCore::SelfOf<DirectMessageImpl>(state).subscribers.Remove(listenerId) ? 1 : 0;
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(direct_message)

RUVO_STANDIN_EXPORT DirectMessageModule* ruvo_direct_message_instantiate(void* logger, void* sessionKeyProvider,
                                                                         void* urlProvider, void* http, void* timer,
                                                                         void* veskHttpHeadersModule, void* taskQueue) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_direct_message_instantiate failed");
        return nullptr;
    }
    auto* impl = new DirectMessageImpl();
    impl->dependencies = {logger, sessionKeyProvider, urlProvider, http, timer, veskHttpHeadersModule, taskQueue};
    DirectMessageModule* block =
        StandinCore::MakeBlock<DirectMessageModule>(impl, DirectMessageApi{&SetEnabled, &IsEnabled, &Subscribe, &Unsubscribe});
    // No block took the state over, so it is still owned here and must be deleted.
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_direct_message_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_direct_message_free(DirectMessageModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<DirectMessageImpl>(instance);
    control.CountFree();
    control.Report("ruvo_direct_message_free");
}

RUVO_STANDIN_EXPORT void* ruvo_direct_message_standin_dependency(const DirectMessageModule* const instance,
                                                                 const int32_t index) {
    const auto& self = StandinCore::SelfOf<DirectMessageImpl>(instance->state);
    // Valid indices are 0 to 6: 6 gives taskQueue, while -1 and 7 give null.
    return index >= 0 && index < 7 ? self.dependencies[static_cast<std::size_t>(index)] : nullptr;
}

RUVO_STANDIN_EXPORT int32_t ruvo_direct_message_standin_deliver(const DirectMessageModule* const instance,
                                                                const Marshaling_C_API_DirectMessageMessage* const message) {
    auto& self = StandinCore::SelfOf<DirectMessageImpl>(instance->state);
    {
        // The flag is read once and the lock dropped before any callback runs, so a callback may
        // call SetEnabled or Subscribe without deadlocking on this mutex. Disabling delivery
        // midway does not stop a round already past this check.
        const std::lock_guard lock(self.mutex);
        if (!self.enabled) {
            return 0;
        }
    }
    // With subscribers of types 5, 5 and 8, a message of type 5 answers 2 and a null message
    // answers 3.
    int32_t reached = 0;
    self.subscribers.Notify([&](const Subscriber& subscriber) {
        // A message of no content reaches every subscriber (as a null message).
        if (message == nullptr || subscriber.type == message->type) {
            ++reached;
            subscriber.callback(message, subscriber.userData);
        }
    });
    return reached;
}
