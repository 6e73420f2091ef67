#pragma once
#include <cstdint>
#include <string>

#include "Runtime/DateTime.hpp"
#include "Runtime/TimeSpan.hpp"

namespace Pemble::Shared {

// Wall-clock time in UTC and countdown texts.
class ITimeService {
public:
    virtual ~ITimeService() = default;

    // Whole seconds from 1970-01-01 00:00:00 UTC to now, the fraction cut off.
    virtual std::int64_t GetCurrentTimeInSeconds() const = 0;
    // Whole milliseconds from 1970-01-01 00:00:00 UTC to now, the fraction cut off.
    virtual std::int64_t GetCurrentTimeInMillis() const = 0;
    virtual Runtime::DateTime GetCurrentDateTimeUtc() const = 0;
    virtual Runtime::DayOfWeek GetDayOfWeek(const Runtime::DateTime& day) const = 0;
    // "mm:ss" while the span's hours component is at most 0, else "h:mm"; whole days are
    // not shown.
    virtual std::string GetCountDownTimer(const Runtime::TimeSpan& span) const = 0;
};

}  // namespace Pemble::Shared
