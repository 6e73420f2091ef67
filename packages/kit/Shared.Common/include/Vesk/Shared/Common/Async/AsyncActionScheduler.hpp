#pragma once
// Runs scheduled actions strictly one after another, first in first out. The next
// action starts inside the previous one's finishing call, so actions whose operations
// finish at once all run inside the Schedule call that started the first. A failed
// action does not stop the queue.
//
// An action whose Start throws (or returns no operation) ends there: the scheduler
// clears it and starts the next one, then raises the first such error to the caller of
// Schedule (or to whoever finished the previous action).
#include <deque>
#include <memory>
#include <utility>

#include "Vesk/Shared/Common/Async/IAsyncActionScheduler.hpp"

namespace Vesk::Shared::Common::AsyncActionScheduling {

class AsyncActionScheduler : public IAsyncActionScheduler {
public:
    AsyncActionScheduler();

    bool IsCurrentlyExecuting() const override;
    void Schedule(std::shared_ptr<IAsyncAction> action) override;

private:
    // Held apart so that an action finishing after the scheduler is gone finds nothing.
    struct Queue {
        std::shared_ptr<IAsyncAction> currentAction;
        std::deque<std::shared_ptr<IAsyncAction>> queue;
    };

    static void StartNext(const std::shared_ptr<Queue>& state);
    static void OnActionFinished(const std::shared_ptr<Queue>& state, const std::shared_ptr<IAsyncAction>& action);

    std::shared_ptr<Queue> state_;
};

// The scheduler a context holds under IBlockingActionsScheduler; it behaves exactly as
// AsyncActionScheduler.
class BlockingActionsScheduler final : public IBlockingActionsScheduler {
public:
    bool IsCurrentlyExecuting() const override { return scheduler_.IsCurrentlyExecuting(); }
    void Schedule(std::shared_ptr<IAsyncAction> action) override { scheduler_.Schedule(std::move(action)); }

private:
    AsyncActionScheduler scheduler_;
};

}  // namespace Vesk::Shared::Common::AsyncActionScheduling
