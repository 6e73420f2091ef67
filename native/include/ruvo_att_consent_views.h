#ifndef RUVO_ATT_CONSENT_VIEWS_H
#define RUVO_ATT_CONSENT_VIEWS_H
/* libruvo-att-consent-views: the tracking-consent flow in the popup web view. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AttConsentViewsState {
    void* impl;
    void* internalRuvoData;
} AttConsentViewsState;

typedef void (*Marshaling_C_API_AttConsentViewsTriggerFlowCallback)(int32_t status, void* userData);

typedef struct AttConsentViewsApi {
    int64_t (*trigger_flow)(AttConsentViewsState state, Marshaling_C_API_AttConsentViewsTriggerFlowCallback callback,
                            void* userData);
    void (*cancel_callback)(AttConsentViewsState state, int64_t callbackHandle);
} AttConsentViewsApi;

typedef struct AttConsentViewsModule {
    AttConsentViewsState state;
    AttConsentViewsApi api;
} AttConsentViewsModule;

AttConsentViewsModule* ruvo_att_consent_views_instantiate(void* logger, void* attConsent, void* rootDirProvider,
                                                          void* fileSystem, void* deviceInfo, void* popupWebview,
                                                          void* tracking, void* time, void* trackingIdProvider);
void ruvo_att_consent_views_free(AttConsentViewsModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_att_consent_views_standin_fail_next_instantiate(void);
int32_t ruvo_att_consent_views_standin_free_count(void);
void ruvo_att_consent_views_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The index-th C callback and the user data a subscription of this handle was given (0
 * when there is none), and the calls so far, one line each ("subscribe 1"). */
void* ruvo_att_consent_views_standin_callback(const AttConsentViewsModule* instance, int64_t handle, int32_t index);
void* ruvo_att_consent_views_standin_user_data(const AttConsentViewsModule* instance, int64_t handle);
const char* ruvo_att_consent_views_standin_calls(const AttConsentViewsModule* instance);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_att_consent_views_standin_dependency(const AttConsentViewsModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
