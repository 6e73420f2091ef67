#pragma once
// Clocks: the system clock, and a hand-driven one for tests and tools.
#include <Runtime/DateTime.hpp>
#include <Runtime/Stopwatch.hpp>
#include <Runtime/TimeSpan.hpp>

#include <cstdint>

namespace Vesk::Shared::Common {

class ITimeProvider {
public:
    virtual ~ITimeProvider() = default;
    virtual Runtime::DateTime UtcNow() const = 0;
    virtual Runtime::DateTime Now() const = 0;
    virtual Runtime::TimeSpan TimeSinceStartup() const = 0;
};

// Whole milliseconds since 1970-01-01T00:00:00Z of the provider's UtcNow.
std::int64_t GetUnixTimeInMilliseconds(const ITimeProvider& timeProvider);

}  // namespace Vesk::Shared::Common

namespace Vesk::Shared::Common::TimeProviders {

// The system clock at each call; TimeSinceStartup counts from construction, on the
// monotonic clock.
class TimeProvider final : public ITimeProvider {
public:
    TimeProvider() : stopwatch_(Runtime::Stopwatch::StartNew()) {}

    Runtime::DateTime UtcNow() const override { return Runtime::DateTime::UtcNow(); }
    Runtime::DateTime Now() const override { return Runtime::DateTime::Now(); }
    Runtime::TimeSpan TimeSinceStartup() const override { return stopwatch_.Elapsed(); }

private:
    Runtime::Stopwatch stopwatch_;
};

// Answers whatever was set: at construction the smallest date and zero time since
// start-up.
class ManualTimeProvider final : public ITimeProvider {
public:
    ManualTimeProvider() = default;
    explicit ManualTimeProvider(const Runtime::DateTime time) { SetTime(time); }

    Runtime::DateTime UtcNow() const override { return utcNow_; }
    Runtime::DateTime Now() const override { return now_; }
    Runtime::TimeSpan TimeSinceStartup() const override { return timeSinceStartup_; }
    void SetUtcNow(const Runtime::DateTime value) noexcept { utcNow_ = value; }
    void SetNow(const Runtime::DateTime value) noexcept { now_ = value; }
    void SetTimeSinceStartup(const Runtime::TimeSpan value) noexcept { timeSinceStartup_ = value; }

    // Both clocks take the same value (no zone conversion); the time since start-up
    // becomes zero.
    void SetTime(Runtime::DateTime time) noexcept;
    // Moves all three by the span (back when negative). A result out of range throws
    // and changes nothing.
    void FastForward(Runtime::TimeSpan span);

private:
    Runtime::DateTime utcNow_;
    Runtime::DateTime now_;
    Runtime::TimeSpan timeSinceStartup_;
};

}  // namespace Vesk::Shared::Common::TimeProviders
