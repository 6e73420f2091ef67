#pragma once
// Where "now" comes from. DateTime::UtcNow and Stopwatch read the installed clock; tests
// install a ManualClock and move it by hand.
#include <cstdint>
#include <memory>
#include <mutex>

#include "Runtime/DateTime.hpp"

namespace Runtime {

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime UtcNow() const = 0;
    // Monotonic 100-ns ticks from an arbitrary origin.
    virtual std::int64_t MonotonicTicks() const = 0;
};

// The system clock and steady clock.
class SystemClock final : public Clock {
public:
    DateTime UtcNow() const override;
    std::int64_t MonotonicTicks() const override;
};

// A clock that moves only when told to. Thread-safe.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime utcNow = DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    DateTime UtcNow() const override;
    std::int64_t MonotonicTicks() const override;

    void SetUtcNow(DateTime utcNow);
    // Moves both the wall clock and the monotonic clock on.
    void Advance(TimeSpan span);

private:
    mutable std::mutex mutex_;
    DateTime utcNow_;
    std::int64_t monotonicTicks_ = 0;
};

// The installed clock (shared, so a clock replaced meanwhile stays valid for the caller).
std::shared_ptr<const Clock> CurrentClock();
// Installs clock; null restores the system clock.
void SetClock(std::shared_ptr<const Clock> clock);
void ResetClockForTests();

}  // namespace Runtime
