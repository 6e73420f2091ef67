/*
 * Checks a time service that takes epoch times from the shared clock and works out weekdays and
 * countdown texts from its arguments. A manual clock is installed before each test, so the results
 * do not depend on the machine's time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Pemble/Shared/Services/Time/TimeService.hpp"
#include "Runtime/Clock.hpp"

using namespace Pemble::Shared;
using Runtime::DateTime;
using Runtime::DateTimeKind;
using Runtime::TimeSpan;

namespace {

class TimeServiceTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::SetClock(clock); }
    void TearDown() override { Runtime::ResetClockForTests(); }

    std::shared_ptr<Runtime::ManualClock> clock = std::make_shared<Runtime::ManualClock>();
    TimeService service;
};

TEST_F(TimeServiceTest, EpochTimesCutTheFractionOff) {
    clock->SetUtcNow(DateTime(1970, 1, 1, 0, 0, 1, 999, DateTimeKind::Utc));
    // The clock stands 1.999 s after the epoch: the seconds are cut to 1, not rounded to 2, while
    // the milliseconds keep the full 1999.
    EXPECT_EQ(service.GetCurrentTimeInSeconds(), 1);
    EXPECT_EQ(service.GetCurrentTimeInMillis(), 1999);

    clock->SetUtcNow(DateTime(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(service.GetCurrentTimeInSeconds(), 1709294400);
    EXPECT_EQ(service.GetCurrentDateTimeUtc(), DateTime(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc));
    // Before the epoch the cut goes toward zero.
    clock->SetUtcNow(DateTime(1969, 12, 31, 23, 59, 58, 500, DateTimeKind::Utc));
    // This is 1.5 s before the epoch, so rounding down would have given -2.
    EXPECT_EQ(service.GetCurrentTimeInSeconds(), -1);
}

TEST_F(TimeServiceTest, DayOfWeek) {
    EXPECT_EQ(service.GetDayOfWeek(DateTime(1970, 1, 1, DateTimeKind::Utc)), Runtime::DayOfWeek::Thursday);
    EXPECT_EQ(service.GetDayOfWeek(DateTime(2024, 3, 3, DateTimeKind::Utc)), Runtime::DayOfWeek::Sunday);
}

TEST_F(TimeServiceTest, CountdownTexts) {
    struct Case {
        TimeSpan span;
        std::string text;
    };
    // The hours choose the format. Above zero, the text is hours and minutes with the hours
    // unpadded, so 2:03:00 gives "2:03"; otherwise it is minutes and seconds, so 0:04:07 gives
    // "04:07".
    const std::vector<Case> cases = {
        {TimeSpan(0, 4, 7), "04:07"},
        {TimeSpan(1, 0, 5, 9), "05:09"},  // whole days are not shown
        {TimeSpan(2, 3, 0), "2:03"},
        {TimeSpan(23, 59, 59), "23:59"},
        {TimeSpan(0, 0, 0), "00:00"},
        {TimeSpan(0, -5, -9), "-05:-09"},  // negative spans give negative components
        {TimeSpan(-2, -3, 0), "-03:00"},  // negative hours show minutes and seconds
    };
    for (const Case& c : cases) {
        EXPECT_EQ(service.GetCountDownTimer(c.span), c.text) << c.span.Ticks();
    }
}

}  // namespace
