/*
 * Supplies wall-clock time as whole seconds or milliseconds since 1 January 1970 UTC, simple
 * calendar checks, and a running time from a stopwatch started when this object is constructed.
 */
#include "Pemble/Shared/RUVO/Tracking/TrackingTimeUtil.hpp"

namespace Vesk::Pemble::Shared {

TrackingTimeUtil::TrackingTimeUtil()
    : epochStart(1970, 1, 1, 0, 0, 0, Runtime::DateTimeKind::Utc), stopwatch(Runtime::Stopwatch::StartNew()) {}

std::int64_t TrackingTimeUtil::GetCurrentTimeInSeconds() const {
    // The integer division drops the fraction: 1.9 seconds after the epoch gives 1.
    return (Runtime::DateTime::UtcNow() - epochStart).Ticks() / Runtime::TimeSpan::TicksPerSecond;
}

std::int64_t TrackingTimeUtil::GetCurrentTimeInMilliseconds() const {
    return (Runtime::DateTime::UtcNow() - epochStart).Ticks() / Runtime::TimeSpan::TicksPerMillisecond;
}

Runtime::DateTime TrackingTimeUtil::GetCurrentDateTimeUtc() const {
    return Runtime::DateTime::UtcNow();
}

Runtime::DayOfWeek TrackingTimeUtil::GetDayOfWeek(const Runtime::DateTime& date) const {
    return date.DayOfWeek();
}

bool TrackingTimeUtil::IsWeekend(Runtime::DayOfWeek day) const {
    return day == Runtime::DayOfWeek::Saturday || day == Runtime::DayOfWeek::Sunday;
}

// Counts from the construction of this object, so creating it late makes the startup time shorter.
Runtime::TimeSpan TrackingTimeUtil::GetTimeSinceStartup() const {
    return stopwatch.Elapsed();
}

}  // namespace Vesk::Pemble::Shared
