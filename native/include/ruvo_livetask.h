#ifndef RUVO_LIVETASK_H
#define RUVO_LIVETASK_H
/* libruvo-livetask: live-task messages, each named task with its text arguments handed to
 * the handler registered for the name. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

static const int64_t RUVO_LIVE_TASK_HANDLER_ID_INVALID = -1;

/* 8 bytes; a task's arguments lie end to end. */
typedef struct Marshaling_C_API_LivetaskCallbackArgument {
    const char* argument;
} Marshaling_C_API_LivetaskCallbackArgument;

typedef void (*Marshaling_C_API_LivetaskCallback)(const Marshaling_C_API_LivetaskCallbackArgument* arguments,
                                                  uint64_t argumentCount, void* userData);

typedef struct LivetaskState {
    void* impl;
    void* internalRuvoData;
} LivetaskState;

typedef struct LivetaskApi {
    void (*set_enabled)(LivetaskState state, uint8_t enabled);
    uint8_t (*is_enabled)(LivetaskState state);
    void (*fetch_livetask_messages)(LivetaskState state);
    int64_t (*register_handler_livetask)(LivetaskState state, const char* taskName, Marshaling_C_API_LivetaskCallback handler,
                                         void* userData);
    uint8_t (*unregister_handler)(LivetaskState state, int64_t handlerId);
} LivetaskApi;

typedef struct LivetaskModule {
    LivetaskState state;
    LivetaskApi api;
} LivetaskModule;

LivetaskModule* ruvo_livetask_instantiate(void* logger, void* session, void* urlProvider, void* http, void* timer,
                                          void* headers, void* jsonRpc, void* tracking, void* taskQueue);
void ruvo_livetask_free(LivetaskModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_livetask_standin_fail_next_instantiate(void);
int32_t ruvo_livetask_standin_free_count(void);
void ruvo_livetask_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
void* ruvo_livetask_standin_dependency(const LivetaskModule* instance, int32_t index);
/* A task message arrived and is queued; fetch_livetask_messages hands every queued task
   to the handlers of its name (while enabled), on the calling thread. */
void ruvo_livetask_standin_queue(const LivetaskModule* instance, const char* taskName, const char* const* arguments,
                                 uint64_t argumentCount);
/* Fetches so far. */
int32_t ruvo_livetask_standin_fetches(const LivetaskModule* instance);

#ifdef __cplusplus
}
#endif
#endif
