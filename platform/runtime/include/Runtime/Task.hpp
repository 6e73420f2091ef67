#pragma once
// Tasks as C++20 coroutines, scheduled like async methods
// on a main-thread context:
//   - a Task coroutine starts at once and runs synchronously up to its first suspension;
//   - co_await on a completed task continues inline;
//   - co_await on an incomplete task suspends; when the task completes, the continuation
//     is posted to the MainThreadQueue and runs in the next Drain (once a frame);
//   - a coroutine throwing OperationCanceledException ends canceled, any other exception
//     faults its task; awaiting or reading Result() rethrows it.
//
// A Task is a shared handle: copies refer to the same task. Dropping every Task of a
// running coroutine does not stop it. A coroutine frame lives until it finishes, or until
// nothing can ever resume it (the producer it awaits is gone, or the queued continuation
// is discarded by ResetForTests), in which case it is destroyed without resuming.
#include <atomic>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Exceptions.hpp"
#include "Runtime/MainThreadQueue.hpp"

namespace Runtime {

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

template <typename T = void>
class Task;

namespace Detail {

// What a task does when it completes: resume a suspended coroutine (posted to the main
// thread) or run a callback inline.
struct TaskContinuation {
    std::coroutine_handle<> coroutine;
    std::function<void()> callback;
};

// Outcome of registering an awaiting coroutine.
enum class AwaitRegistration { AlreadyCompleted, Registered, Abandoned };

// Status, fault and continuations; the value lives in TaskState<T>.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase();

    TaskStatus Status() const;
    bool IsCompleted() const { return Status() != TaskStatus::Running; }
    std::exception_ptr Exception() const;

    // Registers a coroutine to resume on the main thread at completion.
    AwaitRegistration AwaitCompletion(std::coroutine_handle<> coroutine);

    // Runs callback inline when the task completes; at once when it already has.
    void OnCompleted(std::function<void()> callback);

    bool TrySetException(std::exception_ptr error);
    bool TrySetCanceled(std::exception_ptr error = nullptr);

    // Ends a coroutine body with the exception in flight: canceled for
    // OperationCanceledException, faulted otherwise.
    void FailWithCurrentException() noexcept;

    // The producer is gone while the task is still running: nothing can complete it any
    // more, so the coroutines waiting on it are destroyed unresumed and callbacks dropped.
    void Abandon() noexcept;

    // Rethrows the fault or cancellation; throws when the task is still running.
    void ThrowIfNotSucceeded() const;

protected:
    // With mutex_ held and the task running: records the outcome and hands back what must
    // run now that the task is complete.
    std::vector<TaskContinuation> FinishLocked(TaskStatus status, std::exception_ptr error);

    TaskStatus StatusLocked() const { return status_; }

    // Posts awaiting coroutines to the main thread and runs callbacks (outside the lock).
    static void Dispatch(std::vector<TaskContinuation>&& continuations);

    mutable std::mutex mutex_;

private:
    TaskStatus status_ = TaskStatus::Running;
    bool abandoned_ = false;
    std::exception_ptr error_;
    std::vector<TaskContinuation> continuations_;
};

template <typename T>
class TaskState : public TaskStateBase {
public:
    bool TrySetResult(T value) {
        std::vector<TaskContinuation> run;
        {
            const std::lock_guard lock(mutex_);
            if (StatusLocked() != TaskStatus::Running) {
                return false;
            }
            value_.emplace(std::move(value));
            run = FinishLocked(TaskStatus::RanToCompletion, nullptr);
        }
        Dispatch(std::move(run));
        return true;
    }

    // A copy of the value; rethrows the fault.
    T Result() const {
        ThrowIfNotSucceeded();
        return *value_;
    }

private:
    std::optional<T> value_;
};

template <>
class TaskState<void> : public TaskStateBase {
public:
    bool TrySetResult();
    void Result() const { ThrowIfNotSucceeded(); }
};

template <typename T>
class TaskPromiseBase {
public:
    TaskPromiseBase() = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    // Destroyed before completion only when nothing could resume the coroutine.
    ~TaskPromiseBase() { state_->Abandon(); }

    // Eager: the body runs as part of the call.
    std::suspend_never initial_suspend() const noexcept { return {}; }
    // The frame frees itself once the body has finished.
    std::suspend_never final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { state_->FailWithCurrentException(); }

protected:
    std::shared_ptr<TaskState<T>> state_ = std::make_shared<TaskState<T>>();
};

template <typename T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    Task<T> get_return_object();
    template <typename U>
        requires std::is_convertible_v<U&&, T>
    void return_value(U&& value) {
        this->state_->TrySetResult(T(std::forward<U>(value)));
    }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    Task<void> get_return_object();
    void return_void() { state_->TrySetResult(); }
};

