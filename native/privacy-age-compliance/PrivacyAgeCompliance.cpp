// libruvo-privacy-age-compliance stand-in: the configuration copied during instantiate, the gate status as set; subscriptions are kept with their callbacks.
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "AccountStandin/Recorder.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Dependencies.hpp"
#include "ruvo_privacy_age_compliance.h"

namespace {

// Keeps the state behind one instantiated module and serves the calls made through its function
// table. Instantiate builds an Impl, fills it and hands its pointer to the block; each table entry
// gets the state first and reaches the same Impl through Self. Subscriptions and check starts go
// to the recorder, while the status and date of birth sit behind the mutex. The configuration is
// written once, before the block is returned, and is read back without the lock. Free destroys the
// Impl and the block together, so no entry may run during or after it.
struct Impl {
    StandinCore::Dependencies dependencies;  // as instantiated
    AccountStandin::Recorder recorder;
    std::mutex mutex;
    std::optional<Marshaling_C_API_PrivacyAgeComplianceConfig> config;
    int32_t status = 0;
    std::string dateOfBirth;
};

// Entries receive the state by value, but a copied state holds the same impl pointer, so changes
// made through the result reach the one shared object.
Impl& Self(const PrivacyAgeComplianceState& state) { return StandinCore::SelfOf<Impl>(state); }

void Start(PrivacyAgeComplianceState s) { Self(s).recorder.Note("start_age_compliance_check"); }
int64_t Subscribe(PrivacyAgeComplianceState s, Marshaling_C_API_PrivacyAgeComplianceAgeGateCallback cb, void* userData) {
    // The recorder takes callbacks as a list of untyped pointers, hence the cast. The result is
    // the handle that Unsubscribe later passes to Remove.
    return Self(s).recorder.Add({reinterpret_cast<void*>(cb)}, userData, "subscribe_to_age_request");
}
void Unsubscribe(PrivacyAgeComplianceState s, int64_t handle) { Self(s).recorder.Remove(handle, "unsubscribe_to_age_request"); }
void SetDateOfBirth(PrivacyAgeComplianceState s, const char* date) {
    Impl& self = Self(s);
    const std::lock_guard lock(self.mutex);
    // Building a std::string from null is undefined, so null is stored as empty text.
    self.dateOfBirth = date != nullptr ? date : "";
}
int32_t Status(PrivacyAgeComplianceState s) {
    Impl& self = Self(s);
    const std::lock_guard lock(self.mutex);
    return self.status;
}
// The second argument is ignored. Status takes the non-recursive mutex itself, so locking here as
// well would deadlock.
int32_t StatusFromStorage(PrivacyAgeComplianceState s, int64_t) { return Status(s); }

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(privacy_age_compliance)
ACCOUNT_STANDIN_DEFINE_RECORDER_ENTRIES(privacy_age_compliance, PrivacyAgeComplianceModule, Self)

RUVO_STANDIN_EXPORT PrivacyAgeComplianceModule* ruvo_privacy_age_compliance_instantiate(
    void* const logger, void* const cuidProvider, void* const sessionKeyProvider, void* const jsonRpc,
    void* const timer, void* const rootDirProvider, void* const tracking, void* const fileSystem,
    void* const urlProvider, const Marshaling_C_API_PrivacyAgeComplianceConfig* config) {
    auto& control = StandinCore::LibraryControl();
    // TakeFailure clears the flag as it reads it: after one fail_next call, the first instantiate
    // returns null and the next goes ahead.
    if (control.TakeFailure()) {
        control.Report("ruvo_privacy_age_compliance_instantiate failed");
        return nullptr;
    }
    auto* impl = new Impl();
    // The order here fixes the index of the dependency entry: 0 gives logger, 8 gives urlProvider
    // and 9 gives null.
    impl->dependencies =
        StandinCore::Dependencies{logger,          cuidProvider, sessionKeyProvider, jsonRpc,    timer,
                                  rootDirProvider, tracking,     fileSystem,         urlProvider};
    // The configuration is the caller's for the call only: it is copied now.
    if (config != nullptr) {
        impl->config = *config;
    }
    PrivacyAgeComplianceModule* block = StandinCore::MakeBlock<PrivacyAgeComplianceModule>(impl, PrivacyAgeComplianceApi{&Start, &Subscribe, &Unsubscribe, &SetDateOfBirth, &Status, &StatusFromStorage});
    if (block == nullptr) {
        // MakeBlock does not take over impl when it fails, so it must be deleted here.
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_privacy_age_compliance_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_privacy_age_compliance_free(PrivacyAgeComplianceModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    // The block holds impl as an untyped pointer; naming Impl is what makes its destructor run.
    StandinCore::FreeBlock<Impl>(instance);
    control.CountFree();
    control.Report("ruvo_privacy_age_compliance_free");
}

RUVO_STANDIN_EXPORT int32_t ruvo_privacy_age_compliance_standin_config(const PrivacyAgeComplianceModule* const instance,
                                                                       Marshaling_C_API_PrivacyAgeComplianceConfig* config) {
    const Impl& self = Self(instance->state);
    // Answers 0, leaving the output untouched, when instantiate got a null configuration or the
    // caller passes no output.
    if (!self.config || config == nullptr) {
        return 0;
    }
    // The inner dereference yields the stored value, so the bytes come from it and not from the
    // optional around it.
    std::memcpy(config, &*self.config, sizeof *config);
    return 1;
}

RUVO_STANDIN_EXPORT void ruvo_privacy_age_compliance_standin_set_status(const PrivacyAgeComplianceModule* const instance,
                                                                       const int32_t status) {
    Impl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    self.status = status;
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(privacy_age_compliance, PrivacyAgeComplianceModule, Impl)
