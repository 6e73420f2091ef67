#ifndef RUVO_TRACKING_ID_PROVIDER_H
#define RUVO_TRACKING_ID_PROVIDER_H
/* libruvo-tracking-id-provider: the install id, the app id and the user-acquisition id.
 * The managed side binds no entry; other libraries use them through the instance. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

static const int64_t RUVO_UACID_INVALID = 0;
static const int32_t RUVO_UACID_SUBSCRIPTION_ID_INVALID = -1;

typedef struct TrackingIdProviderState {
    void* impl;
    void* internalRuvoData;
} TrackingIdProviderState;

typedef void (*TrackingIdProviderUacidChangedCallback)(int64_t uacid, void* userData);

typedef struct TrackingIdProviderApi {
    /* The install id's text, owned by the library for the instance's life. */
    const char* (*get_install_id)(TrackingIdProviderState state);
    int32_t (*get_vesk_app_id)(TrackingIdProviderState state);
    int64_t (*get_uacid)(TrackingIdProviderState state);
    void (*set_uacid)(TrackingIdProviderState state, int64_t uacid);
    int32_t (*subscribe_uacid_changes)(TrackingIdProviderState state, TrackingIdProviderUacidChangedCallback callback,
                                       void* userData);
    void (*unsubscribe_uacid_changes)(TrackingIdProviderState state, int32_t subscriptionId);
} TrackingIdProviderApi;

typedef struct TrackingIdProviderModule {
    TrackingIdProviderState state;
    TrackingIdProviderApi api;
} TrackingIdProviderModule;

TrackingIdProviderModule* ruvo_tracking_id_provider_instantiate(void* logger, void* deviceInfo, int32_t veskAppId);
void ruvo_tracking_id_provider_free(TrackingIdProviderModule* instance);

void ruvo_tracking_id_provider_standin_fail_next_instantiate(void);
int32_t ruvo_tracking_id_provider_standin_free_count(void);
void ruvo_tracking_id_provider_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
void* ruvo_tracking_id_provider_standin_dependency(const TrackingIdProviderModule* instance, int32_t index);

#ifdef __cplusplus
}
#endif
#endif
