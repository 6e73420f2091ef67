// libruvo-privacy-and-security stand-in: the privacy answers as set (no marketing information, personalised ads on, neither region at first); requests are kept with their callbacks.
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "AccountStandin/Recorder.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Dependencies.hpp"
#include "ruvo_privacy_and_security.h"

namespace {

// Answers privacy queries from four stored values and records permission requests without running
// their callbacks here. The getters and set_answers share the mutex, while registrations, grants,
// revokes and fetches all go into the one recorder, each with its own label. A request returns the
// recorder's handle, which a later removal call takes back. Instantiate ties an Impl to a new
// block, and free destroys both, so the table must not be used after that.
struct Impl {
    StandinCore::Dependencies dependencies;  // as instantiated
    AccountStandin::Recorder recorder;
    std::mutex mutex;
    int32_t marketing = 3;
    uint8_t ads = 1, usa = 0, korea = 0;
};

Impl& Self(const PrivacyAndSecurityState& state) { return StandinCore::SelfOf<Impl>(state); }

int64_t Register(PASS s, Marshaling_C_API_PrivacyAndSecurityShowPermissionsCallback cb, void* userData) {
    // The label tells this registration apart from the other kinds of request in the same
    // recorder.
    return Self(s).recorder.Add({reinterpret_cast<void*>(cb)}, userData, "register_show_permissions");
}
void Unregister(PASS s, int64_t handle) { Self(s).recorder.Remove(handle, "unregister_show_permissions"); }
void Show(PASS s) { Self(s).recorder.Note("show_permissions"); }
int64_t Grant(PASS s, Marshaling_C_API_PermissionRequestSuccessCallback ok, Marshaling_C_API_PermissionRequestFailureCallback fail,
              void* userData) {
    // The success callback goes first and the failure callback second. Code that picks a callback
    // out of the record depends on this position, which Revoke and Fetch keep too.
    return Self(s).recorder.Add({reinterpret_cast<void*>(ok), reinterpret_cast<void*>(fail)}, userData, "grant");
}
int64_t Revoke(PASS s, Marshaling_C_API_PermissionRequestSuccessCallback ok, Marshaling_C_API_PermissionRequestFailureCallback fail,
               void* userData) {
    return Self(s).recorder.Add({reinterpret_cast<void*>(ok), reinterpret_cast<void*>(fail)}, userData, "revoke");
}
int32_t Marketing(PASS s) {
    Impl& self = Self(s);
    // The lock lasts for this one read. Two getter calls in a row can fall on either side of a
    // set_answers call and so return values from different sets.
    const std::lock_guard lock(self.mutex);
    return self.marketing;
}
uint8_t Ads(PASS s) {
    Impl& self = Self(s);
    const std::lock_guard lock(self.mutex);
    return self.ads;
}
uint8_t Usa(PASS s) {
    Impl& self = Self(s);
    const std::lock_guard lock(self.mutex);
    return self.usa;
}
uint8_t Korea(PASS s) {
    Impl& self = Self(s);
    const std::lock_guard lock(self.mutex);
    return self.korea;
}
int64_t Fetch(PASS s, Marshaling_C_API_PermissionRequestSuccessCallback ok, Marshaling_C_API_PermissionRequestFailureCallback fail,
              void* userData) {
    return Self(s).recorder.Add({reinterpret_cast<void*>(ok), reinterpret_cast<void*>(fail)}, userData, "subscribeToFetchConsents");
}
// Removes from the same recorder as Unregister; only the label differs.
void Unsubscribe(PASS s, int64_t handle) { Self(s).recorder.Remove(handle, "unsubscribeToPermissionRequest"); }

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(privacy_and_security)
ACCOUNT_STANDIN_DEFINE_RECORDER_ENTRIES(privacy_and_security, PrivacyAndSecurityModule, Self)

RUVO_STANDIN_EXPORT PrivacyAndSecurityModule* ruvo_privacy_and_security_instantiate(
    void* const logger, void* const jsonRpc, void* const trackingIdProvider, void* const deviceInfo,
    void* const urlProvider) {
    auto& control = StandinCore::LibraryControl();
    // Checked before anything is allocated, so a forced failure has nothing to release. The flag
    // is used up by this call.
    if (control.TakeFailure()) {
        control.Report("ruvo_privacy_and_security_instantiate failed");
        return nullptr;
    }
    auto* impl = new Impl();
    // Index 1 of the dependency entry is jsonRpc, 4 is urlProvider and 5 is null, following this
    // list.
    impl->dependencies =
        StandinCore::Dependencies{logger, jsonRpc, trackingIdProvider, deviceInfo, urlProvider};

    // The functions are matched to the table's fields by position. Usa and Korea have the same
    // signature, so swapping them would still compile and exchange the two answers.
    PrivacyAndSecurityModule* block = StandinCore::MakeBlock<PrivacyAndSecurityModule>(impl, PrivacyAndSecurityApi{&Register, &Unregister, &Show, &Grant, &Revoke, &Marketing, &Ads, &Usa, &Korea, &Fetch, &Unsubscribe});
    if (block == nullptr) {
        // No block owns impl at this point, so returning without the delete would leak it.
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_privacy_and_security_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_privacy_and_security_free(PrivacyAndSecurityModule* const instance) {
    // A null free returns before the counter, so it is neither counted nor reported.
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<Impl>(instance);
    control.CountFree();
    control.Report("ruvo_privacy_and_security_free");
}

RUVO_STANDIN_EXPORT void ruvo_privacy_and_security_standin_set_answers(const PrivacyAndSecurityModule* const instance,
                                                                      const int32_t marketingStatus,
                                                                      const uint8_t personalizedAds,
                                                                      const uint8_t fromUsa, const uint8_t fromKorea) {
    Impl& self = Self(instance->state);
    // All four answers change under one lock, so no getter reads in the middle of the update. The
    // values are stored unchecked.
    const std::lock_guard lock(self.mutex);
    self.marketing = marketingStatus;
    self.ads = personalizedAds;
    self.usa = fromUsa;
    self.korea = fromKorea;
}

// The generated function reads a field called dependencies from Impl, so renaming that field
// breaks the build here.
RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(privacy_and_security, PrivacyAndSecurityModule, Impl)
