/*
 * Supplies the current UTC time, also as whole seconds or milliseconds since the start of 1970,
 * and formats countdowns. Both counts are derived from GetCurrentDateTimeUtc.
 */
#include "Pemble/Shared/Services/Time/TimeService.hpp"

#include "Runtime/Format.hpp"

namespace Pemble::Shared {

TimeService::TimeService() : epochStart(1970, 1, 1, 0, 0, 0, Runtime::DateTimeKind::Utc) {}

std::int64_t TimeService::GetCurrentTimeInSeconds() const {
    // Integer division truncates toward zero, as cutting off the fraction does.
    return (GetCurrentDateTimeUtc() - epochStart).Ticks() / Runtime::TimeSpan::TicksPerSecond;
}

std::int64_t TimeService::GetCurrentTimeInMillis() const {
    return (GetCurrentDateTimeUtc() - epochStart).Ticks() / Runtime::TimeSpan::TicksPerMillisecond;
}

Runtime::DateTime TimeService::GetCurrentDateTimeUtc() const { return Runtime::DateTime::UtcNow(); }

Runtime::DayOfWeek TimeService::GetDayOfWeek(const Runtime::DateTime& day) const { return day.DayOfWeek(); }

std::string TimeService::GetCountDownTimer(const Runtime::TimeSpan& span) const {
    // Below one hour the text shows minutes and seconds, from one hour on hours and minutes: 5
    // minutes 7 seconds gives 05:07, and 2 hours 5 minutes gives 2:05.
    if (span.Hours() <= 0) {
        return Runtime::Format("{0:00}:{1:00}", span.Minutes(), span.Seconds());
    }
    return Runtime::Format("{0}:{1:00}", span.Hours(), span.Minutes());
}

}  // namespace Pemble::Shared
