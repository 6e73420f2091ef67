/*
 * Declares a C interface in which instantiate hands out one block holding a state and a function
 * table; callers pass that state to the table's entry and give the block back through the matching
 * free.
 */
#ifndef RUVO_VESK_DEVICE_ID_TRACKER_H
#define RUVO_VESK_DEVICE_ID_TRACKER_H
/* libruvo-vesk-device-id-tracker: the SDK's device id, a 64-bit number. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Copying this struct copies two pointers, not what they point to, so a copy passed by value still
   refers to the same data. */
typedef struct VeskDeviceIdTrackerState {
    void* impl;
    void* internalRuvoData;
} VeskDeviceIdTrackerState;

typedef struct VeskDeviceIdTrackerApi {
    int64_t (*get_id)(VeskDeviceIdTrackerState state);
} VeskDeviceIdTrackerApi;

typedef struct VeskDeviceIdTrackerModule {
    VeskDeviceIdTrackerState state;
    VeskDeviceIdTrackerApi api;
} VeskDeviceIdTrackerModule;

/* All four parameters are untyped pointers, so the compiler cannot catch two arguments passed in
   the wrong order. */
VeskDeviceIdTrackerModule* ruvo_vesk_device_id_tracker_instantiate_android(void* logger, void* trackingIdProvider,
                                                                           void* tracking,
                                                                           void* androidActivityProvider);
void ruvo_vesk_device_id_tracker_free(VeskDeviceIdTrackerModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_vesk_device_id_tracker_standin_fail_next_instantiate(void);
int32_t ruvo_vesk_device_id_tracker_standin_free_count(void);
void ruvo_vesk_device_id_tracker_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
void* ruvo_vesk_device_id_tracker_standin_dependency(const VeskDeviceIdTrackerModule* instance, int32_t index);
/* The id get_id answers from now on (the stand-in draws one at instantiate). */
void ruvo_vesk_device_id_tracker_standin_set_id(const VeskDeviceIdTrackerModule* instance, int64_t id);

#ifdef __cplusplus
}
#endif
#endif
