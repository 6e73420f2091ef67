#pragma once
// The task queue module: the native scheduler that most other modules run their work on.
// Construction loads libruvo-task-queue, lays the configuration out for the call and frees
// its strings as soon as instantiate returns; calls after Dispose throw ObjectDisposedException.
#include <memory>

#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/TaskQueue/API/ITaskQueue.hpp"
#include "Vesk/RUVO/TaskQueue/Data/TaskQueueConfig.hpp"
#include "Vesk/RUVO/TaskQueue/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/Time/API/Time.hpp"

namespace Vesk::RUVO::TaskQueue::API {

using TaskQueueCreateTaskHandlerInstanceDelegate = decltype(TaskQueueApi::create_task_handler_instance);
using TaskQueueCloseTaskHandlerInstanceDelegate = decltype(TaskQueueApi::close_task_handler_instance);
using TaskQueueProcessTasksDelegate = decltype(TaskQueueApi::process_tasks);
using TaskQueueAddTaskDelegate = decltype(TaskQueueApi::add_task);
using TaskQueueCancelTaskDelegate = decltype(TaskQueueApi::cancel_task);

class TaskQueue : public ModuleApiBase::RuvoModule, public ITaskQueue {
public:
    static constexpr std::int32_t RuvoTaskQueueApiAddTaskTaskId = 0;
    static constexpr std::int32_t RuvoTaskQueueApiAddTaskDeleterId = 1;

    // Missing modules are passed as 0; no dispatcher means a direct one (callbacks run
    // on the thread the library calls in on). No instance throws
    // "Unable to instantiate TaskQueue Module.".
    TaskQueue(const Logger::API::Logger* logger, const Time::API::Time* time, const Data::TaskQueueConfig& config,
              std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> dispatcher = nullptr);
    ~TaskQueue() override = default;

    std::intptr_t CreateTaskHandlerInstance(Data::TaskQueueHandlerType type) override;
    void CloseTaskHandlerInstance(std::intptr_t handle) override;
    void ProcessTasks() override;
    std::int64_t AddTask(std::intptr_t handle, const std::optional<std::string>& tag, Data::TaskQueueTaskCallback task,
                         Data::TaskQueueDeleterCallback deleter,
                         std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& handler,
                         std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> dispatcher = nullptr) override;
    bool CancelTask(std::intptr_t handle, std::int64_t taskId) override;

protected:
    void ReleaseUnmanagedResources() override;

private:
    // The static entries handed to native code; they never throw into it.
    static void RuvoTaskQueueApiAddTaskTask(std::int64_t taskId, void* userData) noexcept;
    static void RuvoTaskQueueApiAddTaskDeleter(std::int64_t taskId, void* userData) noexcept;

    Native::NativeRuvo native_;
    TaskQueueModule nativeInstance_{};
    TaskQueueCreateTaskHandlerInstanceDelegate createTaskHandlerInstanceDelegate_ = nullptr;
    TaskQueueCloseTaskHandlerInstanceDelegate closeTaskHandlerInstanceDelegate_ = nullptr;
    TaskQueueProcessTasksDelegate processTasksDelegate_ = nullptr;
    TaskQueueAddTaskDelegate addTaskDelegate_ = nullptr;
    TaskQueueCancelTaskDelegate cancelTaskDelegate_ = nullptr;
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::TaskQueue::API
