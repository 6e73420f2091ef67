#ifndef RUVO_PRIVACY_AGE_COMPLIANCE_H
#define RUVO_PRIVACY_AGE_COMPLIANCE_H
/* libruvo-privacy-age-compliance: the age gate (check, date of birth, gate status). */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PrivacyAgeComplianceState {
    void* impl;
    void* internalRuvoData;
} PrivacyAgeComplianceState;

typedef struct Marshaling_C_API_PrivacyAgeComplianceConfig {
    int32_t complianceCheckBehaviour;
    int64_t deliveryRetryIntervalMilliseconds;
    int32_t deliveryRetryCount;
    void* backendAppVeskAccountApi;
    void* backendAgeComplianceApi;
} Marshaling_C_API_PrivacyAgeComplianceConfig;

typedef void (*Marshaling_C_API_PrivacyAgeComplianceAgeGateCallback)(int64_t coreUserId, int32_t ageGateStatus,
                                                                    int32_t ageGateResult, void* userData);

typedef struct PrivacyAgeComplianceApi {
    void (*start_age_compliance_check)(PrivacyAgeComplianceState state);
    int64_t (*subscribe_to_age_request)(PrivacyAgeComplianceState state,
                                        Marshaling_C_API_PrivacyAgeComplianceAgeGateCallback ageGateCallback,
                                        void* userData);
    void (*unsubscribe_to_age_request)(PrivacyAgeComplianceState state, int64_t callbackHandle);
    void (*set_date_of_birth)(PrivacyAgeComplianceState state, const char* dateIso8601);
    int32_t (*get_age_gate_status)(PrivacyAgeComplianceState state);
    int32_t (*get_age_gate_status_from_storage)(PrivacyAgeComplianceState state, int64_t cuid);
} PrivacyAgeComplianceApi;

typedef struct PrivacyAgeComplianceModule {
    PrivacyAgeComplianceState state;
    PrivacyAgeComplianceApi api;
} PrivacyAgeComplianceModule;

PrivacyAgeComplianceModule* ruvo_privacy_age_compliance_instantiate(void* logger, void* cuidProvider,
                                                                    void* sessionKeyProvider, void* jsonRpc, void* timer,
                                                                    void* rootDirProvider, void* tracking,
                                                                    void* fileSystem, void* urlProvider,
                                                                    const Marshaling_C_API_PrivacyAgeComplianceConfig* config);
void ruvo_privacy_age_compliance_free(PrivacyAgeComplianceModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_privacy_age_compliance_standin_fail_next_instantiate(void);
int32_t ruvo_privacy_age_compliance_standin_free_count(void);
void ruvo_privacy_age_compliance_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The index-th C callback and the user data a subscription of this handle was given (0
 * when there is none), and the calls so far, one line each ("subscribe 1"). */
void* ruvo_privacy_age_compliance_standin_callback(const PrivacyAgeComplianceModule* instance, int64_t handle, int32_t index);
void* ruvo_privacy_age_compliance_standin_user_data(const PrivacyAgeComplianceModule* instance, int64_t handle);
const char* ruvo_privacy_age_compliance_standin_calls(const PrivacyAgeComplianceModule* instance);
/* The 40 bytes of the configuration as the instance copied them during instantiate, and
 * whether it was given one at all. */
int32_t ruvo_privacy_age_compliance_standin_config(const PrivacyAgeComplianceModule* instance,
                                                   Marshaling_C_API_PrivacyAgeComplianceConfig* config);
/* The next gate status queries answer this value. */
void ruvo_privacy_age_compliance_standin_set_status(const PrivacyAgeComplianceModule* instance, int32_t status);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_privacy_age_compliance_standin_dependency(const PrivacyAgeComplianceModule* instance,
                                                     int32_t index);
#ifdef __cplusplus
}
#endif
#endif
