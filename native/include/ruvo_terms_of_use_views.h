#ifndef RUVO_TERMS_OF_USE_VIEWS_H
#define RUVO_TERMS_OF_USE_VIEWS_H
/* libruvo-terms-of-use-views: the terms-of-use flow, shown in the popup web view. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TermsOfUseViewsState {
    void* impl;
    void* internalRuvoData;
} TermsOfUseViewsState;

typedef struct Marshaling_C_API_TermsOfUseViewsConfig {
    const char* clientVersion;
} Marshaling_C_API_TermsOfUseViewsConfig;

typedef void (*Marshaling_C_API_TermsOfUseViewsTriggerFlowCallback)(void* userData);

typedef struct TermsOfUseViewsApi {
    int64_t (*trigger_flow)(TermsOfUseViewsState state, Marshaling_C_API_TermsOfUseViewsTriggerFlowCallback callback,
                            void* userData);
    void (*cancel_trigger_flow)(TermsOfUseViewsState state, int64_t callbackHandle);
} TermsOfUseViewsApi;

typedef struct TermsOfUseViewsModule {
    TermsOfUseViewsState state;
    TermsOfUseViewsApi api;
} TermsOfUseViewsModule;

TermsOfUseViewsModule* ruvo_terms_of_use_views_instantiate(void* logger, void* termsOfUse, void* deviceInfo, void* time,
                                                          void* tracking, void* rootDirProvider, void* fileSystem,
                                                          void* cuidProvider, void* sessionKeyProvider,
                                                          void* popupWebview, void* urlLauncher, void* taskQueue,
                                                          Marshaling_C_API_TermsOfUseViewsConfig config);
void ruvo_terms_of_use_views_free(TermsOfUseViewsModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_terms_of_use_views_standin_fail_next_instantiate(void);
int32_t ruvo_terms_of_use_views_standin_free_count(void);
void ruvo_terms_of_use_views_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The client version the instance was made with (0 for none); the calls so far ("trigger 1", "cancel 1"). */
const char* ruvo_terms_of_use_views_standin_client_version(const TermsOfUseViewsModule* instance);
const char* ruvo_terms_of_use_views_standin_calls(const TermsOfUseViewsModule* instance);
/* Blocks until the flows' worker has run what is queued. */
void ruvo_terms_of_use_views_standin_drain(const TermsOfUseViewsModule* instance);
/* Calls the callback the flow of this handle was started with, cancelled or not, on the
 * calling thread (a late answer). */
void ruvo_terms_of_use_views_standin_call_detached(const TermsOfUseViewsModule* instance, int64_t handle);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_terms_of_use_views_standin_dependency(const TermsOfUseViewsModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
