/*
 * Supplies the current time and measures elapsed time through one replaceable clock.
 * CurrentClock() hands out the installed clock, or the system clock when none is installed, and
 * Stopwatch takes its readings from it. Installing a ManualClock therefore controls both wall time
 * and stopwatches. One mutex guards the installed pointer, and each ManualClock guards its own
 * time with another.
 */
#include "Runtime/Clock.hpp"

#include <chrono>

#include "Runtime/Stopwatch.hpp"

namespace Runtime {
namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// A function-local static is built on first use, so clocks can be requested during static
// initialisation of other files.
std::mutex& ClockMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const Clock>& InstalledClock() {
    static std::shared_ptr<const Clock> clock;
    return clock;
}

const std::shared_ptr<const Clock>& TheSystemClock() {
    static const std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

}  // namespace

DateTime SystemClock::UtcNow() const {
    const auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime(DateTime::UnixEpochTicks + sinceEpoch.count(), DateTimeKind::Utc);
}

// The steady clock does not follow changes to the system time. Its origin is arbitrary, so only
// differences between readings mean anything.
std::int64_t SystemClock::MonotonicTicks() const {
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock(const DateTime utcNow) : utcNow_(DateTime::SpecifyKind(utcNow, DateTimeKind::Utc)) {}

DateTime ManualClock::UtcNow() const {
    const std::lock_guard lock(mutex_);
    return utcNow_;
}

std::int64_t ManualClock::MonotonicTicks() const {
    const std::lock_guard lock(mutex_);
    return monotonicTicks_;
}

// Leaves monotonicTicks_ alone: a jump in wall time does not count as elapsed time.
void ManualClock::SetUtcNow(const DateTime utcNow) {
    const std::lock_guard lock(mutex_);
    utcNow_ = DateTime::SpecifyKind(utcNow, DateTimeKind::Utc);
}

void ManualClock::Advance(const TimeSpan span) {
    const std::lock_guard lock(mutex_);
    // Add throws when the result leaves the date range, so it runs first; the monotonic count is
    // then still unchanged.
    utcNow_ = utcNow_.Add(span);
    monotonicTicks_ += span.Ticks();
}

std::shared_ptr<const Clock> CurrentClock() {
    const std::lock_guard lock(ClockMutex());
    const std::shared_ptr<const Clock>& installed = InstalledClock();
    // The returned pointer is copied while the lock is held, and it keeps the clock alive for the
    // caller even if SetClock replaces it meanwhile.
    return installed ? installed : TheSystemClock();
}

void SetClock(std::shared_ptr<const Clock> clock) {
    const std::lock_guard lock(ClockMutex());
    InstalledClock() = std::move(clock);
}

void ResetClockForTests() { SetClock(nullptr); }

// ---- Stopwatch ----

Stopwatch Stopwatch::StartNew() {
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
}

// Starting a running stopwatch does nothing, so the first start time stands.
void Stopwatch::Start() {
    if (!running_) {
        startedAt_ = CurrentClock()->MonotonicTicks();
        running_ = true;
    }
}

void Stopwatch::Stop() {
    if (running_) {
        // Adds to earlier runs: 30 ticks, a pause, then 20 ticks gives 50.
        elapsed_ += CurrentClock()->MonotonicTicks() - startedAt_;
        running_ = false;
    }
}

void Stopwatch::Reset() {
    elapsed_ = 0;
    running_ = false;
}

void Stopwatch::Restart() {
    elapsed_ = 0;
    // Start() ignores a running stopwatch, so the flag must be cleared first.
    running_ = false;
    Start();
}

std::int64_t Stopwatch::ElapsedTicks() const {
    return running_ ? elapsed_ + (CurrentClock()->MonotonicTicks() - startedAt_) : elapsed_;
}

TimeSpan Stopwatch::Elapsed() const { return TimeSpan(ElapsedTicks()); }

std::int64_t Stopwatch::ElapsedMilliseconds() const { return ElapsedTicks() / TimeSpan::TicksPerMillisecond; }

}  // namespace Runtime
