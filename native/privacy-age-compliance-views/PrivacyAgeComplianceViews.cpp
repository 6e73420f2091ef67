// libruvo-privacy-age-compliance-views stand-in: the configuration copied during instantiate; popups are kept with their callbacks (nothing is shown).
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "AccountStandin/Recorder.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Dependencies.hpp"
#include "ruvo_privacy_age_compliance_views.h"

namespace {

// State behind one block. Instantiate fills the dependencies and configuration once, and the popup
// entries then write only to the recorder.
struct Impl {
    StandinCore::Dependencies dependencies;  // as instantiated
    AccountStandin::Recorder recorder;
    std::mutex mutex;
    std::optional<Marshaling_C_API_PrivacyAgeComplianceViewsConfig> config;
    // Owns the characters that config's clientVersion points at, so the two must be changed
    // together.
    std::optional<std::string> clientVersion;
};

Impl& Self(const PrivacyAgeComplianceViewsState& state) { return StandinCore::SelfOf<Impl>(state); }

// Only notes the call and returns 0; unlike the two entries below it takes no callback and gives
// no handle.
uint8_t Lock(PACVS s) {
    Self(s).recorder.Note("show_age_lock_popup");
    return 0;
}
// The callback is stored as an untyped pointer so that one recorder can hold both callback types.
// The returned handle is what UnsubscribeRestricted needs to remove it.
int64_t Restricted(PACVS s, Marshaling_C_API_PrivacyAgeComplianceViewsAgeRestrictedCallback cb, void* userData) {
    return Self(s).recorder.Add({reinterpret_cast<void*>(cb)}, userData, "show_age_restricted_popup");
}
void UnsubscribeRestricted(PACVS s, int64_t handle) { Self(s).recorder.Remove(handle, "unsubscribe_show_age_restricted_popup"); }
// Uses the same recorder as Restricted; the text passed along is what tells the two kinds of popup
// apart.
int64_t Request(PACVS s, Marshaling_C_API_PrivacyAgeComplianceAgeGateCallback cb, void* userData) {
    return Self(s).recorder.Add({reinterpret_cast<void*>(cb)}, userData, "show_age_request_popup");
}
void UnsubscribeRequest(PACVS s, int64_t handle) { Self(s).recorder.Remove(handle, "unsubscribe_show_age_request_popup"); }

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(privacy_age_compliance_views)
ACCOUNT_STANDIN_DEFINE_RECORDER_ENTRIES(privacy_age_compliance_views, PrivacyAgeComplianceViewsModule, Self)

RUVO_STANDIN_EXPORT PrivacyAgeComplianceViewsModule* ruvo_privacy_age_compliance_views_instantiate(
    void* const logger, void* const popupWebview, void* const privacyAgeCompliance, void* const taskQueue,
    void* const deviceInfo, void* const tracking, void* const rootDirProvider, void* const urlLauncher,
    void* const sessionKeyProvider, void* const time, void* const cuidProvider, void* const urlProvider,
    void* const trackingIdProvider, const Marshaling_C_API_PrivacyAgeComplianceViewsConfig* config) {
    auto& control = StandinCore::LibraryControl();
    // Taken before the allocation, so this early return leaves nothing behind.
    if (control.TakeFailure()) {
        control.Report("ruvo_privacy_age_compliance_views_instantiate failed");
        return nullptr;
    }
    auto* impl = new Impl();
    impl->dependencies = StandinCore::Dependencies{
        logger,       popupWebview,    privacyAgeCompliance, taskQueue,          deviceInfo,
        tracking,     rootDirProvider, urlLauncher,          sessionKeyProvider, time,
        cuidProvider, urlProvider,     trackingIdProvider};
    // The configuration and its text are the caller's for the call only: both are copied now.
    if (config != nullptr) {
        // Copies the struct only; its clientVersion still points at the caller's text until it is
        // replaced below.
        impl->config = *config;
        if (config->clientVersion != nullptr) {
            impl->clientVersion = std::string(config->clientVersion);
        }
        // Points the copy at the string owned by impl. Impl stays at one heap address, so the
        // pointer holds until the block is freed. A null version stays null and does not become an
        // empty string.
        impl->config->clientVersion = impl->clientVersion ? impl->clientVersion->c_str() : nullptr;
    }
    PrivacyAgeComplianceViewsModule* block = StandinCore::MakeBlock<PrivacyAgeComplianceViewsModule>(impl, PrivacyAgeComplianceViewsApi{&Lock, &Restricted, &UnsubscribeRestricted, &Request, &UnsubscribeRequest});
    // No block means nothing took over impl, so it is deleted before returning null.
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_privacy_age_compliance_views_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_privacy_age_compliance_views_free(PrivacyAgeComplianceViewsModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<Impl>(instance);
    control.CountFree();
    control.Report("ruvo_privacy_age_compliance_views_free");
}

// Returns 0 and writes nothing if instantiate got no configuration or the caller passes no place
// for it. The clientVersion handed out still belongs to the instance, so it must be copied if it
// is needed after the free.
RUVO_STANDIN_EXPORT int32_t ruvo_privacy_age_compliance_views_standin_config(
    const PrivacyAgeComplianceViewsModule* const instance, Marshaling_C_API_PrivacyAgeComplianceViewsConfig* config) {
    const Impl& self = Self(instance->state);
    if (!self.config || config == nullptr) {
        return 0;
    }
    *config = *self.config;
    return 1;
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(privacy_age_compliance_views, PrivacyAgeComplianceViewsModule, Impl)
