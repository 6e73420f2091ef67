#pragma once
#include "Pemble/Shared/RUVO/Tracking/ITimeProvider.hpp"
#include "Runtime/Stopwatch.hpp"

namespace Vesk::Pemble::Shared {

// ITimeProvider over the runtime's clock; its stopwatch starts when the object is made.
class TrackingTimeUtil final : public ITimeProvider {
public:
    TrackingTimeUtil();

    std::int64_t GetCurrentTimeInSeconds() const override;
    std::int64_t GetCurrentTimeInMilliseconds() const override;
    Runtime::DateTime GetCurrentDateTimeUtc() const override;
    Runtime::DayOfWeek GetDayOfWeek(const Runtime::DateTime& date) const override;
    bool IsWeekend(Runtime::DayOfWeek day) const override;
    Runtime::TimeSpan GetTimeSinceStartup() const override;

private:
    const Runtime::DateTime epochStart;
    Runtime::Stopwatch stopwatch;
};

}  // namespace Vesk::Pemble::Shared
