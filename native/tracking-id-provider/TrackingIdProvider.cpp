// libruvo-tracking-id-provider stand-in: a random install id (a GUID's text) per instance,
// the app id it was given and a user-acquisition id that set_uacid changes and announces.
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "StandinCore/Subscribers.hpp"
#include "TelemetryStandin/Module.hpp"
#include "ruvo_tracking_id_provider.h"

namespace {

// Holds the ids of one instance: the install id and app id are fixed at instantiation and read
// without a lock, while the user-acquisition id changes under the mutex. SetUacid stores the new
// value first and then tells the subscriber list, with the mutex released. Subscribe and
// Unsubscribe manage that list by id.
struct Subscriber {
    TrackingIdProviderUacidChangedCallback callback;
    void* userData;
};

struct TrackingIdProviderImpl {
    // Index 0 is the logger and index 1 the device info, the order the dependency lookup relies
    // on.
    void* dependencies[2] = {};
    int32_t veskAppId = 0;
    std::string installId;
    std::mutex mutex;
    // Stays RUVO_UACID_INVALID until the first SetUacid.
    int64_t uacid = RUVO_UACID_INVALID;
    // Called outside `mutex`; an unsubscribe returns once no call to that subscriber runs.
    StandinCore::SubscriberList<Subscriber> subscribers;
    // Guarded by `mutex`; ids start at 1 and are not reused after an unsubscribe.
    int32_t nextId = 1;
};

// Joins 32 random hex digits and 4 hyphens into 36 characters grouped 8-4-4-4-12. Every digit is
// random, so no GUID version or variant is marked.
std::string NewInstallId() {
    static constexpr char Hex[] = "0123456789abcdef";
    std::random_device device;
    std::string id;
    for (int i = 0; i < 32; ++i) {
        // The hyphen goes in before the digit with this index, so the first one follows digits 0
        // to 7.
        if (i == 8 || i == 12 || i == 16 || i == 20) {
            id += '-';
        }
        // Keeps the low four bits, an index from 0 to 15: a draw ending in hex 2b gives 11, the
        // character 'b'.
        id += Hex[device() & 0xfu];
    }
    return id;
}

TrackingIdProviderImpl& Self(TrackingIdProviderState state) { return StandinCore::SelfOf<TrackingIdProviderImpl>(state); }

// The text belongs to the instance and is not changed after instantiation, so the pointer holds
// until the module is freed.
const char* GetInstallId(TrackingIdProviderState state) { return Self(state).installId.c_str(); }
int32_t GetVeskAppId(TrackingIdProviderState state) { return Self(state).veskAppId; }

int64_t GetUacid(TrackingIdProviderState state) {
    auto& self = Self(state);
    const std::lock_guard lock(self.mutex);
    return self.uacid;
}

// Announces every call, even when the value is the same as before. Since the value is stored and
// the mutex released first, a callback may call GetUacid without deadlocking. Callbacks get the
// value passed to this call, not a fresh read.
void SetUacid(TrackingIdProviderState state, int64_t uacid) {
    auto& self = Self(state);
    {
        const std::lock_guard lock(self.mutex);
        self.uacid = uacid;
    }
    self.subscribers.Notify([&](const Subscriber& subscriber) { subscriber.callback(uacid, subscriber.userData); });
}

// A null callback is refused before an id is used up. The current value is not sent on
// subscribing; a subscriber that needs it calls GetUacid.
int32_t Subscribe(TrackingIdProviderState state, TrackingIdProviderUacidChangedCallback callback, void* userData) {
    if (callback == nullptr) {
        return RUVO_UACID_SUBSCRIPTION_ID_INVALID;
    }
    auto& self = Self(state);
    int32_t id = 0;
    {
        const std::lock_guard lock(self.mutex);
        id = self.nextId++;
    }
    self.subscribers.Add(id, Subscriber{callback, userData});
    return id;
}

void Unsubscribe(TrackingIdProviderState state, int32_t subscriptionId) {
    Self(state).subscribers.Remove(subscriptionId);
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(tracking_id_provider)

RUVO_STANDIN_EXPORT TrackingIdProviderModule* ruvo_tracking_id_provider_instantiate(void* const logger,
                                                                                   void* const deviceInfo,
                                                                                   const int32_t veskAppId) {
    auto* impl = new TrackingIdProviderImpl{};
    impl->dependencies[0] = logger;
    impl->dependencies[1] = deviceInfo;
    impl->veskAppId = veskAppId;
    // Drawn anew for each instance and not saved, so it differs from one instance to the next.
    impl->installId = NewInstallId();
    return TelemetryStandin::Instantiate<TrackingIdProviderModule>(
        "ruvo_tracking_id_provider_instantiate", impl,
        TrackingIdProviderApi{&GetInstallId, &GetVeskAppId, &GetUacid, &SetUacid, &Subscribe, &Unsubscribe});
}

RUVO_STANDIN_EXPORT void ruvo_tracking_id_provider_free(TrackingIdProviderModule* const instance) {
    TelemetryStandin::Free<TrackingIdProviderImpl>("ruvo_tracking_id_provider_free", instance);
}

RUVO_STANDIN_EXPORT void* ruvo_tracking_id_provider_standin_dependency(const TrackingIdProviderModule* const instance,
                                                                      const int32_t index) {
    // The bound matches the size of `dependencies`; any other index answers null instead of
    // reading outside the array.
    if (index < 0 || index >= 2) {
        return nullptr;
    }
    return StandinCore::SelfOf<TrackingIdProviderImpl>(instance->state).dependencies[index];
}
