#pragma once
// The task queue module: the native scheduler that most other modules run their work on.
// Construction loads libruvo-task-queue, lays the configuration out for the call and frees
// its strings as soon as instantiate returns; calls after Dispose throw ObjectDisposedException.
#include <memory>
#include <string_view>

#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/TaskQueue/API/ITaskQueue.hpp"
#include "Vesk/RUVO/TaskQueue/Data/TaskQueueConfig.hpp"
#include "Vesk/RUVO/Time/API/Time.hpp"

struct TaskQueueModule;

namespace Vesk::RUVO::TaskQueue::API {

struct TaskQueueDescriptor {
    using Block = ::TaskQueueModule;
    static constexpr std::string_view ModuleName = "TaskQueue";
    static constexpr const char* LibraryName = "libruvo-task-queue";
    static constexpr const char* InstantiateSymbol = "ruvo_task_queue_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_task_queue_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Logger,
                                                                 ModuleApiBase::ModuleType::Time};
};

class TaskQueue : public ModuleApiBase::Bindings::NativeModule<TaskQueueDescriptor>, public ITaskQueue {
public:
    using Descriptor = TaskQueueDescriptor;
    static constexpr std::int32_t RuvoTaskQueueApiAddTaskTaskId = 0;
    static constexpr std::int32_t RuvoTaskQueueApiAddTaskDeleterId = 1;

    // Missing modules are passed as 0; no dispatcher means a direct one (callbacks run
    // on the thread the library calls in on). No instance throws
    // "Unable to instantiate TaskQueue Module.".
    TaskQueue(const Logger::API::Logger* logger, const Time::API::Time* time,
              const Data::TaskQueueConfig& config, DispatcherPtr dispatcher = nullptr);

    std::intptr_t CreateTaskHandlerInstance(Data::TaskQueueHandlerType type) override;
    void CloseTaskHandlerInstance(std::intptr_t handle) override;
    void ProcessTasks() override;
    std::int64_t AddTask(std::intptr_t handle, const std::optional<std::string>& tag,
                         Data::TaskQueueTaskCallback task, Data::TaskQueueDeleterCallback deleter,
                         HandlerPtr& handler, DispatcherPtr dispatcher = nullptr) override;
    bool CancelTask(std::intptr_t handle, std::int64_t taskId) override;

private:
    // The static entries handed to native code; they never throw into it.
    static void RuvoTaskQueueApiAddTaskTask(std::int64_t taskId, void* userData) noexcept;
    static void RuvoTaskQueueApiAddTaskDeleter(std::int64_t taskId, void* userData) noexcept;
};

}  // namespace Vesk::RUVO::TaskQueue::API
