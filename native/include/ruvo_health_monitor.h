#ifndef RUVO_HEALTH_MONITOR_H
#define RUVO_HEALTH_MONITOR_H
/* libruvo-health-monitor: watches the other SDK modules at a fixed interval. The managed side calls no table entry
 * it does not name; it hands the instance pointer to other libraries, so the unbound
 * entries are opaque here. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

static const int64_t RUVO_HEALTH_MONITOR_DEFAULT_INTERVAL = 300000;

/* 16 bytes: the interval in milliseconds and a one-byte flag, padded to 16. */
typedef struct Marshaling_C_API_HealthMonitorConfig {
    int64_t interval;
    uint8_t performanceMonitorEnabled;
} Marshaling_C_API_HealthMonitorConfig;

typedef struct HealthMonitorState {
    void* impl;
    void* internalRuvoData;
} HealthMonitorState;

typedef struct HealthMonitorApi {
    void (*add_monitor)(void);
    void (*remove_monitor)(void);
    void (*enable_monitor)(void);
    void (*is_monitor_enabled)(void);
    void (*set_interval)(void);
} HealthMonitorApi;

typedef struct HealthMonitorModule {
    HealthMonitorState state;
    HealthMonitorApi api;
} HealthMonitorModule;

HealthMonitorModule* ruvo_health_monitor_instantiate(
    void* logger, void* time, void* http, void* timer, void* taskQueue, void* deviceInfo, void* cuidProvider,
    void* trackingProvider, void* jsonRpc, void* tracking, void* downloader, void* urlProvider, void* fileSystem,
    void* itemDeliverer, void* inventory, Marshaling_C_API_HealthMonitorConfig config);
void ruvo_health_monitor_free(HealthMonitorModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_health_monitor_standin_fail_next_instantiate(void);
int32_t ruvo_health_monitor_standin_free_count(void);
void ruvo_health_monitor_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The index-th pointer argument the module was created with (in instantiate's order). */
void* ruvo_health_monitor_standin_dependency(const HealthMonitorModule* instance, int32_t index);
/* The 16 bytes of the configuration the module was created with. */
void ruvo_health_monitor_standin_config_bytes(const HealthMonitorModule* instance, uint8_t out[16]);

#ifdef __cplusplus
}
#endif
#endif
