#ifndef RUVO_LIFECYCLE_TRACKING_H
#define RUVO_LIFECYCLE_TRACKING_H
/* libruvo-lifecycle-tracking: the application's start and focus regains, reported to the
 * SDK's lifecycle tracking. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Marshaling_C_API_AppClientModuleVersion {
    const char* name;
    const char* version;
} Marshaling_C_API_AppClientModuleVersion;

typedef struct LifecycleTrackingState {
    void* impl;
    void* internalRuvoData;
} LifecycleTrackingState;

typedef struct LifecycleTrackingApi {
    void (*on_app_start)(LifecycleTrackingState state, const char* buildString, const char* referrer,
                         const char* channelId, Marshaling_C_API_AppClientModuleVersion* appClientModuleVersions,
                         uint32_t appClientModuleCount);
    void (*on_app_got_focus)(LifecycleTrackingState state);
} LifecycleTrackingApi;

typedef struct LifecycleTrackingModule {
    LifecycleTrackingState state;
    LifecycleTrackingApi api;
} LifecycleTrackingModule;

LifecycleTrackingModule* ruvo_lifecycle_tracking_instantiate_android(
    void* logger, void* trackingIdProvider, void* signInSourceProvider, void* cuidProvider, void* deviceInfo, void* time,
    void* timer, void* fileSystem, void* rootDirProvider, void* tracking, void* jsonRpc, void* urlProvider,
    void* androidInfo, void* androidActivityProvider, int32_t veskAppId);
void ruvo_lifecycle_tracking_free(LifecycleTrackingModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_lifecycle_tracking_standin_fail_next_instantiate(void);
int32_t ruvo_lifecycle_tracking_standin_free_count(void);
void ruvo_lifecycle_tracking_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* Calls so far, and the arguments of the last app start. */
int32_t ruvo_lifecycle_tracking_standin_app_starts(const LifecycleTrackingModule* instance);
int32_t ruvo_lifecycle_tracking_standin_focus_gains(const LifecycleTrackingModule* instance);
const char* ruvo_lifecycle_tracking_standin_last_build_string(const LifecycleTrackingModule* instance);
const void* ruvo_lifecycle_tracking_standin_last_versions_address(const LifecycleTrackingModule* instance);
uint32_t ruvo_lifecycle_tracking_standin_last_versions_count(const LifecycleTrackingModule* instance);
/* Non-null: on_app_start rewrites the first version record's name with this text. */
void ruvo_lifecycle_tracking_standin_set_rewrite_name(const char* name);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_lifecycle_tracking_standin_dependency(const LifecycleTrackingModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
