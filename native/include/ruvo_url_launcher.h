#ifndef RUVO_URL_LAUNCHER_H
#define RUVO_URL_LAUNCHER_H
/* libruvo-url-launcher: opening a URL outside the app through the Android activity. The SDK's managed side calls no table entry; it only hands
 * the instance pointer to other libraries, so the entries are opaque here. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct UrlLauncherState {
    void* impl;
    void* internalRuvoData;
} UrlLauncherState;

typedef struct UrlLauncherApi {
    void (*open)(void);
} UrlLauncherApi;

typedef struct UrlLauncherModule {
    UrlLauncherState state;
    UrlLauncherApi api;
} UrlLauncherModule;

UrlLauncherModule* ruvo_url_launcher_instantiate_android(void* logger, void* activityProvider);
void ruvo_url_launcher_free(UrlLauncherModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_url_launcher_standin_fail_next_instantiate(void);
int32_t ruvo_url_launcher_standin_free_count(void);
void ruvo_url_launcher_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The index-th pointer argument the module was created with (in instantiate's order). */
void* ruvo_url_launcher_standin_dependency(const UrlLauncherModule* instance, int32_t index);

#ifdef __cplusplus
}
#endif
#endif
