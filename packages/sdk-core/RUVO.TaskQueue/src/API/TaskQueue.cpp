#include "Vesk/RUVO/TaskQueue/API/TaskQueue.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::TaskQueue {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(TaskQueueDllImportName);
    native.Instantiate =
        native.library->Symbol<decltype(&::ruvo_task_queue_instantiate)>("ruvo_task_queue_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_task_queue_free)>("ruvo_task_queue_free");
    return native;
}

namespace API {

TaskQueue::TaskQueue(const Logger::API::Logger* const logger, const Time::API::Time* const time,
                     const Data::TaskQueueConfig& config,
                     std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> dispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(dispatcher ? std::move(dispatcher)
                                           : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    TaskQueueModule* instance = nullptr;
    {
        // The library copies what it keeps during the call; the strings go with the allocator.
        Marshaling::MultiLevelStructAllocator allocator;
        const Marshaling_C_API_TaskQueueConfig native = config.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
        instance = native_.Instantiate(ModuleApiBase::NativeInstanceOf(logger), ModuleApiBase::NativeInstanceOf(time), native);
        allocator.Dispose();
    }
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<TaskQueueModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("TaskQueue");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
    createTaskHandlerInstanceDelegate_ = nativeInstance_.api.create_task_handler_instance;
    closeTaskHandlerInstanceDelegate_ = nativeInstance_.api.close_task_handler_instance;
    processTasksDelegate_ = nativeInstance_.api.process_tasks;
    addTaskDelegate_ = nativeInstance_.api.add_task;
    cancelTaskDelegate_ = nativeInstance_.api.cancel_task;
}

std::intptr_t TaskQueue::CreateTaskHandlerInstance(const Data::TaskQueueHandlerType type) {
    ThrowIfDisposed("TaskQueue");
    return createTaskHandlerInstanceDelegate_(nativeInstance_.state, static_cast<TaskQueueHandlerType>(type));
}

void TaskQueue::CloseTaskHandlerInstance(const std::intptr_t handle) {
    ThrowIfDisposed("TaskQueue");
    closeTaskHandlerInstanceDelegate_(nativeInstance_.state, handle);
}

void TaskQueue::ProcessTasks() {
    ThrowIfDisposed("TaskQueue");
    processTasksDelegate_(nativeInstance_.state);
}

std::int64_t TaskQueue::AddTask(const std::intptr_t handle, const std::optional<std::string>& tag,
                                Data::TaskQueueTaskCallback task, Data::TaskQueueDeleterCallback deleter,
                                std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& handler,
                                std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> dispatcher) {
    ThrowIfDisposed("TaskQueue");
    const auto chosen = dispatcher ? std::move(dispatcher) : callbackThreadDispatcher_;
    handler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        handler, RuvoTaskQueueApiAddTaskTaskId,
        [task = std::move(task)](const std::vector<std::any>& arguments) {
            if (task) {
                task(std::any_cast<std::int64_t>(arguments.at(0)));
            }
        },
        chosen);
    NativeAllocationsManager::RegisterCallback(
        handler, RuvoTaskQueueApiAddTaskDeleterId,
        [deleter = std::move(deleter)](const std::vector<std::any>& arguments) {
            if (deleter) {
                deleter(std::any_cast<std::int64_t>(arguments.at(0)));
            }
        },
        chosen);
    return addTaskDelegate_(nativeInstance_.state, handle, tag ? tag->c_str() : nullptr, &RuvoTaskQueueApiAddTaskTask,
                            &RuvoTaskQueueApiAddTaskDeleter,
                            Marshaling::ToPointer(NativeAllocationsManager::GetAddress(handler)));
}

bool TaskQueue::CancelTask(const std::intptr_t handle, const std::int64_t taskId) {
    ThrowIfDisposed("TaskQueue");
    return cancelTaskDelegate_(nativeInstance_.state, handle, taskId) != 0;
}

void TaskQueue::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<TaskQueueModule*>(NativeInstancePtr()));
}

void TaskQueue::RuvoTaskQueueApiAddTaskTask(const std::int64_t taskId, void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry("TaskQueue.RuvoTaskQueueApiAddTaskTask", userData,
                                               RuvoTaskQueueApiAddTaskTaskId,
                                               [taskId] { return std::vector<std::any>{std::any(taskId)}; });
}

void TaskQueue::RuvoTaskQueueApiAddTaskDeleter(const std::int64_t taskId, void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry("TaskQueue.RuvoTaskQueueApiAddTaskDeleter", userData,
                                               RuvoTaskQueueApiAddTaskDeleterId,
                                               [taskId] { return std::vector<std::any>{std::any(taskId)}; });
}

}  // namespace API

}  // namespace Vesk::RUVO::TaskQueue
