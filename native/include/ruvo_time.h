#ifndef RUVO_TIME_H
#define RUVO_TIME_H
/* libruvo-time: the SDK's native clock. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TimeState {
    void* impl;
    void* internalRuvoData;
} TimeState;

typedef struct TimeApi {
    int64_t (*seconds_since_1970)(TimeState state);
    int64_t (*milliseconds_since_1970)(TimeState state);
    int64_t (*milliseconds_since_module_start)(TimeState state);
} TimeApi;

typedef struct TimeModule {
    TimeState state;
    TimeApi api;
} TimeModule;

TimeModule* ruvo_time_instantiate(void* logger);
void ruvo_time_free(TimeModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_time_standin_fail_next_instantiate(void);
int32_t ruvo_time_standin_free_count(void);
void ruvo_time_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The logger instance the module was created with. */
void* ruvo_time_standin_logger(const TimeModule* instance);

#ifdef __cplusplus
}
#endif
#endif
