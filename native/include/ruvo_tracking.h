#ifndef RUVO_TRACKING_H
#define RUVO_TRACKING_H
/* libruvo-tracking: takes finished tracking-event texts, queues them and sends them, and
 * reports the events of one id to subscribers. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

static const int64_t RUVO_TRACKING_SUBSCRIPTION_ID_INVALID = -1;

typedef struct TrackingState {
    void* impl;
    void* internalRuvoData;
} TrackingState;

typedef void (*Marshaling_C_API_TrackingEventCallback)(int64_t eventId, const char* theEvent, void* userData);

typedef struct TrackingApi {
    void (*track_event)(TrackingState state, const char* data);
    void (*blocking_track_event)(TrackingState state, const char* data);
    int64_t (*subscribe_event)(TrackingState state, int64_t eventId, Marshaling_C_API_TrackingEventCallback callback,
                               void* userData);
    void (*cancel_subscription)(TrackingState state, int64_t subscriptionId);
} TrackingApi;

typedef struct TrackingModule {
    TrackingState state;
    TrackingApi api;
} TrackingModule;

TrackingModule* ruvo_tracking_instantiate(void* cuidProvider, void* logger, void* signInSourceProvider,
                                          void* trackingIdProvider, void* time, void* taskQueue, void* timer,
                                          void* http, void* veskHttpHeaders, void* jsonRpc, void* sessionKeyProvider,
                                          void* urlProvider, void* rootDirProvider, void* fileSystem);
void ruvo_tracking_free(TrackingModule* instance);

/* Stand-in test control; bindings never call these. The stand-in keeps every text it is
 * handed, byte for byte, and appends each as one JSON line ({"kind":"track"|"blocking",
 * "event":"<the text>"}) to "tracking_events.jsonl" in the non-synced SDK folder; the
 * session before is kept as "tracking_events.previous.jsonl". Each line also carries the
 * event as sent ("sent"), with the parameters its "fill" names filled in. */
void ruvo_tracking_standin_fail_next_instantiate(void);
int32_t ruvo_tracking_standin_free_count(void);
void ruvo_tracking_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
void* ruvo_tracking_standin_dependency(const TrackingModule* instance, int32_t index);
int32_t ruvo_tracking_standin_event_count(const TrackingModule* instance);
/* The index-th text as received and its size in bytes (null past the end). */
const char* ruvo_tracking_standin_event(const TrackingModule* instance, int32_t index, uint64_t* size);
/* The index-th event as sent, its fill values resolved, and its size (null past the end). */
const char* ruvo_tracking_standin_sent_event(const TrackingModule* instance, int32_t index, uint64_t* size);
/* 1 when the index-th text came through blocking_track_event. */
int32_t ruvo_tracking_standin_event_was_blocking(const TrackingModule* instance, int32_t index);
/* The JSON-lines file ("" without a root-directory module). */
const char* ruvo_tracking_standin_log_path(const TrackingModule* instance);
/* Calls the subscribers of eventId with the text, on the calling thread. */
void ruvo_tracking_standin_announce(const TrackingModule* instance, int64_t eventId, const char* theEvent);

#ifdef __cplusplus
}
#endif
#endif