template <typename T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}

    bool await_ready() const { return state_ == nullptr || state_->IsCompleted(); }

    bool await_suspend(std::coroutine_handle<> coroutine) {
        switch (state_->AwaitCompletion(coroutine)) {
            case AwaitRegistration::AlreadyCompleted: return false;
            case AwaitRegistration::Registered: return true;
            case AwaitRegistration::Abandoned: break;
        }
        // Nothing can complete the task: the coroutine can never resume, so it is
        // destroyed here (this awaiter with it; nothing below may touch members).
        coroutine.destroy();
        return true;
    }

    T await_resume() const {
        if (state_ == nullptr) {
            throw NullReferenceException("Object reference not set to an instance of an object.");
        }
        return state_->Result();
    }

private:
    std::shared_ptr<TaskState<T>> state_;
};

[[noreturn]] void ThrowTaskAlreadyCompleted();
[[noreturn]] void ThrowNullTask();
void LogUnobservedFault(const std::exception_ptr& error);

}  // namespace Detail

template <typename T>
class Task {
public:
    using promise_type = Detail::TaskPromise<T>;
    using State = Detail::TaskState<T>;
    using ValueType = T;

    // An empty handle, referring to no task.
    Task() = default;
    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    explicit operator bool() const noexcept { return state_ != nullptr; }

    TaskStatus Status() const { return CheckedState().Status(); }
    bool IsCompleted() const { return CheckedState().IsCompleted(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // The fault or cancellation exception; null while running or after success.
    std::exception_ptr Exception() const { return CheckedState().Exception(); }

    // The value (a copy) or nothing for Task<void>; rethrows a fault or cancellation and
    // throws InvalidOperationException while the task is still running.
    T Result() const { return CheckedState().Result(); }

    Detail::TaskAwaiter<T> operator co_await() const { return Detail::TaskAwaiter<T>(state_); }

    // Runs continuation on the main thread (posted to the MainThreadQueue) once the task
    // has completed, whatever the outcome.
    void ContinueWith(std::function<void(const Task&)> continuation) const {
        const Task self = *this;
        CheckedState().OnCompleted([self, continuation = std::move(continuation)]() {
            MainThreadQueue::Instance().Post([self, continuation]() { continuation(self); });
        });
    }

    // Runs callback inline, on the completing thread, the moment the task completes (at
    // once if it already has). For plumbing such as WhenAll; keep it short.
    void OnCompleted(std::function<void()> callback) const { CheckedState().OnCompleted(std::move(callback)); }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    static Task FromResult(U value) {
        auto state = std::make_shared<State>();
        state->TrySetResult(std::move(value));
        return Task(std::move(state));
    }

    template <typename U = T>
        requires std::is_void_v<U>
    static Task CompletedTask() {
        auto state = std::make_shared<State>();
        state->TrySetResult();
        return Task(std::move(state));
    }

    static Task FromException(std::exception_ptr error) {
        auto state = std::make_shared<State>();
        state->TrySetException(std::move(error));
        return Task(std::move(state));
    }

    static Task FromCanceled() {
        auto state = std::make_shared<State>();
        state->TrySetCanceled();
        return Task(std::move(state));
    }

    friend bool operator==(const Task& a, const Task& b) noexcept { return a.state_ == b.state_; }

private:
    State& CheckedState() const {
        if (state_ == nullptr) {
            Detail::ThrowNullTask();
        }
        return *state_;
    }

    std::shared_ptr<State> state_;
};

namespace Detail {

template <typename T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(this->state_);
}

inline Task<void> TaskPromise<void>::get_return_object() { return Task<void>(state_); }

}  // namespace Detail

// The producer side of a Task. Copies share the task; when the last copy goes while the
// task is still running, nobody can complete it and its waiters are released.
template <typename T = void>
class TaskCompletionSource {
public:
    using State = Detail::TaskState<T>;

    TaskCompletionSource() : producer_(std::make_shared<Producer>()) {}

