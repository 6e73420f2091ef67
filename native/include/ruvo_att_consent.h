#ifndef RUVO_ATT_CONSENT_H
#define RUVO_ATT_CONSENT_H
/* libruvo-att-consent: the platform's app-tracking authorisation of the player. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AttConsentState {
    void* impl;
    void* internalRuvoData;
} AttConsentState;

typedef void (*Marshaling_C_API_AttConsentTrackingAuthorizationCallback)(int32_t status, void* userData);

typedef struct AttConsentApi {
    int64_t (*request_tracking_authorization)(AttConsentState state,
                                              Marshaling_C_API_AttConsentTrackingAuthorizationCallback callback,
                                              void* userData);
    int32_t (*get_tracking_authorization_status)(AttConsentState state);
    void (*cancel_callback)(AttConsentState state, int64_t callbackHandle);
} AttConsentApi;

typedef struct AttConsentModule {
    AttConsentState state;
    AttConsentApi api;
} AttConsentModule;

AttConsentModule* ruvo_att_consent_instantiate(void* logger);
void ruvo_att_consent_free(AttConsentModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_att_consent_standin_fail_next_instantiate(void);
int32_t ruvo_att_consent_standin_free_count(void);
void ruvo_att_consent_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The index-th C callback and the user data a subscription of this handle was given (0
 * when there is none), and the calls so far, one line each ("subscribe 1"). */
void* ruvo_att_consent_standin_callback(const AttConsentModule* instance, int64_t handle, int32_t index);
void* ruvo_att_consent_standin_user_data(const AttConsentModule* instance, int64_t handle);
const char* ruvo_att_consent_standin_calls(const AttConsentModule* instance);
/* The next get_tracking_authorization_status answers this value. */
void ruvo_att_consent_standin_set_status(const AttConsentModule* instance, int32_t status);

#ifdef __cplusplus
}
#endif
#endif
