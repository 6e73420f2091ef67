#pragma once
#include <cstdint>
#include <functional>

namespace Vesk::RUVO::TaskQueue::Data {

// The native task handler that runs a piece of asynchronous work: the game handler runs
// it on the main thread inside ProcessTasks, the background handler on a native thread.
enum class TaskQueueHandlerType : std::int32_t {
    RUVO_TASK_QUEUE_GAME_HANDLER = 0,
    RUVO_TASK_QUEUE_BACKGROUND_HANDLER = 1,
};

// The body of a task and its deleter, both given the task id.
using TaskQueueTaskCallback = std::function<void(std::int64_t taskId)>;
using TaskQueueDeleterCallback = std::function<void(std::int64_t taskId)>;

}  // namespace Vesk::RUVO::TaskQueue::Data
