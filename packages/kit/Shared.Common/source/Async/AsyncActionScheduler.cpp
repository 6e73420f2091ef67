#include "Vesk/Shared/Common/Async/AsyncActionScheduler.hpp"

#include <Runtime/Exceptions.hpp>

#include <exception>
#include <utility>

#include "Vesk/Shared/Common/Async/AsyncBase.hpp"

namespace Vesk::Shared::Common::AsyncActionScheduling {

AsyncActionScheduler::AsyncActionScheduler() : state_(std::make_shared<Queue>()) {}

bool AsyncActionScheduler::IsCurrentlyExecuting() const { return state_->currentAction != nullptr; }

void AsyncActionScheduler::Schedule(std::shared_ptr<IAsyncAction> action) {
    state_->queue.push_back(std::move(action));
    if (!state_->currentAction) {
        StartNext(state_);
    }
}

void AsyncActionScheduler::StartNext(const std::shared_ptr<Queue>& state) {
    std::exception_ptr firstError;
    while (!state->currentAction && !state->queue.empty()) {
        std::shared_ptr<IAsyncAction> action = std::move(state->queue.front());
        state->queue.pop_front();
        state->currentAction = action;
        try {
            const std::shared_ptr<IAsync<>> operation = action->Start();
            if (!operation) {
                throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
            }
            // An operation that is already finished reports at once, which clears this
            // action and runs the rest of the queue from inside the call.
            const std::weak_ptr<Queue> weakState = state;
            operation->AddStateChanged([weakState, action](IAsync<>&) {
                if (const std::shared_ptr<Queue> alive = weakState.lock()) {
                    OnActionFinished(alive, action);
                }
            });
        } catch (...) {
            // The failure ends this action; the loop goes on with the next one. The first
            // error reaches the caller, each later one is logged.
            if (state->currentAction == action) {
                state->currentAction.reset();
            }
            if (!firstError) {
                firstError = std::current_exception();
            } else {
                Detail::LogLaterError(std::current_exception());
            }
        }
    }
    if (firstError) {
        std::rethrow_exception(firstError);
    }
}

void AsyncActionScheduler::OnActionFinished(const std::shared_ptr<Queue>& state,
                                            const std::shared_ptr<IAsyncAction>& action) {
    if (state->currentAction != action) {
        throw Runtime::Exception(
            "Something is wrong because only one action should start at the same time, an the action that is "
            "finished is not current action");
    }
    state->currentAction.reset();
    StartNext(state);
}

}  // namespace Vesk::Shared::Common::AsyncActionScheduling
