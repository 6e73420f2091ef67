/*
 * Defines the C interface for following an Android activity's lifecycle. Each of the nine events
 * has its own callback type and a subscribe/unsubscribe pair in the function table. Subscribing
 * gives a callback, a thread and a userData pointer and yields an id; that id later goes to the
 * unsubscribe entry of the same event. Held-back events are released by a separate flush, so a
 * caller subscribes first and flushes afterwards.
 */
#ifndef RUVO_ANDROID_LIFECYCLE_H
#define RUVO_ANDROID_LIFECYCLE_H
/* libruvo-android-lifecycle: the activity's lifecycle events, relayed to subscribers on the
 * thread each names; events the library holds back are delivered by flush_cached_events.
 * Subscription ids are 32-bit; -1 is no subscription. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The subscribe entries take these values as int32_t, because the size of a C enum is up to the
   compiler; the numbers are therefore part of the binary contract and must not change. */
typedef enum AndroidLifecycleThread {
    RUVO_ANDROID_LIFECYCLE_ON_ANDROID_THREAD = 0,
    RUVO_ANDROID_LIFECYCLE_ON_GAME_THREAD = 1
} AndroidLifecycleThread;

typedef struct AndroidLifecycleState {
    void* impl;
    void* internalRuvoData;
} AndroidLifecycleState;

/* The only callback with request and result codes. New intent and create carry just an intent, and
   the other six carry nothing but userData. */
typedef void (*Marshaling_C_API_AndroidLifecycleOnActivityResultCallback)(int32_t requestCode, int32_t resultCode, void* intent, void* userData);
typedef void (*Marshaling_C_API_AndroidLifecycleOnNewIntentCallback)(void* intent, void* userData);
typedef void (*Marshaling_C_API_AndroidLifecycleOnStartCallback)(void* userData);
typedef void (*Marshaling_C_API_AndroidLifecycleOnCreateCallback)(void* intent, void* userData);
typedef void (*Marshaling_C_API_AndroidLifecycleOnDestroyCallback)(void* userData);
typedef void (*Marshaling_C_API_AndroidLifecycleOnStopCallback)(void* userData);
typedef void (*Marshaling_C_API_AndroidLifecycleOnRestartCallback)(void* userData);
typedef void (*Marshaling_C_API_AndroidLifecycleOnResumeCallback)(void* userData);
typedef void (*Marshaling_C_API_AndroidLifecycleOnPauseCallback)(void* userData);

/* The order is fixed, since callers find entries by position. Event n subscribes at entry 2n and
   unsubscribes at 2n+1: pause, event 8, uses entries 16 and 17, and the flush follows at 18. */
typedef struct AndroidLifecycleApi {
    int32_t (*subscribe_on_activity_result)(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnActivityResultCallback callback, int32_t thread, void* userData);
    /* Returns nothing, so the caller does not learn whether the id was known. Ids are plain
       integers, and the compiler will not notice one passed to another event's unsubscribe. */
    void (*unsubscribe_on_activity_result)(AndroidLifecycleState state, int32_t id);
    int32_t (*subscribe_on_new_intent)(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnNewIntentCallback callback, int32_t thread, void* userData);
    void (*unsubscribe_on_new_intent)(AndroidLifecycleState state, int32_t id);
    /* Start comes before create here, although Android calls onCreate first; table order is not
       the order in which events happen. */
    int32_t (*subscribe_on_start)(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnStartCallback callback, int32_t thread, void* userData);
    void (*unsubscribe_on_start)(AndroidLifecycleState state, int32_t id);
    int32_t (*subscribe_on_create)(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnCreateCallback callback, int32_t thread, void* userData);
    void (*unsubscribe_on_create)(AndroidLifecycleState state, int32_t id);
    int32_t (*subscribe_on_destroy)(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnDestroyCallback callback, int32_t thread, void* userData);
    void (*unsubscribe_on_destroy)(AndroidLifecycleState state, int32_t id);
    int32_t (*subscribe_on_stop)(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnStopCallback callback, int32_t thread, void* userData);
    void (*unsubscribe_on_stop)(AndroidLifecycleState state, int32_t id);
    int32_t (*subscribe_on_restart)(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnRestartCallback callback, int32_t thread, void* userData);
    void (*unsubscribe_on_restart)(AndroidLifecycleState state, int32_t id);
    int32_t (*subscribe_on_resume)(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnResumeCallback callback, int32_t thread, void* userData);
    void (*unsubscribe_on_resume)(AndroidLifecycleState state, int32_t id);
    int32_t (*subscribe_on_pause)(AndroidLifecycleState state, Marshaling_C_API_AndroidLifecycleOnPauseCallback callback, int32_t thread, void* userData);
    void (*unsubscribe_on_pause)(AndroidLifecycleState state, int32_t id);
    /* Takes neither an event nor an id, so one call covers the whole module. Make it after every
       needed subscription is in place, so that held events have a receiver. */
    void (*flush_cached_events)(AndroidLifecycleState state);
} AndroidLifecycleApi;

typedef struct AndroidLifecycleModule {
    AndroidLifecycleState state;
    /* With 8-byte pointers the state fills the first 16 bytes, so the table starts at byte 16 and
       its flush entry sits at 16 + 18 * 8 = 160. */
    AndroidLifecycleApi api;
} AndroidLifecycleModule;

AndroidLifecycleModule* ruvo_android_lifecycle_instantiate(void* logger, void* taskQueue);
void ruvo_android_lifecycle_free(AndroidLifecycleModule* instance);

/* Stand-in test control; bindings never call these. The event numbers follow the table
 * order (0 activity result ... 8 pause). An event raised while nobody subscribes to it is
 * cached until flush_cached_events. */
void ruvo_android_lifecycle_standin_fail_next_instantiate(void);
int32_t ruvo_android_lifecycle_standin_free_count(void);
void ruvo_android_lifecycle_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* One signature serves all nine events, so arguments that an event's callback has no parameter for
   cannot reach the subscriber: event 7, resume, has room for neither the codes nor the intent. */
void ruvo_android_lifecycle_standin_raise(const AndroidLifecycleModule* instance, int32_t event, int32_t requestCode,
                                          int32_t resultCode, void* intent);
int32_t ruvo_android_lifecycle_standin_last_thread(const AndroidLifecycleModule* instance);
int32_t ruvo_android_lifecycle_standin_flush_count(const AndroidLifecycleModule* instance);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_android_lifecycle_standin_dependency(const AndroidLifecycleModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
