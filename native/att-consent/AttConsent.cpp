// libruvo-att-consent stand-in: no platform prompt on a desktop: the status stays as set (not determined at first); cancel detaches a request's callback only.
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "AccountStandin/Recorder.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "ruvo_att_consent.h"

namespace {

struct Impl {
    AccountStandin::Recorder recorder;
    std::mutex mutex;
    // Starts at 0 and changes only through ruvo_att_consent_standin_set_status; a request leaves
    // it alone.
    int32_t status = 0;
};

Impl& Self(const AttConsentState& state) { return StandinCore::SelfOf<Impl>(state); }

// The returned id is what Cancel takes later. The callback is stored as an untyped pointer, so
// firing it needs a cast back to the authorization callback type.
int64_t Request(AttConsentState s, Marshaling_C_API_AttConsentTrackingAuthorizationCallback cb, void* userData) {
    return Self(s).recorder.Add({reinterpret_cast<void*>(cb)}, userData, "request");
}
// Reads under the same mutex the setter uses, so a status set on another thread is seen whole.
int32_t Status(AttConsentState s) {
    Impl& self = Self(s);
    const std::lock_guard lock(self.mutex);
    return self.status;
}
void Cancel(AttConsentState s, int64_t handle) { Self(s).recorder.Remove(handle, "cancel"); }

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(att_consent)
ACCOUNT_STANDIN_DEFINE_RECORDER_ENTRIES(att_consent, AttConsentModule, Self)

RUVO_STANDIN_EXPORT AttConsentModule* ruvo_att_consent_instantiate(void*) {
    auto& control = StandinCore::LibraryControl();
    // Checked before anything is allocated, so a refused instantiate has nothing to release.
    if (control.TakeFailure()) {
        control.Report("ruvo_att_consent_instantiate failed");
        return nullptr;
    }
    auto* impl = new Impl();

    AttConsentModule* block = StandinCore::MakeBlock<AttConsentModule>(impl, AttConsentApi{&Request, &Status, &Cancel});
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_att_consent_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_att_consent_free(AttConsentModule* const instance) {
    // Null is a no-op that does not raise the free count.
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<Impl>(instance);
    control.CountFree();
    control.Report("ruvo_att_consent_free");
}

// The instance must not be null, since its state is read at once. Only the stored number changes:
// callbacks already recorded by Request are not called from here.
RUVO_STANDIN_EXPORT void ruvo_att_consent_standin_set_status(const AttConsentModule* const instance, const int32_t status) {
    Impl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    self.status = status;
}
