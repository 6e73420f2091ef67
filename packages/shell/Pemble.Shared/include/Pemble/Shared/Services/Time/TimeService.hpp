#pragma once
#include "Pemble/Shared/Services/Time/ITimeService.hpp"

namespace Pemble::Shared {

// Reads the runtime's installed clock (tests install a manual one).
class TimeService final : public ITimeService {
public:
    TimeService();

    std::int64_t GetCurrentTimeInSeconds() const override;
    std::int64_t GetCurrentTimeInMillis() const override;
    Runtime::DateTime GetCurrentDateTimeUtc() const override;
    Runtime::DayOfWeek GetDayOfWeek(const Runtime::DateTime& day) const override;
    std::string GetCountDownTimer(const Runtime::TimeSpan& span) const override;

private:
    Runtime::DateTime epochStart;
};

}  // namespace Pemble::Shared
