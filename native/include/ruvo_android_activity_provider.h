#ifndef RUVO_ANDROID_ACTIVITY_PROVIDER_H
#define RUVO_ANDROID_ACTIVITY_PROVIDER_H
/* libruvo-android-activity-provider: the current Android activity, as the raw handle of
 * the activity object, for the native libraries that need it. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AndroidActivityProviderState {
    void* impl;
    void* internalRuvoData;
} AndroidActivityProviderState;

typedef struct AndroidActivityProviderApi {
    void* (*get_activity)(AndroidActivityProviderState state);
} AndroidActivityProviderApi;

typedef struct AndroidActivityProviderModule {
    AndroidActivityProviderState state;
    AndroidActivityProviderApi api;
} AndroidActivityProviderModule;

AndroidActivityProviderModule* ruvo_android_activity_provider_instantiate(void* logger, void* activity);
void ruvo_android_activity_provider_free(AndroidActivityProviderModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_android_activity_provider_standin_fail_next_instantiate(void);
int32_t ruvo_android_activity_provider_standin_free_count(void);
void ruvo_android_activity_provider_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
void* ruvo_android_activity_provider_standin_logger(const AndroidActivityProviderModule* instance);

#ifdef __cplusplus
}
#endif
#endif
