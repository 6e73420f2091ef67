#pragma once
// The one implementation of an operation's state and listeners, under Async<> and
// Async<T>. Interface is IAsync<> or IAsync<T>.
#include <Runtime/Exceptions.hpp>

#include <any>
#include <exception>
#include <utility>
#include <vector>

#include "Vesk/Shared/Common/Async/IAsync.hpp"

namespace Vesk::Shared::Common {

namespace Detail {
// Logs an error that is not passed on because an earlier one is (the kit's log writer, or
// the engine's log when there is none), so no error goes without a line.
void LogLaterError(const std::exception_ptr& error) noexcept;
}  // namespace Detail

template <typename Interface>
class AsyncBase : public Interface {
public:
    const std::any& Context() const override { return context_; }

    void AddStateChanged(AsyncStateChangedDelegate handler) override {
        if (!handler) {
            return;
        }
        if (IsDone()) {
            handler(*this);
            return;
        }
        stateChanged_.push_back(std::move(handler));
    }

    void RemoveStateChanged(const AsyncStateChangedDelegate& handler) override {
        for (std::size_t i = stateChanged_.size(); i-- > 0;) {
            if (stateChanged_[i] == handler) {
                stateChanged_.erase(stateChanged_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    AsyncState State() const override { return state_; }

protected:
    AsyncBase() = default;

    // The single place where an operation finishes: stores the state and context, then
    // calls the listeners in registration order. A listener that throws does not stop the
    // others (a later one may be a scheduler that must move on); once all have run, the
    // first error reaches the finisher and the operation stays finished. Each later error
    // is logged.
    void SetState(const AsyncState newState, std::any context) {
        ThrowIfDone();
        state_ = newState;
        context_ = std::move(context);
        // The list is never used again once finished; moving it out releases what the
        // listeners captured as soon as they have run.
        const std::vector<AsyncStateChangedDelegate> handlers = std::move(stateChanged_);
        stateChanged_.clear();
        std::exception_ptr firstError;
        for (const AsyncStateChangedDelegate& handler : handlers) {
            try {
                handler(*this);
            } catch (...) {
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

    bool IsDone() const noexcept { return state_ != AsyncState::InProgress; }

    void ThrowIfDone() const {
        if (IsDone()) {
            throw Runtime::InvalidOperationException("Cannot finish already finished task");
        }
    }

    static void ThrowIfInProgress(const IAsync<>& other) {
        if (other.State() == AsyncState::InProgress) {
            throw Runtime::InvalidOperationException("Passed task is not finished");
        }
    }

private:
    std::vector<AsyncStateChangedDelegate> stateChanged_;
    std::any context_;
    AsyncState state_ = AsyncState::InProgress;
};

}  // namespace Vesk::Shared::Common
