#ifndef RUVO_TASK_QUEUE_H
#define RUVO_TASK_QUEUE_H
/* libruvo-task-queue: the SDK's native scheduler with a game and a background handler. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t TaskQueueHandlerType;
enum { RUVO_TASK_QUEUE_GAME_HANDLER = 0, RUVO_TASK_QUEUE_BACKGROUND_HANDLER = 1 };

/* 48 bytes: offsets 0, 8, 16, 24, 32, 40; padding is written as 0. */
typedef struct Marshaling_C_API_TaskQueueConfig {
    const char* performanceDataFilename;
    uint8_t performanceDataAppendToExisting;
    const char* performanceDataSectionLabel;
    uint32_t processTasksTimeLimitMys;
    int64_t notificationTimeoutSeconds;
    uint8_t singleThreadedTaskQueue;
} Marshaling_C_API_TaskQueueConfig;

typedef void (*Marshaling_C_API_TaskQueueTaskCallback)(int64_t taskId, void* userData);
typedef void (*Marshaling_C_API_TaskQueueDeleterCallback)(int64_t taskId, void* userData);

typedef struct TaskQueueState {
    void* impl;
    void* internalRuvoData;
} TaskQueueState;

typedef struct TaskQueueApi {
    intptr_t (*create_task_handler_instance)(TaskQueueState state, TaskQueueHandlerType type);
    void (*close_task_handler_instance)(TaskQueueState state, intptr_t handle);
    void (*process_tasks)(TaskQueueState state);
    int64_t (*add_task)(TaskQueueState state, intptr_t handle, const char* tag,
                        Marshaling_C_API_TaskQueueTaskCallback task, Marshaling_C_API_TaskQueueDeleterCallback deleter,
                        void* userData);
    uint8_t (*cancel_task)(TaskQueueState state, intptr_t handle, int64_t taskId);
} TaskQueueApi;

typedef struct TaskQueueModule {
    TaskQueueState state;
    TaskQueueApi api;
} TaskQueueModule;

TaskQueueModule* ruvo_task_queue_instantiate(void* logger, void* time, Marshaling_C_API_TaskQueueConfig config);
void ruvo_task_queue_free(TaskQueueModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_task_queue_standin_fail_next_instantiate(void);
int32_t ruvo_task_queue_standin_free_count(void);
void ruvo_task_queue_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* What instantiate received: the dependencies and the configuration, its strings copied
   into the buffers (NUL-terminated, cut to size; *isNull set when the pointer was null). */
void ruvo_task_queue_standin_dependencies(const TaskQueueModule* instance, void** logger, void** time);
void ruvo_task_queue_standin_config(const TaskQueueModule* instance, Marshaling_C_API_TaskQueueConfig* numbers,
                                    char* filename, int32_t* filenameIsNull, char* label, int32_t* labelIsNull,
                                    int32_t bufferSize);
/* Blocks until every background task added so far has run (no sleeping in tests). */
void ruvo_task_queue_standin_drain_background(const TaskQueueModule* instance);
/* Game tasks waiting for process_tasks, and process_tasks calls so far. */
int32_t ruvo_task_queue_standin_pending_game_tasks(const TaskQueueModule* instance);
int32_t ruvo_task_queue_standin_process_calls(const TaskQueueModule* instance);

#ifdef __cplusplus
}
#endif
#endif
