#pragma once
// Engine routines: resumable step sequences that the engine advances once per frame.
//
//   Routine Blink(Renderer& r) {
//       for (;;) {
//           r.SetEnabled(!r.enabled());
//           co_yield WaitForSeconds{0.5f};
//       }
//   }
//   StartCoroutine(Blink(renderer));
//
// What a step may yield, and when the routine resumes:
//   nullptr / Yield::NextFrame    next frame, after Update
//   WaitForSeconds{s}             first frame, after Update, where game time since the yield >= s
//   WaitForSecondsRealtime{s}     the same in unscaled real time
//   WaitUntil{pred} / WaitWhile   first frame, after Update, where pred is true / false
//   WaitForEndOfFrame{}           this frame, after rendering
//   WaitForFixedUpdate{}          after the next fixed step
//   another Routine / enumerator  runs it in place; resumes in the step where it ends
//   a Coroutine handle            when that started routine has ended
//   a CustomYieldInstruction      first frame, after Update, where keepWaiting() is false
//
// A routine may also `co_await` a Runtime::Task<T>: a completed task continues inline;
// otherwise the routine waits on the scheduler like a custom yield and resumes in the
// routine pass of the first later frame in which the task has completed, with the task's
// value (or its fault rethrown inside the routine). The task never holds the routine, so
// stopping the routine or destroying its owner first simply ends it; the task's later
// completion touches nothing.
//
// Hand-written IEnumerator implementations run on the same scheduler.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

#include <Runtime/Exceptions.hpp>
#include <Runtime/Task.hpp>

namespace Engine {

class IEnumerator;

struct WaitForSeconds {
    float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};

// A yield condition a class decides for itself (asynchronous operations are one).
class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool keepWaiting() const = 0;
};

// Handle of a started routine. Empty when the start failed.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::uint64_t id) : id_(id) {}
    explicit operator bool() const noexcept { return id_ != 0; }
    std::uint64_t Id() const noexcept { return id_; }
    bool operator==(const Coroutine&) const = default;

    // True while the routine is still running.
    bool IsRunning() const;

private:
    std::uint64_t id_ = 0;
};

namespace Detail {

// Keeps a routine waiting while the task it awaits is running.
template <typename T>
class TaskYield final : public CustomYieldInstruction {
public:
    explicit TaskYield(Runtime::Task<T> task) : task_(std::move(task)) {}
    bool keepWaiting() const override { return !task_.IsCompleted(); }

private:
    Runtime::Task<T> task_;
};

}  // namespace Detail

namespace Yield {
struct NextFrameTag {};
inline constexpr NextFrameTag NextFrame{};
}  // namespace Yield

// What one step handed to the scheduler.
using YieldInstruction = std::variant<std::monostate,  // next frame
                                      WaitForSeconds, WaitForSecondsRealtime, WaitUntil, WaitWhile,
                                      WaitForEndOfFrame, WaitForFixedUpdate,
                                      std::shared_ptr<IEnumerator>,  // nested routine
                                      Coroutine,                     // wait for a started routine
                                      std::shared_ptr<CustomYieldInstruction>>;

// A step sequence: MoveNext runs one step and returns false when the sequence has
// ended; Current is what the last step yielded.
class IEnumerator {
public:
    virtual ~IEnumerator() = default;
    virtual bool MoveNext() = 0;
    virtual const YieldInstruction& Current() const = 0;
    // Restarts the sequence; enumerators that cannot restart throw NotSupportedException.
    virtual void Reset();
};

// The coroutine type of routines. Move-only; owns the coroutine frame.
class Routine final : public IEnumerator {
public:
    struct promise_type {
        YieldInstruction current;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Nothing runs until the scheduler's first MoveNext.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) noexcept { return Set(std::monostate{}); }
        std::suspend_always yield_value(Yield::NextFrameTag) noexcept { return Set(std::monostate{}); }
        std::suspend_always yield_value(WaitForSeconds w) noexcept { return Set(w); }
        std::suspend_always yield_value(WaitForSecondsRealtime w) noexcept { return Set(w); }
        std::suspend_always yield_value(WaitUntil w) { return Set(std::move(w)); }
        std::suspend_always yield_value(WaitWhile w) { return Set(std::move(w)); }
        std::suspend_always yield_value(WaitForEndOfFrame w) noexcept { return Set(w); }
        std::suspend_always yield_value(WaitForFixedUpdate w) noexcept { return Set(w); }
        std::suspend_always yield_value(Routine nested) {
            return Set(std::shared_ptr<IEnumerator>(std::make_shared<Routine>(std::move(nested))));
        }
        std::suspend_always yield_value(std::shared_ptr<IEnumerator> nested) { return Set(std::move(nested)); }
        std::suspend_always yield_value(Coroutine started) noexcept { return Set(started); }
        std::suspend_always yield_value(std::shared_ptr<CustomYieldInstruction> c) { return Set(std::move(c)); }
        template <typename T>
            requires std::is_base_of_v<CustomYieldInstruction, T>
        std::suspend_always yield_value(std::shared_ptr<T> c) {
            return Set(std::shared_ptr<CustomYieldInstruction>(std::move(c)));
        }

        // co_await of a task: the wait is handed to the scheduler instead of the task's
        // own continuation (which would resume the frame from the main-thread queue,
        // outside the scheduler, even after the routine was destroyed).
        template <typename T>
        auto await_transform(Runtime::Task<T> task);

    private:
        template <typename T>
        std::suspend_always Set(T&& value) {
            current = std::forward<T>(value);
            return {};
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() override { Destroy(); }

    explicit operator bool() const noexcept { return static_cast<bool>(handle_); }

    // Runs one step; rethrows what the step threw. False once the routine has returned.
    bool MoveNext() override;
    const YieldInstruction& Current() const override;

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    void Destroy() noexcept {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    std::coroutine_handle<promise_type> handle_;
};

namespace Detail {

template <typename T>
class RoutineTaskAwaiter {
public:
    RoutineTaskAwaiter(Runtime::Task<T> task, YieldInstruction& current) : task_(std::move(task)), current_(current) {}

    bool await_ready() const { return !task_ || task_.IsCompleted(); }
    void await_suspend(std::coroutine_handle<>) {
        current_ = std::shared_ptr<CustomYieldInstruction>(std::make_shared<TaskYield<T>>(task_));
    }
    T await_resume() const {
        if (!task_) {
            throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
        }
        return task_.Result();
    }

private:
    Runtime::Task<T> task_;
    YieldInstruction& current_;
};

}  // namespace Detail

template <typename T>
auto Routine::promise_type::await_transform(Runtime::Task<T> task) {
    return Detail::RoutineTaskAwaiter<T>(std::move(task), current);
}

}  // namespace Engine
