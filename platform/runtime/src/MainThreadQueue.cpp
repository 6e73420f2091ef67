/*
 * Collects callbacks and runs them on whichever thread calls Advance and Drain. Ready work waits
 * in posting order, while timers are sorted by due tick on a clock that moves forward only in
 * Advance. A delayed post is a timer that puts its work on the ready queue once due, so the work
 * itself runs in a later Drain. One mutex guards this state and is released while callbacks run.
 */
#include "Runtime/MainThreadQueue.hpp"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "Runtime/Log.hpp"

namespace Runtime {

MainThreadQueue& MainThreadQueue::Instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::ResetForTests() {
    MainThreadQueue& queue = Instance();
    // Clear takes the same mutex, so it has to finish before the lock below is taken.
    queue.Clear();
    const std::lock_guard lock(queue.mutex_);
    queue.nowTicks_ = 0;
    queue.nextTimerSequence_ = 0;
    queue.mainThread_ = std::this_thread::get_id();
}

// The thread that first calls Instance counts as the main thread until SetMainThread says
// otherwise.
MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

MainThreadQueue::~MainThreadQueue() { Clear(); }

void MainThreadQueue::Clear() {
    // Dropped work may own suspended tasks whose destruction posts or cancels more work,
    // so the containers are emptied outside the lock until nothing is left.
    for (;;) {
        // Declared outside the locked block, so the swapped-out work is destroyed after the mutex
        // is released.
        std::deque<Work> ready;
        std::map<std::pair<std::int64_t, std::uint64_t>, Work> timers;
        {
            const std::lock_guard lock(mutex_);
            if (ready_.empty() && timers_.empty()) {
                return;
            }
            ready.swap(ready_);
            timers.swap(timers_);
        }
    }
}

std::int64_t MainThreadQueue::SecondsToTicks(const double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(TicksPerSecond)));
}

void MainThreadQueue::Post(Work work) {
    if (!work) {
        return;
    }
    const std::lock_guard lock(mutex_);
    ready_.push_back(std::move(work));
}

void MainThreadQueue::PostDelayed(const double seconds, Work work) {
    if (!work) {
        return;
    }
    if (seconds <= 0.0) {
        Post(std::move(work));
        return;
    }
    // Timers run unlocked, so Post can take the mutex here.
    AddTimer(seconds, [this, work = std::move(work)]() mutable { Post(std::move(work)); });
}

void MainThreadQueue::AddTimer(const double seconds, Work timer) {
    if (!timer) {
        return;
    }
    const std::int64_t delay = seconds > 0.0 ? SecondsToTicks(seconds) : 0;
    const std::lock_guard lock(mutex_);
    // The sequence number keeps keys unique; without it, emplace would drop a second timer due on
    // the same tick. It also runs such timers in the order they were added.
    timers_.emplace(std::make_pair(nowTicks_ + delay, nextTimerSequence_++), std::move(timer));
}

void MainThreadQueue::Advance(const double seconds) {
    // Zero or negative time leaves the clock alone but still runs timers that are already due.
    const std::int64_t delta = seconds > 0.0 ? SecondsToTicks(seconds) : 0;
    {
        const std::lock_guard lock(mutex_);
        nowTicks_ += delta;
    }
    // One timer at a time: a timer may add timers (or cancel work) as it runs.
    for (;;) {
        // The clock already stands at its final value, so new timers count from there: in an
        // advance from tick 90 to 150, a timer due at 100 that adds a delay of 20 gets due tick
        // 170.
        Work timer;
        {
            const std::lock_guard lock(mutex_);
            if (timers_.empty() || timers_.begin()->first.first > nowTicks_) {
                return;
            }
            // Taken out and erased before it runs, so the callback is free to change the map.
            timer = std::move(timers_.begin()->second);
            timers_.erase(timers_.begin());
        }
        try {
            timer();
        } catch (const std::exception& e) {
            Log(LogLevel::Error, std::string("Unhandled exception in a timer callback: ") + e.what());
        } catch (...) {
            Log(LogLevel::Error, "Unhandled exception in a timer callback.");
        }
    }
}

std::size_t MainThreadQueue::Drain() {
    // Most frames queue nothing: return before a deque (which allocates even when empty)
    // is built and swapped in.
    {
        const std::lock_guard lock(mutex_);
        if (ready_.empty()) {
            return 0;
        }
    }
    std::deque<Work> batch;
    {
        const std::lock_guard lock(mutex_);
        // Work posted by the callbacks below lands in the emptied ready_ and waits for the next
        // Drain, so a callback that reposts itself cannot keep this one going.
        batch.swap(ready_);
    }
    std::size_t ran = 0;
    while (!batch.empty()) {
        Work work = std::move(batch.front());
        batch.pop_front();
        // Counted before the call, so work that throws is included in the result.
        ++ran;
        try {
            work();
        } catch (const std::exception& e) {
            Log(LogLevel::Error, std::string("Unhandled exception in a main-thread callback: ") + e.what());
        } catch (...) {
            Log(LogLevel::Error, "Unhandled exception in a main-thread callback.");
        }
    }
    return ran;
}

double MainThreadQueue::Now() const {
    return static_cast<double>(NowTicks()) / static_cast<double>(TicksPerSecond);
}

std::int64_t MainThreadQueue::NowTicks() const {
    const std::lock_guard lock(mutex_);
    return nowTicks_;
}

std::size_t MainThreadQueue::PendingCount() const {
    const std::lock_guard lock(mutex_);
    // Neither timers nor the batch a running Drain has already taken are included.
    return ready_.size();
}

std::size_t MainThreadQueue::TimerCount() const {
    const std::lock_guard lock(mutex_);
    return timers_.size();
}

bool MainThreadQueue::IsMainThread() const {
    const std::lock_guard lock(mutex_);
    return mainThread_ == std::this_thread::get_id();
}

void MainThreadQueue::SetMainThread() {
    const std::lock_guard lock(mutex_);
    mainThread_ = std::this_thread::get_id();
}

}  // namespace Runtime
