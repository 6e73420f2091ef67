#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/TaskQueue/Data/TaskQueueHandlerType.hpp"

namespace Vesk::RUVO::TaskQueue::API {

class ITaskQueue : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual std::intptr_t CreateTaskHandlerInstance(Data::TaskQueueHandlerType type) = 0;
    virtual void CloseTaskHandlerInstance(std::intptr_t handle) = 0;
    // Runs the game handler's due tasks on the calling (main) thread; once a frame.
    virtual void ProcessTasks() = 0;
    // Adds a task; `handler` receives the request's callback handler, which the caller
    // disposes once it expects no further calls. Returns the task id.
    virtual std::int64_t AddTask(std::intptr_t handle, const std::optional<std::string>& tag,
                                 Data::TaskQueueTaskCallback task, Data::TaskQueueDeleterCallback deleter,
                                 std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& handler,
                                 std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> dispatcher = nullptr) = 0;
    virtual bool CancelTask(std::intptr_t handle, std::int64_t taskId) = 0;
};

}  // namespace Vesk::RUVO::TaskQueue::API
