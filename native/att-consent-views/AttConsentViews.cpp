// libruvo-att-consent-views stand-in: the flows are kept with their callbacks; cancel detaches a flow's callback only.
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "AccountStandin/Recorder.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Dependencies.hpp"
#include "ruvo_att_consent_views.h"

namespace {

// Each block owns one of these on the heap. The table functions get only the opaque state, so they
// go through Self to reach it.
struct Impl {
    StandinCore::Dependencies dependencies;  // as instantiated
    AccountStandin::Recorder recorder;
    std::mutex mutex;

};

Impl& Self(const AttConsentViewsState& state) { return StandinCore::SelfOf<Impl>(state); }

// The recorder takes a list of untyped pointers, so the callback is cast on the way in and must be
// cast back to this exact type before it is called. The returned id is the handle that Cancel
// expects.
int64_t Trigger(AttConsentViewsState s, Marshaling_C_API_AttConsentViewsTriggerFlowCallback cb, void* userData) {
    return Self(s).recorder.Add({reinterpret_cast<void*>(cb)}, userData, "trigger");
}
void Cancel(AttConsentViewsState s, int64_t handle) { Self(s).recorder.Remove(handle, "cancel"); }

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(att_consent_views)
ACCOUNT_STANDIN_DEFINE_RECORDER_ENTRIES(att_consent_views, AttConsentViewsModule, Self)

RUVO_STANDIN_EXPORT AttConsentViewsModule* ruvo_att_consent_views_instantiate(
    void* const logger, void* const attConsent, void* const rootDirProvider, void* const fileSystem,
    void* const deviceInfo, void* const popupWebview, void* const tracking, void* const time,
    void* const trackingIdProvider) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_att_consent_views_instantiate failed");
        return nullptr;
    }
    auto* impl = new Impl();
    // All nine values are plain void pointers listed by position, so the compiler would not notice
    // two of them being swapped.
    impl->dependencies = StandinCore::Dependencies{logger,     attConsent, rootDirProvider,
                                                   fileSystem, deviceInfo, popupWebview,
                                                   tracking,   time,       trackingIdProvider};

    AttConsentViewsModule* block = StandinCore::MakeBlock<AttConsentViewsModule>(impl, AttConsentViewsApi{&Trigger, &Cancel});
    // Without a block nobody else holds impl, so it is deleted here. After success it lives until
    // ruvo_att_consent_views_free.
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_att_consent_views_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_att_consent_views_free(AttConsentViewsModule* const instance) {
    // A null instance is accepted, and it is neither counted nor reported as a free.
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    // The type named here must stay the one that instantiate allocated.
    StandinCore::FreeBlock<Impl>(instance);
    control.CountFree();
    control.Report("ruvo_att_consent_views_free");
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(att_consent_views, AttConsentViewsModule, Impl)
