/*
 * Implements the shared state behind tasks: a status that leaves Running once, an error, and a
 * list of waiting coroutines and callbacks. Finishing stores the outcome and takes the list under
 * the lock, then dispatches it unlocked. Coroutines are posted to the main-thread queue and resume
 * when it is drained, while callbacks run at once on the finishing thread. Abandoning a running
 * task destroys its waiting coroutines instead of resuming them.
 */
#include "Runtime/Task.hpp"

#include <string>

#include "Runtime/Log.hpp"

namespace Runtime {
namespace Detail {
namespace {

// Owns a suspended coroutine on its way to the main thread: resumes it when run, and
// destroys it unresumed if the queued work is discarded instead.
class QueuedResume {
public:
    explicit QueuedResume(const std::coroutine_handle<> coroutine) : coroutine_(coroutine) {}
    // A copy would own the same frame, and the two destructors would destroy it twice.
    QueuedResume(const QueuedResume&) = delete;
    QueuedResume& operator=(const QueuedResume&) = delete;
    ~QueuedResume() {
        if (coroutine_) {
            coroutine_.destroy();
        }
    }

    void Resume() {
        // The handle is cleared before resuming because the coroutine may finish and free its own
        // frame; the destructor must not touch it afterwards. A second call finds null and does
        // nothing.
        const std::coroutine_handle<> coroutine = std::exchange(coroutine_, nullptr);
        if (coroutine) {
            coroutine.resume();
        }
    }

private:
    std::coroutine_handle<> coroutine_;
};

void DestroyUnresumed(std::vector<TaskContinuation>& continuations) noexcept {
    for (TaskContinuation& continuation : continuations) {
        // Callback entries carry a null handle and are simply dropped by the clear below.
        if (continuation.coroutine) {
            continuation.coroutine.destroy();
        }
    }
    continuations.clear();
}

}  // namespace

TaskStateBase::~TaskStateBase() {
    // Coroutines still registered here can never resume.
    DestroyUnresumed(continuations_);
}

TaskStatus TaskStateBase::Status() const {
    const std::lock_guard lock(mutex_);
    return status_;
}

std::exception_ptr TaskStateBase::Exception() const {
    const std::lock_guard lock(mutex_);
    return error_;
}

AwaitRegistration TaskStateBase::AwaitCompletion(const std::coroutine_handle<> coroutine) {
    const std::lock_guard lock(mutex_);
    // Checking and registering under one lock keeps a completion from slipping in between, which
    // would leave the coroutine on a list that has already been dispatched.
    if (status_ != TaskStatus::Running) {
        return AwaitRegistration::AlreadyCompleted;
    }
    if (abandoned_) {
        return AwaitRegistration::Abandoned;
    }
    continuations_.push_back(TaskContinuation{coroutine, {}});
    // The state now owns the handle; the other two results leave it with the caller. Once the lock
    // is released another thread may complete the task and the main thread may resume the
    // coroutine, so a registered caller must not rely on its frame still being suspended.
    return AwaitRegistration::Registered;
}

void TaskStateBase::OnCompleted(std::function<void()> callback) {
    if (!callback) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        if (status_ == TaskStatus::Running) {
            if (!abandoned_) {
                continuations_.push_back(TaskContinuation{nullptr, std::move(callback)});
            }
            // An abandoned task never completes: the callback is dropped (outside the lock).
            else {
                std::function<void()> dropped = std::move(callback);
                (void)dropped;
            }
            return;
        }
    }
    // On a finished task the callback runs right here, and its exceptions reach the caller; those
    // thrown from Dispatch are logged instead.
    callback();
}

bool TaskStateBase::TrySetException(std::exception_ptr error) {
    std::vector<TaskContinuation> run;
    {
        const std::lock_guard lock(mutex_);
        // The first transition wins; later attempts change nothing and report false.
        if (status_ != TaskStatus::Running) {
            return false;
        }
        run = FinishLocked(TaskStatus::Faulted, std::move(error));
    }
    // Dispatched after the lock is released, since a callback may call back into this same state.
    Dispatch(std::move(run));
    return true;
}

bool TaskStateBase::TrySetCanceled(std::exception_ptr error) {
    std::vector<TaskContinuation> run;
    {
        const std::lock_guard lock(mutex_);
        if (status_ != TaskStatus::Running) {
            return false;
        }
        // ThrowIfNotSucceeded rethrows the stored error of a canceled task, and rethrowing a null
        // pointer is undefined, so a default is filled in.
        if (error == nullptr) {
            error = std::make_exception_ptr(OperationCanceledException("A task was canceled."));
        }
        run = FinishLocked(TaskStatus::Canceled, std::move(error));
    }
    Dispatch(std::move(run));
    return true;
}

// Must be called while an exception is being handled, as the rethrow needs a non-null pointer.
// Rethrowing sorts cancellation from other failures by type, and the original exception object is
// what gets stored.
void TaskStateBase::FailWithCurrentException() noexcept {
    const std::exception_ptr error = std::current_exception();
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        TrySetCanceled(error);
        return;
    } catch (...) {
    }
    TrySetException(error);
}