    Runtime::Task<T> Task() const { return Runtime::Task<T>(producer_->state); }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U value) {
        if (!TrySetResult(std::move(value))) {
            Detail::ThrowTaskAlreadyCompleted();
        }
    }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) {
        return producer_->state->TrySetResult(std::move(value));
    }

    template <typename U = T>
        requires std::is_void_v<U>
    void SetResult() {
        if (!TrySetResult()) {
            Detail::ThrowTaskAlreadyCompleted();
        }
    }

    template <typename U = T>
        requires std::is_void_v<U>
    bool TrySetResult() {
        return producer_->state->TrySetResult();
    }

    void SetException(std::exception_ptr error) {
        if (!TrySetException(std::move(error))) {
            Detail::ThrowTaskAlreadyCompleted();
        }
    }

    bool TrySetException(std::exception_ptr error) {
        if (error == nullptr) {
            throw ArgumentNullException("Value cannot be null.", "exception");
        }
        return producer_->state->TrySetException(std::move(error));
    }

    void SetCanceled() {
        if (!TrySetCanceled()) {
            Detail::ThrowTaskAlreadyCompleted();
        }
    }

    bool TrySetCanceled() { return producer_->state->TrySetCanceled(); }

private:
    struct Producer {
        Producer() = default;
        Producer(const Producer&) = delete;
        Producer& operator=(const Producer&) = delete;
        ~Producer() { state->Abandon(); }
        std::shared_ptr<State> state = std::make_shared<State>();
    };

    std::shared_ptr<Producer> producer_;
};

// A task that has already completed.
Task<void> CompletedTask();

template <typename T>
Task<std::decay_t<T>> FromResult(T&& value) {
    return Task<std::decay_t<T>>::FromResult(std::forward<T>(value));
}

// Completes once the queue's clock has moved on by seconds (at once when <= 0).
Task<void> Delay(double seconds);

namespace Detail {

// Completes once every task has: with the first fault in list order if any faulted,
// else canceled if any was canceled, else through setResult(source, tasks).
template <typename T, typename R, typename SetResult>
Task<R> JoinAll(std::vector<Task<T>> tasks, const SetResult setResult) {
    struct Join {
        std::vector<Task<T>> tasks;
        std::atomic<std::size_t> remaining = 0;
        TaskCompletionSource<R> source;
    };
    auto join = std::make_shared<Join>();
    join->tasks = std::move(tasks);
    join->remaining = join->tasks.size();
    Task<R> result = join->source.Task();
    if (join->tasks.empty()) {
        setResult(join->source, join->tasks);
        return result;
    }
    for (const Task<T>& task : join->tasks) {
        task.OnCompleted([join, setResult]() {
            if (--join->remaining != 0) {
                return;
            }
            bool canceled = false;
            for (const Task<T>& done : join->tasks) {
                if (done.IsFaulted()) {
                    join->source.TrySetException(done.Exception());
                    return;
                }
                canceled = canceled || done.IsCanceled();
            }
            if (canceled) {
                join->source.TrySetCanceled();
                return;
            }
            setResult(join->source, join->tasks);
        });
    }
    return result;
}

}  // namespace Detail

// Completes when every task has: faulted with the first fault in list order if any
// faulted, else canceled if any was canceled, else with the results in list order.
template <typename T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    return Detail::JoinAll<T, std::vector<T>>(
        std::move(tasks), [](TaskCompletionSource<std::vector<T>>& source, const std::vector<Task<T>>& done) {
            std::vector<T> values;
            values.reserve(done.size());
            for (const Task<T>& task : done) {
                values.push_back(task.Result());
            }
            source.TrySetResult(std::move(values));
        });
}

Task<void> WhenAll(std::vector<Task<void>> tasks);

// Completes with the first task to complete (the first in list order among those already
// complete). An empty list throws ArgumentException.
template <typename T>
Task<Task<T>> WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty()) {
        throw ArgumentException("The tasks argument contains no tasks.", "tasks");
    }
    TaskCompletionSource<Task<T>> source;
    for (const Task<T>& task : tasks) {
        if (task.IsCompleted()) {
            source.TrySetResult(task);
            return source.Task();
        }
    }
    for (const Task<T>& task : tasks) {
        task.OnCompleted([source, task]() mutable { source.TrySetResult(task); });
    }
    return source.Task();
}

// "async void": runs the task to its end unobserved; a fault or cancellation is logged
// as an error through the runtime log sink.
template <typename T>
void FireAndForget(const Task<T>& task) {
    if (!task) {
        return;
    }
    task.OnCompleted([task]() {
        if (!task.IsCompletedSuccessfully()) {
            Detail::LogUnobservedFault(task.Exception());
        }
    });
}

}  // namespace Runtime
