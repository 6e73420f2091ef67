#ifndef RUVO_MONITOR_H
#define RUVO_MONITOR_H
/* libruvo-monitor: the SDK's remote debug monitor. The managed side calls no table entry
 * it does not name; it hands the instance pointer to other libraries, so the unbound
 * entries are opaque here. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum MonitorBuildVariation {
    RUVO_MONITOR_BUILD_VARIATION_DEV = 0,
    RUVO_MONITOR_BUILD_VARIATION_QA = 1,
    RUVO_MONITOR_BUILD_VARIATION_LIVE = 2
} MonitorBuildVariation;

static const int32_t RUVO_MONITOR_INVALID_ID = -1;
static const int64_t RUVO_MONITOR_LISTENER_ID_INVALID = -1;

typedef struct MonitorState {
    void* impl;
    void* internalRuvoData;
} MonitorState;

typedef struct MonitorApi {
    void (*subscribe_connection_change_listener)(void);
    void (*unsubscribe_connection_change_listener)(void);
    void (*connect)(void);
    void (*disconnect)(void);
    void (*get_server_url)(void);
    void (*get_device_viewer_url)(void);
    void (*get_connection_state)(void);
    void (*register_snapshot)(void);
    void (*unregister_snapshot)(void);
    void (*add_status_text)(void);
    void (*add_tab)(void);
    void (*add_line)(void);
    void (*add_empty_line)(void);
    void (*add_key_value)(void);
    void (*add_table)(void);
    void (*snapshot_add_row)(void);
    void (*register_text_stream)(void);
    void (*unregister_text_stream)(void);
    void (*push_text)(void);
    void (*is_text_stream_enabled)(void);
    void (*register_measure_stream)(void);
    void (*unregister_measure_stream)(void);
    void (*push_measure)(void);
    void (*is_measure_stream_enabled)(void);
    void (*register_action)(void);
    void (*unregister_action)(void);
    void (*set_command_callback)(void);
    void (*push_command_response)(void);
    void (*set_deeplink_callback)(void);
    void (*push_deeplink_response)(void);
    void (*internal_get_internal_api)(void);
} MonitorApi;

typedef struct MonitorModule {
    MonitorState state;
    MonitorApi api;
} MonitorModule;

MonitorModule* ruvo_monitor_instantiate(void* logger, void* timer, void* cuidProvider, void* trackingIdProvider,
                                        void* deviceInfo, void* httpModule, void* taskQueueModule, int32_t veskAppId,
                                        int32_t buildVariation);
void ruvo_monitor_free(MonitorModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_monitor_standin_fail_next_instantiate(void);
int32_t ruvo_monitor_standin_free_count(void);
void ruvo_monitor_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The index-th pointer argument the module was created with (in instantiate's order). */
void* ruvo_monitor_standin_dependency(const MonitorModule* instance, int32_t index);
/* The two values the module was created with. */
int32_t ruvo_monitor_standin_vesk_app_id(const MonitorModule* instance);
int32_t ruvo_monitor_standin_build_variation(const MonitorModule* instance);

#ifdef __cplusplus
}
#endif
#endif
