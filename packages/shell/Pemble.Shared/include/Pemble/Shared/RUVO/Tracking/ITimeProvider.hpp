#pragma once
// The shell's clock for time stamps: UTC epoch time, weekdays and time since start-up.
#include <cstdint>

#include "Runtime/DateTime.hpp"
#include "Runtime/TimeSpan.hpp"

namespace Vesk::Pemble::Shared {

class ITimeProvider {
public:
    virtual ~ITimeProvider() = default;

    // Whole seconds from 1970-01-01 00:00:00 UTC to now, the fraction cut off.
    virtual std::int64_t GetCurrentTimeInSeconds() const = 0;
    // Whole milliseconds from 1970-01-01 00:00:00 UTC to now, the fraction cut off.
    virtual std::int64_t GetCurrentTimeInMilliseconds() const = 0;
    virtual Runtime::DateTime GetCurrentDateTimeUtc() const = 0;
    virtual Runtime::DayOfWeek GetDayOfWeek(const Runtime::DateTime& date) const = 0;
    virtual bool IsWeekend(Runtime::DayOfWeek day) const = 0;
    // Time since this provider was made.
    virtual Runtime::TimeSpan GetTimeSinceStartup() const = 0;
};

}  // namespace Vesk::Pemble::Shared
