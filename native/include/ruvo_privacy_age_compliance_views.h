#ifndef RUVO_PRIVACY_AGE_COMPLIANCE_VIEWS_H
#define RUVO_PRIVACY_AGE_COMPLIANCE_VIEWS_H
/* libruvo-privacy-age-compliance-views: the age-gate popups in the popup web view. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

#include "ruvo_privacy_age_compliance.h"

typedef struct PrivacyAgeComplianceViewsState {
    void* impl;
    void* internalRuvoData;
} PrivacyAgeComplianceViewsState;

typedef struct Marshaling_C_API_PrivacyAgeComplianceViewsConfig {
    const char* clientVersion;
    int32_t environment;
    int32_t requestFlowControl;
    int32_t restrictionType;
} Marshaling_C_API_PrivacyAgeComplianceViewsConfig;

typedef struct Marshaling_C_API_PrivacyAgeComplianceOverlordConfig {
    int32_t restrictionType;
    int32_t restrictionRepeat;
} Marshaling_C_API_PrivacyAgeComplianceOverlordConfig;

typedef void (*Marshaling_C_API_PrivacyAgeComplianceViewsAgeRestrictedCallback)(void* userData);
typedef void (*Marshaling_C_API_PrivacyAgeComplianceOverlordTriggerFlowCallback)(int32_t flowResult,
                                                                                int32_t ageGateStatus, void* userData);

typedef PrivacyAgeComplianceViewsState PACVS;

typedef struct PrivacyAgeComplianceViewsApi {
    uint8_t (*show_age_lock_popup)(PACVS state);
    int64_t (*show_age_restricted_popup)(PACVS state,
                                         Marshaling_C_API_PrivacyAgeComplianceViewsAgeRestrictedCallback onCloseCallback,
                                         void* userData);
    void (*unsubscribe_show_age_restricted_popup)(PACVS state, int64_t callbackHandle);
    int64_t (*show_age_request_popup)(PACVS state, Marshaling_C_API_PrivacyAgeComplianceAgeGateCallback onResponseCallback,
                                      void* userData);
    void (*unsubscribe_show_age_request_popup)(PACVS state, int64_t callbackHandle);
} PrivacyAgeComplianceViewsApi;

typedef struct PrivacyAgeComplianceViewsModule {
    PrivacyAgeComplianceViewsState state;
    PrivacyAgeComplianceViewsApi api;
} PrivacyAgeComplianceViewsModule;

PrivacyAgeComplianceViewsModule* ruvo_privacy_age_compliance_views_instantiate(
    void* logger, void* popupWebview, void* privacyAgeCompliance, void* taskQueue, void* deviceInfo, void* tracking,
    void* rootDirProvider, void* urlLauncher, void* sessionKeyProvider, void* time, void* cuidProvider,
    void* urlProvider, void* trackingIdProvider, const Marshaling_C_API_PrivacyAgeComplianceViewsConfig* config);
void ruvo_privacy_age_compliance_views_free(PrivacyAgeComplianceViewsModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_privacy_age_compliance_views_standin_fail_next_instantiate(void);
int32_t ruvo_privacy_age_compliance_views_standin_free_count(void);
void ruvo_privacy_age_compliance_views_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The index-th C callback and the user data a subscription of this handle was given (0
 * when there is none), and the calls so far, one line each ("subscribe 1"). */
void* ruvo_privacy_age_compliance_views_standin_callback(const PrivacyAgeComplianceViewsModule* instance, int64_t handle, int32_t index);
void* ruvo_privacy_age_compliance_views_standin_user_data(const PrivacyAgeComplianceViewsModule* instance, int64_t handle);
const char* ruvo_privacy_age_compliance_views_standin_calls(const PrivacyAgeComplianceViewsModule* instance);
/* The configuration as the instance copied it (its text copied too); 0 when it had none.
 * The text stays valid until the instance is freed. */
int32_t ruvo_privacy_age_compliance_views_standin_config(const PrivacyAgeComplianceViewsModule* instance,
                                                         Marshaling_C_API_PrivacyAgeComplianceViewsConfig* config);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_privacy_age_compliance_views_standin_dependency(const PrivacyAgeComplianceViewsModule* instance,
                                                           int32_t index);
#ifdef __cplusplus
}
#endif
#endif
