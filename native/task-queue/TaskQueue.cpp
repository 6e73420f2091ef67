// libruvo-task-queue stand-in.
//
// A task added to a game handler waits on the instance's game queue and runs, then its
// deleter, inside the next process_tasks; a task added to a background handler runs, then
// its deleter, on the instance's worker thread. A cancelled or abandoned task (cancel,
// closed handler, freed instance) gets its deleter only, so its user data is released.
//
// Once free has begun the instance refuses new tasks (RUVO_REQUEST_ID_INVALID) and starts
// none. A free called from inside process_tasks (a game task freeing its own queue) takes
// effect when that process_tasks returns, so the batch never walks a freed instance; one
// called from inside a background task takes effect when that task (and its deleter) has
// returned, on the worker thread, which cannot join itself.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Delivery.hpp"
#include "StandinCore/IdTable.hpp"
#include "ruvo_task_queue.h"

namespace {

struct Task {
    int64_t id = 0;
    intptr_t handle = 0;
    std::string tag;
    Marshaling_C_API_TaskQueueTaskCallback run = nullptr;
    Marshaling_C_API_TaskQueueDeleterCallback deleter = nullptr;
    void* userData = nullptr;
};

struct TaskQueueImpl {
    void* logger = nullptr;
    void* time = nullptr;
    Marshaling_C_API_TaskQueueConfig numbers{};
    std::optional<std::string> filename;
    std::optional<std::string> label;

    std::mutex mutex;
    std::map<intptr_t, TaskQueueHandlerType> handlers;  // handle -> type
    intptr_t nextHandle = 1;
    int64_t nextTaskId = 1;
    std::map<int64_t, Task> pending;  // added, not yet started
    int32_t processCalls = 0;
    TaskQueueModule* block = nullptr;
    bool freeing = false;                // free has begun: nothing new is taken or started
    std::thread::id processingOn;        // the thread inside process_tasks, if any
    bool freeAfterProcessing = false;    // free was called from inside process_tasks
    bool freeAfterTask = false;          // free was called from inside a background task

    StandinCore::GameQueue game;
    // Declared last: destroyed (joined) first, while everything it touches still exists.
    std::unique_ptr<StandinCore::Worker> worker = std::make_unique<StandinCore::Worker>();

