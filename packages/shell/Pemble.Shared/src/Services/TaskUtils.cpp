#include "Pemble/Shared/Services/TaskUtils.hpp"

#include <coroutine>
#include <memory>
#include <utility>

#include "Engine/Time.hpp"
#include "Runtime/Exceptions.hpp"
#include "Runtime/MainThreadQueue.hpp"

namespace Pemble::Shared {

namespace {

// Resumes the awaiting coroutine at the main-thread queue's next pass. When the queued work
// is dropped unrun (the queue is cleared), the coroutine can never resume: its frame is
// destroyed with the work instead of leaking.
class QueuedResume {
public:
    explicit QueuedResume(std::coroutine_handle<> coroutine) : coroutine_(coroutine) {}
    QueuedResume(const QueuedResume&) = delete;
    QueuedResume& operator=(const QueuedResume&) = delete;
    ~QueuedResume() {
        if (coroutine_) {
            coroutine_.destroy();
        }
    }
    void Resume() { std::exchange(coroutine_, {}).resume(); }

private:
    std::coroutine_handle<> coroutine_;
};

struct NextQueuePass {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> coroutine) const {
        auto resume = std::make_shared<QueuedResume>(coroutine);
        Runtime::MainThreadQueue::Instance().Post([resume]() { resume->Resume(); });
    }
    void await_resume() const noexcept {}
};

Runtime::Task<void> PollWhile(std::function<bool()> condition, int intervalMs) {
    while (condition()) {
        if (intervalMs > 0) {
            co_await Runtime::Delay(static_cast<double>(intervalMs) / 1000.0);
        } else {
            co_await NextQueuePass{};
        }
    }
}

// The loop's outcome, or a timeout failure once the queue's monotonic clock has moved on by
// timeout milliseconds, whichever comes first.
Runtime::Task<void> FirstOfLoopAndTimer(const Runtime::Task<void>& loop, int timeout) {
    Runtime::TaskCompletionSource<void> outcome;
    loop.OnCompleted([outcome, loop]() mutable {
        if (loop.IsCompletedSuccessfully()) {
            outcome.TrySetResult();
        } else {
            outcome.TrySetException(loop.Exception());
        }
    });
    if (!loop.IsCompleted()) {
        Runtime::MainThreadQueue::Instance().AddTimer(static_cast<double>(timeout) / 1000.0, [outcome]() mutable {
            outcome.TrySetException(
                std::make_exception_ptr(Runtime::TimeoutException("The operation has timed out.")));
        });
    }
    return outcome.Task();
}

}  // namespace

Runtime::Task<void> TaskUtils::WaitWhile(std::function<bool()> condition, int intervalMs, int timeout) {
    if (timeout < NoTimeout) {
        throw Runtime::ArgumentOutOfRangeException(
            "The value needs to be either -1 (signifying an infinite timeout), 0 or a positive integer. "
            "(Parameter 'millisecondsDelay')",
            "millisecondsDelay");
    }
    Runtime::Task<void> loop = PollWhile(std::move(condition), intervalMs);
    if (timeout == NoTimeout) {
        return loop;
    }
    return FirstOfLoopAndTimer(loop, timeout);
}

Runtime::Task<void> TaskUtils::WaitUntil(std::function<bool()> condition, int intervalMs, int timeout) {
    return WaitWhile([condition = std::move(condition)]() { return !condition(); }, intervalMs, timeout);
}

Runtime::Task<void> TaskUtils::WaitForNewFrame() {
    const int frameAtCall = Engine::Time::frameCount();
    return WaitUntil([frameAtCall]() { return Engine::Time::frameCount() > frameAtCall; });
}

}  // namespace Pemble::Shared