void TaskStateBase::Abandon() noexcept {
    std::vector<TaskContinuation> released;
    {
        const std::lock_guard lock(mutex_);
        if (status_ != TaskStatus::Running) {
            return;
        }
        // Set under the same lock that empties the list, so a later AwaitCompletion gets Abandoned
        // and is not registered. The status stays Running.
        abandoned_ = true;
        released.swap(continuations_);
    }
    // Outside the lock: destroying a frame may release further tasks in turn.
    DestroyUnresumed(released);
}

void TaskStateBase::ThrowIfNotSucceeded() const {
    TaskStatus status;
    std::exception_ptr error;
    {
        const std::lock_guard lock(mutex_);
        status = status_;
        // Copied out so that the rethrow happens without the lock.
        error = error_;
    }
    switch (status) {
        case TaskStatus::RanToCompletion: return;
        case TaskStatus::Faulted:
        case TaskStatus::Canceled: std::rethrow_exception(error);
        case TaskStatus::Running: break;
    }
    throw InvalidOperationException("The task has not completed yet.");
}

// The caller must hold mutex_ and have seen Running. Emptying the list here means no continuation
// is dispatched twice and the destructor has none of them left to destroy.
std::vector<TaskContinuation> TaskStateBase::FinishLocked(const TaskStatus status, std::exception_ptr error) {
    status_ = status;
    error_ = std::move(error);
    return std::exchange(continuations_, {});
}

void TaskStateBase::Dispatch(std::vector<TaskContinuation>&& continuations) {
    std::vector<TaskContinuation> run = std::move(continuations);
    for (TaskContinuation& continuation : run) {
        if (continuation.coroutine) {
            // The shared pointer makes the lambda copyable although QueuedResume is not. If the
            // queue discards the lambda unrun, the last reference destroys the coroutine frame.
            auto resume = std::make_shared<QueuedResume>(std::exchange(continuation.coroutine, nullptr));
            MainThreadQueue::Instance().Post([resume]() { resume->Resume(); });
            continue;
        }
        try {
            continuation.callback();
        } catch (const std::exception& e) {
            // Logged and swallowed, so one failing callback does not keep the remaining
            // continuations from running.
            Log(LogLevel::Error, std::string("Unhandled exception in a task completion callback: ") + e.what());
        } catch (...) {
            Log(LogLevel::Error, "Unhandled exception in a task completion callback.");
        }
    }
}

bool TaskState<void>::TrySetResult() {
    std::vector<TaskContinuation> run;
    {
        const std::lock_guard lock(mutex_);
        if (StatusLocked() != TaskStatus::Running) {
            return false;
        }
        run = FinishLocked(TaskStatus::RanToCompletion, nullptr);
    }
    Dispatch(std::move(run));
    return true;
}

void ThrowTaskAlreadyCompleted() {
    throw InvalidOperationException(
        "An attempt was made to transition a task to a final state when it had already completed.");
}

void ThrowNullTask() { throw NullReferenceException("Object reference not set to an instance of an object."); }

void LogUnobservedFault(const std::exception_ptr& error) {
    try {
        // Rethrowing is the way to reach the message inside an exception_ptr; a null one means
        // there was no exception and gets its own text.
        if (error) {
            std::rethrow_exception(error);
        }
        Log(LogLevel::Error, "An async method ended without completing.");
    } catch (const std::exception& e) {
        Log(LogLevel::Error, e.what());
    } catch (...) {
        Log(LogLevel::Error, "An async method threw an exception that is not a std::exception.");
    }
}

}  // namespace Detail

Task<void> CompletedTask() { return Task<void>::CompletedTask(); }

Task<void> Delay(const double seconds) {
    // Nothing to wait for, so the result is already complete and no timer is added.
    if (seconds <= 0.0) {
        return CompletedTask();
    }
    TaskCompletionSource<void> source;
    // The lambda's copy of the source completes the task returned below, so both must share one
    // state. The timer fires inside Advance, and a coroutine awaiting the task resumes in a later
    // Drain.
    MainThreadQueue::Instance().AddTimer(seconds, [source]() mutable { source.TrySetResult(); });
    return source.Task();
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    return Detail::JoinAll<void, void>(
        std::move(tasks), [](TaskCompletionSource<void>& source, const std::vector<Task<void>>&) {
            source.TrySetResult();
        });
}

}  // namespace Runtime