    // Takes the task out of `pending` if it has not started or been cancelled, and the
    // instance is not being freed (the free drops what is pending).
    std::optional<Task> Claim(const int64_t id) {
        const std::lock_guard lock(mutex);
        const auto found = pending.find(id);
        if (freeing || found == pending.end()) {
            return std::nullopt;
        }
        Task task = std::move(found->second);
        pending.erase(found);
        return task;
    }
};

void Teardown(TaskQueueImpl& self);

void RunClaimed(TaskQueueImpl& self, const int64_t id) {
    const std::optional<Task> task = self.Claim(id);
    if (!task) {
        return;
    }
    task->run(task->id, task->userData);
    if (task->deleter != nullptr) {
        task->deleter(task->id, task->userData);
    }
    bool freeNow = false;
    {
        const std::lock_guard lock(self.mutex);
        freeNow = std::exchange(self.freeAfterTask, false);
    }
    if (freeNow) {
        Teardown(self);
    }
}

void DropTask(const Task& task) {
    if (task.deleter != nullptr) {
        task.deleter(task.id, task.userData);
    }
}

intptr_t CreateTaskHandlerInstance(TaskQueueState state, TaskQueueHandlerType type) {
    if (type != RUVO_TASK_QUEUE_GAME_HANDLER && type != RUVO_TASK_QUEUE_BACKGROUND_HANDLER) {
        return 0;
    }
    auto& self = StandinCore::SelfOf<TaskQueueImpl>(state);
    const std::lock_guard lock(self.mutex);
    const intptr_t handle = self.nextHandle++;
    self.handlers.emplace(handle, type);
    return handle;
}

void CloseTaskHandlerInstance(TaskQueueState state, intptr_t handle) {
    auto& self = StandinCore::SelfOf<TaskQueueImpl>(state);
    std::vector<Task> dropped;
    {
        const std::lock_guard lock(self.mutex);
        if (self.handlers.erase(handle) == 0) {
            return;
        }
        for (auto it = self.pending.begin(); it != self.pending.end();) {
            if (it->second.handle == handle) {
                dropped.push_back(std::move(it->second));
                it = self.pending.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const Task& task : dropped) {
        DropTask(task);
    }
}

void ProcessTasks(TaskQueueState state) {
    auto& self = StandinCore::SelfOf<TaskQueueImpl>(state);
    {
        const std::lock_guard lock(self.mutex);
        ++self.processCalls;
        if (self.freeing) {
            return;
        }
        self.processingOn = std::this_thread::get_id();
    }
    self.game.RunAll();
    bool freeNow = false;
    {
        const std::lock_guard lock(self.mutex);
        self.processingOn = {};
        freeNow = self.freeAfterProcessing;
    }
    if (freeNow) {
        Teardown(self);
    }
}

int64_t AddTask(TaskQueueState state, intptr_t handle, const char* tag, Marshaling_C_API_TaskQueueTaskCallback task,
                Marshaling_C_API_TaskQueueDeleterCallback deleter, void* userData) {
    auto& self = StandinCore::SelfOf<TaskQueueImpl>(state);
    if (task == nullptr) {
        return RUVO_REQUEST_ID_INVALID;
    }
    int64_t id = 0;
    TaskQueueHandlerType type = RUVO_TASK_QUEUE_GAME_HANDLER;
    {
        const std::lock_guard lock(self.mutex);
        const auto found = self.handlers.find(handle);
        if (self.freeing || found == self.handlers.end()) {
            return RUVO_REQUEST_ID_INVALID;
        }
        type = found->second;
        id = self.nextTaskId++;
        self.pending.emplace(id, Task{id, handle, tag != nullptr ? tag : "", task, deleter, userData});
        // Posted under the lock: the free stops the worker only after it has set `freeing`.
        TaskQueueImpl* const owner = &self;
        const auto mode = type == RUVO_TASK_QUEUE_GAME_HANDLER ? StandinCore::DeliveryMode::Game
                                                               : StandinCore::DeliveryMode::Worker;
        StandinCore::Deliver(mode, [owner, id] { RunClaimed(*owner, id); }, *self.worker, self.game);
    }
    return id;
}

uint8_t CancelTask(TaskQueueState state, intptr_t, int64_t taskId) {
    auto& self = StandinCore::SelfOf<TaskQueueImpl>(state);
    const std::optional<Task> task = self.Claim(taskId);
    if (!task) {
        return 0;
    }
    DropTask(*task);
    return 1;
}

// The free itself, with `freeing` set: new work is refused from here on.
void Teardown(TaskQueueImpl& self) {
    // Background work finishes and the worker is joined before anything goes away; a
    // task running meanwhile may still add (refused) or cancel. From the worker itself (a
    // background task freed the queue) the worker stops instead, dropping what is queued:
    // those tasks are pending and get their deleters below.
    StandinCore::Worker::Retire(std::move(self.worker));
    std::map<int64_t, Task> abandoned;
    {
        const std::lock_guard lock(self.mutex);
        abandoned.swap(self.pending);
    }
    for (const auto& [id, task] : abandoned) {
        DropTask(task);
    }
    StandinCore::FreeBlock<TaskQueueImpl>(self.block);
    auto& control = StandinCore::LibraryControl();
    control.CountFree();
    control.Report("ruvo_task_queue_free");
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(task_queue)

RUVO_STANDIN_EXPORT TaskQueueModule* ruvo_task_queue_instantiate(void* const logger, void* const time,
                                                                 const Marshaling_C_API_TaskQueueConfig config) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_task_queue_instantiate failed");
        return nullptr;
    }
    auto* impl = new TaskQueueImpl();
    impl->logger = logger;
    impl->time = time;
    impl->numbers = config;
    // The caller frees the configuration's strings when this call returns: copy them.
    if (config.performanceDataFilename != nullptr) {
        impl->filename = config.performanceDataFilename;
    }
    if (config.performanceDataSectionLabel != nullptr) {
        impl->label = config.performanceDataSectionLabel;
    }
    impl->numbers.performanceDataFilename = nullptr;
    impl->numbers.performanceDataSectionLabel = nullptr;
    TaskQueueModule* block = StandinCore::MakeBlock<TaskQueueModule>(
        impl, TaskQueueApi{&CreateTaskHandlerInstance, &CloseTaskHandlerInstance, &ProcessTasks, &AddTask,
                           &CancelTask});
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    impl->block = block;
    control.Report("ruvo_task_queue_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_task_queue_free(TaskQueueModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& self = StandinCore::SelfOf<TaskQueueImpl>(instance->state);
    {
        const std::lock_guard lock(self.mutex);
        if (self.freeing) {
            return;
        }
        self.freeing = true;
        if (self.processingOn == std::this_thread::get_id()) {
            self.freeAfterProcessing = true;  // process_tasks frees once its batch is done
            return;
        }
        if (self.worker && self.worker->IsCurrentThread()) {
            self.freeAfterTask = true;  // the running background task frees once it returns
            return;
        }
    }
    Teardown(self);
}

RUVO_STANDIN_EXPORT void ruvo_task_queue_standin_dependencies(const TaskQueueModule* const instance,
                                                              void** const logger, void** const time) {
    const auto& self = StandinCore::SelfOf<TaskQueueImpl>(instance->state);
    *logger = self.logger;
    *time = self.time;
}

RUVO_STANDIN_EXPORT void ruvo_task_queue_standin_config(const TaskQueueModule* const instance,
                                                        Marshaling_C_API_TaskQueueConfig* const numbers,
                                                        char* const filename, int32_t* const filenameIsNull,
                                                        char* const label, int32_t* const labelIsNull,
                                                        const int32_t bufferSize) {
    const auto& self = StandinCore::SelfOf<TaskQueueImpl>(instance->state);
    *numbers = self.numbers;
    const auto copy = [bufferSize](const std::optional<std::string>& text, char* out, int32_t* isNull) {
        *isNull = text.has_value() ? 0 : 1;
        if (out != nullptr && bufferSize > 0) {
            const std::string value = text.value_or("");
            const std::size_t n = std::min(value.size(), static_cast<std::size_t>(bufferSize - 1));
            value.copy(out, n);
            out[n] = '\0';
        }
    };
    copy(self.filename, filename, filenameIsNull);
    copy(self.label, label, labelIsNull);
}

RUVO_STANDIN_EXPORT void ruvo_task_queue_standin_drain_background(const TaskQueueModule* const instance) {
    auto& self = StandinCore::SelfOf<TaskQueueImpl>(instance->state);
    if (self.worker) {
        self.worker->Drain();
    }
}

RUVO_STANDIN_EXPORT int32_t ruvo_task_queue_standin_pending_game_tasks(const TaskQueueModule* const instance) {
    return static_cast<int32_t>(StandinCore::SelfOf<TaskQueueImpl>(instance->state).game.Pending());
}

RUVO_STANDIN_EXPORT int32_t ruvo_task_queue_standin_process_calls(const TaskQueueModule* const instance) {
    auto& self = StandinCore::SelfOf<TaskQueueImpl>(instance->state);
    const std::lock_guard lock(self.mutex);
    return self.processCalls;
}
