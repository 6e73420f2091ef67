// libruvo-cuid-provider stand-in: the core user id in memory; set stores any value as it
// is and announces it to every subscriber on the calling thread.
#include <atomic>
#include <cstdint>

#include "TelemetryStandin/Module.hpp"
#include "TelemetryStandin/Subscribers.hpp"
#include "ruvo_cuid_provider.h"

namespace {

struct CuidProviderImpl {
    void* logger = nullptr;
    // Atomic because Get and ruvo_cuid_provider_standin_value read it without a lock while another
    // thread may be in Set. It starts at 0, which Get returns until the first Set.
    std::atomic<int64_t> value{0};
    TelemetryStandin::Subscribers<Marshaling_C_API_CuidChangedCallback> subscribers;
};

CuidProviderImpl& Self(CuidProviderState state) { return StandinCore::SelfOf<CuidProviderImpl>(state); }

// Works on what Snapshot returns and passes on the id it is given, without reading the stored
// value; the callbacks run one after another, so a slow one delays the caller.
void Announce(const CuidProviderImpl& self, const int64_t coreUserId) {
    for (const auto& entry : self.subscribers.Snapshot()) {
        entry.callback(coreUserId, entry.userData);
    }
}

// Refuses a null callback with -1, since Announce calls every entry without checking it. A new
// subscriber is not told the current id; it has to call Get for that.
int64_t Subscribe(CuidProviderState state, Marshaling_C_API_CuidChangedCallback callback, void* userData) {
    if (callback == nullptr) {
        return -1;
    }
    return Self(state).subscribers.Add(callback, userData);
}

void Unsubscribe(CuidProviderState state, int64_t handle) { Self(state).subscribers.Remove(handle); }

int64_t Get(CuidProviderState state) { return Self(state).value.load(); }

void Set(CuidProviderState state, int64_t coreUserId) {
    auto& self = Self(state);
    // Stored before announcing, so a callback that calls Get does not see the previous id. There
    // is no comparison with the old value: setting 7 twice announces 7 twice.
    self.value = coreUserId;
    Announce(self, coreUserId);
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(cuid_provider)

RUVO_STANDIN_EXPORT CuidProviderModule* ruvo_cuid_provider_instantiate(void* const logger) {
    auto* impl = new CuidProviderImpl{};
    impl->logger = logger;
    // The four functions are matched by position, so their order must follow CuidProviderApi.
    return TelemetryStandin::Instantiate<CuidProviderModule>("ruvo_cuid_provider_instantiate", impl,
                                                             CuidProviderApi{&Subscribe, &Unsubscribe, &Get, &Set});
}

RUVO_STANDIN_EXPORT void ruvo_cuid_provider_free(CuidProviderModule* const instance) {
    // The type argument must stay the one that instantiate allocates.
    TelemetryStandin::Free<CuidProviderImpl>("ruvo_cuid_provider_free", instance);
}

RUVO_STANDIN_EXPORT int64_t ruvo_cuid_provider_standin_value(const CuidProviderModule* const instance) {
    return StandinCore::SelfOf<CuidProviderImpl>(instance->state).value.load();
}

RUVO_STANDIN_EXPORT void ruvo_cuid_provider_standin_announce(const CuidProviderModule* const instance,
                                                             const int64_t coreUserId) {
    // Leaves the stored value alone: with 5 stored, announcing 9 hands 9 to the subscribers while
    // Get still returns 5.
    Announce(StandinCore::SelfOf<CuidProviderImpl>(instance->state), coreUserId);
}
