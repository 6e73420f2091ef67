/*
 * Carries task queue calls to the native library and the library's task and deleter calls back to
 * C++ callbacks. The constructor lays the configuration out in a temporary buffer for the
 * instantiate call; the other methods take the native block and call through its table. AddTask
 * registers two callbacks on one new handler, and the static entries reach them again through the
 * user data and their ids.
 */
#include "Vesk/RUVO/TaskQueue/API/TaskQueue.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "ruvo_task_queue.h"

namespace Vesk::RUVO::TaskQueue::API {

using ModuleApiBase::NativeInstanceOf;

TaskQueue::TaskQueue(const Logger::API::Logger* const logger, const Time::API::Time* const time,
                     const Data::TaskQueueConfig& config, DispatcherPtr dispatcher)
    : NativeModule(std::move(dispatcher)) {
    // The library copies what it keeps during the call; the strings go with the allocator.
    ModuleApiBase::Marshaling::MultiLevelStructAllocator allocator;
    // The struct is a value, but its two text pointers lead into the allocator's memory, so
    // Dispose has to wait until instantiate has returned.
    const Marshaling_C_API_TaskQueueConfig native =
        config.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    Instantiate<decltype(&::ruvo_task_queue_instantiate)>(NativeInstanceOf(logger), NativeInstanceOf(time),
                                                          native);
    allocator.Dispose();
}

std::intptr_t TaskQueue::CreateTaskHandlerInstance(const Data::TaskQueueHandlerType type) {
    const auto native = Native();
    // The cast keeps the number, so both enums must agree: 0 for the game handler, 1 for the
    // background one.
    return native.api.create_task_handler_instance(native.state, static_cast<::TaskQueueHandlerType>(type));
}

void TaskQueue::CloseTaskHandlerInstance(const std::intptr_t handle) {
    const auto native = Native();
    native.api.close_task_handler_instance(native.state, handle);
}

void TaskQueue::ProcessTasks() {
    const auto native = Native();
    native.api.process_tasks(native.state);
}

std::int64_t TaskQueue::AddTask(const std::intptr_t handle, const std::optional<std::string>& tag,
                                Data::TaskQueueTaskCallback task, Data::TaskQueueDeleterCallback deleter,
                                HandlerPtr& handler, DispatcherPtr dispatcher) {
    // Taken first, so a call after Dispose throws before the caller's handler is replaced.
    const auto native = Native();
    handler = ModuleApiBase::Callbacks::NativeAllocationsManager::CreateHandler();
    // Both callbacks are registered before add_task, since a background task may start on a native
    // thread before that call returns. The dispatcher is copied here and moved in the next call,
    // so the two share it.
    RegisterCallback(handler, RuvoTaskQueueApiAddTaskTaskId, ModuleApiBase::Callbacks::BoxedOptional(std::move(task)), dispatcher);
    RegisterCallback(handler, RuvoTaskQueueApiAddTaskDeleterId, ModuleApiBase::Callbacks::BoxedOptional(std::move(deleter)),
                     std::move(dispatcher));
    return native.api.add_task(native.state, handle, tag ? tag->c_str() : nullptr,
                               &RuvoTaskQueueApiAddTaskTask, &RuvoTaskQueueApiAddTaskDeleter,
                               UserData(handler));
}

bool TaskQueue::CancelTask(const std::intptr_t handle, const std::int64_t taskId) {
    const auto native = Native();
    return native.api.cancel_task(native.state, handle, taskId) != 0;
}

void TaskQueue::RuvoTaskQueueApiAddTaskTask(const std::int64_t taskId, void* const userData) noexcept {
    // Task and deleter receive the same user data, so the id alone decides which callback runs.
    Deliver("TaskQueue.RuvoTaskQueueApiAddTaskTask", userData, RuvoTaskQueueApiAddTaskTaskId,
            [taskId] { return taskId; });
}

void TaskQueue::RuvoTaskQueueApiAddTaskDeleter(const std::int64_t taskId, void* const userData) noexcept {
    Deliver("TaskQueue.RuvoTaskQueueApiAddTaskDeleter", userData, RuvoTaskQueueApiAddTaskDeleterId,
            [taskId] { return taskId; });
}

}  // namespace Vesk::RUVO::TaskQueue::API
