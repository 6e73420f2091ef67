#ifndef RUVO_APP_VERSION_NOTIFIER_H
#define RUVO_APP_VERSION_NOTIFIER_H
/* libruvo-app-version-notifier: the application version as the library holds it, and the
 * new-install and update events, cached until flush_cached_events. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AppVersionNotifierState {
    void* impl;
    void* internalRuvoData;
} AppVersionNotifierState;

typedef void (*Marshaling_C_API_AppVersionNotifierOnInstallCallback)(const char* version, void* userData);
typedef void (*Marshaling_C_API_AppVersionNotifierOnUpdateCallback)(const char* before, const char* after, void* userData);

typedef struct AppVersionNotifierApi {
    void (*get_version)(AppVersionNotifierState state, char* buffer, uint64_t bufferLength, uint64_t* bufferRequiredLength);
    int64_t (*subscribe_on_new_install)(AppVersionNotifierState state,
                                        Marshaling_C_API_AppVersionNotifierOnInstallCallback listenerCallback, int32_t type,
                                        void* userData);
    uint8_t (*unsubscribe_on_new_install)(AppVersionNotifierState state, int64_t id);
    int64_t (*subscribe_on_app_update)(AppVersionNotifierState state,
                                       Marshaling_C_API_AppVersionNotifierOnUpdateCallback listenerCallback, int32_t type,
                                       void* userData);
    uint8_t (*unsubscribe_on_app_update)(AppVersionNotifierState state, int64_t id);
    void (*flush_cached_events)(AppVersionNotifierState state);
} AppVersionNotifierApi;

typedef struct AppVersionNotifierModule {
    AppVersionNotifierState state;
    AppVersionNotifierApi api;
} AppVersionNotifierModule;

AppVersionNotifierModule* ruvo_app_version_notifier_instantiate(void* logger, void* rootDirProvider, void* fileSystem,
                                                               void* taskQueue, void* timer, const char* appVersion);
void ruvo_app_version_notifier_free(AppVersionNotifierModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_app_version_notifier_standin_fail_next_instantiate(void);
int32_t ruvo_app_version_notifier_standin_free_count(void);
void ruvo_app_version_notifier_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* Tells the current subscribers at once, on the calling thread. */
void ruvo_app_version_notifier_standin_fire_install(AppVersionNotifierModule* instance, const char* version);
void ruvo_app_version_notifier_standin_fire_update(AppVersionNotifierModule* instance, const char* before,
                                                   const char* after);
/* The events waiting for flush_cached_events: "install:<v>" or "update:<before>><after>", joined by ';'. */
const char* ruvo_app_version_notifier_standin_cached(AppVersionNotifierModule* instance);
/* Every size query answers exactly this (UINT64_MAX: the version's own length). */
void ruvo_app_version_notifier_standin_set_size_answers(uint64_t first, uint64_t second);
/* The number of get_version calls that wrote into a buffer. */
int32_t ruvo_app_version_notifier_standin_filled_count(void);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_app_version_notifier_standin_dependency(const AppVersionNotifierModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
