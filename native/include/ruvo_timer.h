#ifndef RUVO_TIMER_H
#define RUVO_TIMER_H
/* libruvo-timer: the SDK's native timer, scheduling on the task queue. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

static const int64_t RUVO_TIMER_ID_INVALID = -1;
static const int32_t RUVO_TIMER_REPEAT_FOREVER = -1;

typedef struct TimerState {
    void* impl;
    void* internalRuvoData;
} TimerState;

typedef void (*TimerTaskCallback)(int64_t timerId, void* userData);

typedef struct TimerApi {
    /* Returns the timer id, RUVO_TIMER_ID_INVALID on failure. */
    int64_t (*schedule_task)(TimerState state, int64_t delayMilliseconds, int32_t repeat, TimerTaskCallback callback,
                             void* userData);
    uint8_t (*cancel_task)(TimerState state, int64_t timerId);
} TimerApi;

typedef struct TimerModule {
    TimerState state;
    TimerApi api;
} TimerModule;

TimerModule* ruvo_timer_instantiate(void* time, void* logger, void* taskQueue);
void ruvo_timer_free(TimerModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_timer_standin_fail_next_instantiate(void);
int32_t ruvo_timer_standin_free_count(void);
void ruvo_timer_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The dependencies the module was created with, in instantiate order. */
void ruvo_timer_standin_dependencies(const TimerModule* instance, void** time, void** logger, void** taskQueue);

#ifdef __cplusplus
}
#endif
#endif
