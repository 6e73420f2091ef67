// libruvo-att-consent-views stand-in: the flows are kept with their callbacks; cancel detaches a flow's callback only.
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "AccountStandin/Recorder.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "ruvo_att_consent_views.h"

namespace {

struct Impl {
    AccountStandin::Recorder recorder;
    std::mutex mutex;

};

Impl& Self(const AttConsentViewsState& state) { return StandinCore::SelfOf<Impl>(state); }

int64_t Trigger(AttConsentViewsState s, Marshaling_C_API_AttConsentViewsTriggerFlowCallback cb, void* userData) {
    return Self(s).recorder.Add({reinterpret_cast<void*>(cb)}, userData, "trigger");
}
void Cancel(AttConsentViewsState s, int64_t handle) { Self(s).recorder.Remove(handle, "cancel"); }

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(att_consent_views)
ACCOUNT_STANDIN_DEFINE_RECORDER_ENTRIES(att_consent_views, AttConsentViewsModule, Self)

RUVO_STANDIN_EXPORT AttConsentViewsModule* ruvo_att_consent_views_instantiate(void*, void*, void*, void*, void*, void*, void*, void*, void*) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_att_consent_views_instantiate failed");
        return nullptr;
    }
    auto* impl = new Impl();

    AttConsentViewsModule* block = StandinCore::MakeBlock<AttConsentViewsModule>(impl, AttConsentViewsApi{&Trigger, &Cancel});
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_att_consent_views_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_att_consent_views_free(AttConsentViewsModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<Impl>(instance);
    control.CountFree();
    control.Report("ruvo_att_consent_views_free");
}
