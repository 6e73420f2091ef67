#pragma once
// Work handed to the main thread. Any thread may Post; the engine drains the queue once
// a frame on the main thread. The queue also keeps its own clock, moved by the engine
// with the unscaled frame time, which drives delayed work and Task Delay timers.
//
// A frame: Advance(dt) fires the timers that came due (a Delay's task completes and its
// continuation is queued), then Drain() runs what was queued.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace Runtime {

class MainThreadQueue {
public:
    using Work = std::function<void()>;

    // Queue ticks are 100 ns, so frame times such as 0.1 s add up exactly.
    static constexpr std::int64_t TicksPerSecond = 10'000'000;

    // The process-wide queue.
    static MainThreadQueue& Instance();

    // Drops all pending work and timers (destroying any tasks suspended in them), sets the
    // clock to 0 and makes the calling thread the main thread.
    static void ResetForTests();

    MainThreadQueue();
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Queues work for the next Drain. Callable from any thread.
    void Post(Work work);

    // Queues work once the queue's clock has moved on by seconds (at once when <= 0).
    void PostDelayed(double seconds, Work work);

    // Runs timer on the main thread inside the Advance that reaches seconds from now.
    // Timers should be short: they typically complete a task.
    void AddTimer(double seconds, Work timer);

    // Moves the clock on and fires the timers that came due, in due order.
    void Advance(double seconds);

    // Runs the work queued before the call, in order; work posted meanwhile waits for the
    // next Drain. A callback that throws is logged and the rest still run. Returns the
    // number of callbacks run.
    std::size_t Drain();

    // Seconds the clock has been advanced since construction or reset.
    double Now() const;
    std::int64_t NowTicks() const;

    std::size_t PendingCount() const;
    std::size_t TimerCount() const;

    bool IsMainThread() const;
    // Makes the calling thread the main thread.
    void SetMainThread();

    static std::int64_t SecondsToTicks(double seconds);

private:
    void Clear();

    mutable std::mutex mutex_;
    std::deque<Work> ready_;
    // (due tick, sequence) keeps timers with the same due time in the order added.
    std::map<std::pair<std::int64_t, std::uint64_t>, Work> timers_;
    std::uint64_t nextTimerSequence_ = 0;
    std::int64_t nowTicks_ = 0;
    std::thread::id mainThread_;
};

}  // namespace Runtime
