#ifndef RUVO_NAMED_EVENTS_H
#define RUVO_NAMED_EVENTS_H
/* libruvo-named-events: the SDK's named-event dispatcher. The managed side calls no table entry
 * it does not name; it hands the instance pointer to other libraries, so the unbound
 * entries are opaque here. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

static const int64_t RUVO_NAMED_EVENTS_LISTENER_ID_INVALID = -1;
static const int64_t RUVO_NAMED_EVENTS_HANDLER_ID_INVALID = -1;

typedef struct NamedEventsState {
    void* impl;
    void* internalRuvoData;
} NamedEventsState;

typedef struct NamedEventsApi {
    void (*subscribe)(void);
    void (*unsubscribe)(void);
    void (*register_handler)(void);
    void (*unregister_handler)(void);
    void (*execute)(void);
    void (*get_execution_status)(void);
    void (*get_execution_result)(void);
    void (*close_execute_handle)(void);
    void (*reply_event)(void);
    void (*start_async_event_progress)(void);
    void (*complete_async_event)(void);
} NamedEventsApi;

typedef struct NamedEventsModule {
    NamedEventsState state;
    NamedEventsApi api;
} NamedEventsModule;

NamedEventsModule* ruvo_named_events_instantiate(void* logger, void* taskQueue);
void ruvo_named_events_free(NamedEventsModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_named_events_standin_fail_next_instantiate(void);
int32_t ruvo_named_events_standin_free_count(void);
void ruvo_named_events_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The index-th pointer argument the module was created with (in instantiate's order). */
void* ruvo_named_events_standin_dependency(const NamedEventsModule* instance, int32_t index);

#ifdef __cplusplus
}
#endif
#endif
