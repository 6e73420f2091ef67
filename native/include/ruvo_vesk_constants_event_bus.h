#ifndef RUVO_VESK_CONSTANTS_EVENT_BUS_H
#define RUVO_VESK_CONSTANTS_EVENT_BUS_H
/* libruvo-vesk-constants-event-bus: the SDK's event bus for constants. The managed side calls no table entry
 * it does not name; it hands the instance pointer to other libraries, so the unbound
 * entries are opaque here. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

static const int64_t RUVO_VESK_CONSTANTS_EVENT_BUS_CALLBACK_ID_INVALID = -1;

typedef struct VeskConstantsEventBusState {
    void* impl;
    void* internalRuvoData;
} VeskConstantsEventBusState;

typedef struct VeskConstantsEventBusApi {
    void (*post_event)(void);
    void (*subscribe_event)(void);
    void (*cancel_subscription)(void);
} VeskConstantsEventBusApi;

typedef struct VeskConstantsEventBusModule {
    VeskConstantsEventBusState state;
    VeskConstantsEventBusApi api;
} VeskConstantsEventBusModule;

VeskConstantsEventBusModule* ruvo_vesk_constants_event_bus_instantiate(void* logger, void* taskQueue);
void ruvo_vesk_constants_event_bus_free(VeskConstantsEventBusModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_vesk_constants_event_bus_standin_fail_next_instantiate(void);
int32_t ruvo_vesk_constants_event_bus_standin_free_count(void);
void ruvo_vesk_constants_event_bus_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The index-th pointer argument the module was created with (in instantiate's order). */
void* ruvo_vesk_constants_event_bus_standin_dependency(const VeskConstantsEventBusModule* instance, int32_t index);

#ifdef __cplusplus
}
#endif
#endif
