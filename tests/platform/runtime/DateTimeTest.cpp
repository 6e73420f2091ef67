/*
 * Pins down the runtime's dates, durations, formats and clocks by exact values. Most tests are
 * plain calculations on ticks of 100 nanoseconds, compared as text, as Unix time or part by part,
 * and they include the ends of the ranges and the errors beyond them. Many go through a table of
 * cases in one loop and name the failing case in the message. Two places change state of the whole
 * process and have to put it back: the local zone fixture with TZ, and the clock test with the
 * installed clock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "Runtime/Clock.hpp"
#include "Runtime/DateTime.hpp"
#include "Runtime/Exceptions.hpp"
#include "Runtime/Format.hpp"
#include "Runtime/Guid.hpp"
#include "Runtime/Stopwatch.hpp"
#include "Runtime/TimeSpan.hpp"

namespace {

using Runtime::DateTime;
using Runtime::DateTimeKind;
using Runtime::TimeSpan;

TEST(DateTime, TicksAndUnixTime) {
    const DateTime epoch(1970, 1, 1, DateTimeKind::Utc);
    EXPECT_EQ(epoch.Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(1'798'377'722'000).ToIsoString(), "2026-12-27T13:22:02.0000000Z");
    EXPECT_EQ(DateTime(2026, 12, 27, 13, 22, 2, DateTimeKind::Utc).ToUnixTimeMilliseconds(), 1'798'377'722'000);
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(-1).ToUnixTimeMilliseconds(), -1);
    // The text ends without a Z because this value has no UTC kind.
    EXPECT_EQ(DateTime::MaxValue().ToIsoString(), "9999-12-31T23:59:59.9999999");
    // 31 days of January and 29 of February make 60.
    EXPECT_EQ(DateTime(2024, 2, 29).DayOfYear(), 60);
    EXPECT_EQ(DateTime(2026, 12, 27).DayOfWeek(), Runtime::DayOfWeek::Sunday);
    EXPECT_THROW(DateTime(2023, 2, 29), Runtime::ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(-1), Runtime::ArgumentOutOfRangeException);
}

// Century years are leap years only every 400 years: 1900 and 2100 are not, 2000 is.
TEST(DateTime, CenturyLeapYears) {
    struct Case {
        int year;
        bool leap;
    };
    for (const Case c : {Case{1900, false}, Case{2000, true}, Case{2100, false}, Case{2400, true},
                         Case{2024, true}, Case{2023, false}}) {
        EXPECT_EQ(DateTime::IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DateTime::DaysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
        // In a leap year 29 February lies between the two dates, which makes the step two days
        // long.
        EXPECT_EQ((DateTime(c.year, 3, 1) - DateTime(c.year, 2, 28)).TotalDays(), c.leap ? 2.0 : 1.0)
            << c.year;
        EXPECT_EQ(DateTime(c.year, 12, 31).DayOfYear(), c.leap ? 366 : 365) << c.year;
    }
    EXPECT_THROW(DateTime(1900, 2, 29), Runtime::ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2100, 2, 29), Runtime::ArgumentOutOfRangeException);
    // Day counts across the century years, against Unix time.
    EXPECT_EQ(DateTime(2100, 3, 1, DateTimeKind::Utc).ToUnixTimeSeconds(), 4'107'542'400);
    // 1 January 1900 is -2208988800; 59 days of 86400 seconds later gives -2203891200, so February
    // had 28 days. One second less has to fall on 28 February.
    EXPECT_EQ(DateTime(1900, 3, 1, DateTimeKind::Utc).ToUnixTimeSeconds(), -2'203'891'200);
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(4'107'542'400).ToString("yyyy-MM-dd"), "2100-03-01");
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(-2'203'891'200 - 1).ToString("yyyy-MM-dd HH:mm:ss"),
              "1900-02-28 23:59:59");
    EXPECT_EQ(DateTime(2100, 3, 1).DayOfWeek(), Runtime::DayOfWeek::Monday);
    EXPECT_EQ(DateTime(1900, 3, 1).DayOfWeek(), Runtime::DayOfWeek::Thursday);
}

// Instants before 1970 have negative Unix times, rounded towards the past.
TEST(DateTime, UnixTimeBefore1970) {
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(-1).ToIsoString(), "1969-12-31T23:59:59.9990000Z");
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(-2'208'988'800'000).ToIsoString(),
              "1900-01-01T00:00:00.0000000Z");
    EXPECT_EQ(DateTime(1900, 1, 1, DateTimeKind::Utc).ToUnixTimeMilliseconds(), -2'208'988'800'000);
    EXPECT_EQ(DateTime(1969, 12, 31, DateTimeKind::Utc).ToUnixTimeMilliseconds(), -86'400'000);
    // Half a millisecond before the epoch is in the millisecond before it.
    const DateTime justBefore = DateTime(1970, 1, 1, DateTimeKind::Utc).AddTicks(-5'000);
    // A millisecond has 10000 ticks, so this is -0.5 ms. Rounding towards the past gives -1, where
    // plain integer division would cut it to 0.
    EXPECT_EQ(justBefore.ToUnixTimeMilliseconds(), -1);
    EXPECT_EQ(justBefore.ToUnixTimeSeconds(), -1);
    // -1500 ms is -1.5 s and goes down to -2, not to -1.
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(-1'500).ToUnixTimeSeconds(), -2);
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(-1).ToString("yyyy-MM-dd HH:mm:ss"), "1969-12-31 23:59:59");
}

// A local time zone two hours east of UTC for the length of a test.
class LocalZoneTest : public ::testing::Test {
protected:
    // In TZ the sign tells what to add to local time to reach UTC, so "UTC-02" lies two hours
    // east. The old value is copied before it is overwritten, and tzset makes the C library read
    // the new one.
    void SetUp() override {
        if (const char* zone = std::getenv("TZ")) {
            saved_ = zone;
        }
        ::setenv("TZ", "UTC-02", 1);
        ::tzset();
    }
    // An empty saved_ means that TZ was not set before, so it is removed again and not set to an
    // empty text.
    void TearDown() override {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> saved_;
};

// Only "U" converts to UTC (an unspecified time as local); "u", "R" and "r" print the time
// as it is.
TEST_F(LocalZoneTest, OnlyTheUniversalFullFormatConverts) {
    // One clock reading with three kinds, so a difference in the output can come only from the
    // kind.
    const DateTime local(2026, 3, 7, 9, 5, 4, DateTimeKind::Local);
    const DateTime utc(2026, 3, 7, 9, 5, 4, DateTimeKind::Utc);
    const DateTime unspecified(2026, 3, 7, 9, 5, 4);
    struct Case {
        DateTime value;
        const char* format;
        const char* expected;
    };
    // 09:05:04 two hours east of UTC is 07:05:04 in UTC, which is what "U" prints for the local
    // and the unspecified value; the UTC value stays at 09:05:04.
    const Case cases[] = {
        {local, "u", "2026-03-07 09:05:04Z"},
        {local, "R", "Sat, 07 Mar 2026 09:05:04 GMT"},
        {local, "r", "Sat, 07 Mar 2026 09:05:04 GMT"},
        {local, "U", "Saturday, 07 March 2026 07:05:04"},
        {unspecified, "U", "Saturday, 07 March 2026 07:05:04"},
        {unspecified, "u", "2026-03-07 09:05:04Z"},
        {utc, "U", "Saturday, 07 March 2026 09:05:04"},
        {utc, "R", "Sat, 07 Mar 2026 09:05:04 GMT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToString(c.format), c.expected) << c.format;
    }
    EXPECT_EQ(local.ToIsoString(), "2026-03-07T09:05:04.0000000+02:00");
}

TEST(DateTime, IsoTextRoundTrips) {
    // 5 ms and 7 ticks give the fraction .0050007, which needs all seven digits to survive the
    // trip.
    const DateTime values[] = {
        DateTime(2026, 12, 27, 13, 22, 2, DateTimeKind::Utc),
        DateTime(2026, 12, 27, 13, 22, 2, 5, DateTimeKind::Unspecified).AddTicks(7),
        DateTime(1, 1, 1, DateTimeKind::Utc),
    };
    for (const DateTime& value : values) {
        const std::string text = value.ToIsoString();
        const DateTime parsed = DateTime::ParseIso(text);
        EXPECT_EQ(parsed, value) << text;
        // The kind comes back from the end of the text: Z gives Utc, no suffix gives Unspecified,
        // and the offset of a local time, below, gives Local.
        EXPECT_EQ(parsed.Kind(), value.Kind()) << text;
        EXPECT_EQ(parsed.ToIsoString(), text);
    }
    const DateTime local = DateTime(2026, 6, 1, 8, 0, 0, DateTimeKind::Utc).ToLocalTime();
    EXPECT_EQ(DateTime::ParseIso(local.ToIsoString()), local);
    EXPECT_EQ(DateTime::ParseIso(local.ToIsoString()).Kind(), DateTimeKind::Local);
}

TEST(DateTime, ParsesTheAcceptedFormsAndRejectsTheRest) {
    EXPECT_EQ(DateTime::ParseIso("2026-12-27"), DateTime(2026, 12, 27));
    EXPECT_EQ(DateTime::ParseIso("2026-12-27 13:22"), DateTime(2026, 12, 27, 13, 22, 0));
    EXPECT_EQ(DateTime::ParseIso("2026-12-27T13:22:02.5Z"), DateTime(2026, 12, 27, 13, 22, 2, 500, DateTimeKind::Utc));
    // 15:22:02 at +02:00 is 13:22:02 in UTC. Converting before the comparison makes the check hold
    // in any time zone of the machine.
    EXPECT_EQ(DateTime::ParseIso("2026-12-27T15:22:02+02:00").ToUniversalTime(),
              DateTime(2026, 12, 27, 13, 22, 2, DateTimeKind::Utc));
    // Among these are a month and an hour out of range, a day that February does not have, a point
    // without digits, text after the Z and a year of two digits.
    for (const char* bad : {"", "2026-13-01", "2026-02-30", "2026-12-27T25:00", "2026-12-27T13:22:02.", "2026-12-27Tx",
                            "2026-12-27T13:22:02Zjunk", "26-12-27"}) {
        DateTime ignored;
        EXPECT_FALSE(DateTime::TryParseIso(bad, ignored)) << bad;
    }
    try {
        (void)DateTime::ParseIso("nope");
        // Reached only if nothing was thrown. ParseIso throws and quotes the text, where
        // TryParseIso only returns false.
        ADD_FAILURE();
    } catch (const Runtime::FormatException& e) {
        EXPECT_STREQ(e.what(), "String 'nope' was not recognized as a valid DateTime.");
    }
}

TEST(DateTime, CustomAndStandardFormats) {
    // Day, month, hour, minute and second are single digits, so that one-letter and two-letter
    // specifiers give different text, such as 7 and 07.
    const DateTime value(2026, 3, 7, 9, 5, 4, 120, DateTimeKind::Utc);
    struct Case {
        const char* format;
        const char* expected;
    };
    // "fff" keeps the trailing zero of 120 ms and "FFF" drops it. Quotes and a backslash let
    // letters through as plain text.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm", "2026-03-07 09:05"},
        {"yyyy-MM-dd HH-mm-ss", "2026-03-07 09-05-04"},
        {"d/M/yy h:m:s tt", "7/3/26 9:5:4 AM"},
        {"dddd, MMMM dd", "Saturday, March 07"},
        {"HH:mm:ss.fff", "09:05:04.120"},
        {"ss.FFF", "04.12"},
        {"'at' HH\\h", "at 09h"},
        {"s", "2026-03-07T09:05:04"},
        {"u", "2026-03-07 09:05:04Z"},
        {"G", "03/07/2026 09:05:04"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(value.ToString(c.format), c.expected) << c.format;
    }
    // With no fraction at all, "FFF" takes the point before it away as well.
    EXPECT_EQ(DateTime(2026, 3, 7, 9, 5, 4).ToString("ss.FFF"), "04");
    // Only the first colon in a placeholder separates index and format; later ones belong to the
    // format. The duration's colon is escaped, the date's need not be.
    EXPECT_EQ(Runtime::Format("{0}/{1:yyyy-MM-dd HH-mm-ss}.bin {2:mm\\:ss} {3}", "dir", value, TimeSpan(0, 2, 5),
                              Runtime::Guid()),
              "dir/2026-03-07 09-05-04.bin 02:05 00000000-0000-0000-0000-000000000000");
    EXPECT_THROW((void)value.ToString("Q"), Runtime::FormatException);
}

TEST(DateTime, ArithmeticClampsMonthsAndRoundsToMilliseconds) {
    const DateTime jan31(2024, 1, 31);
    // February 2024 has no 31st, so the day is clamped to the 29th. Going through 31 January 2025
    // the same step ends on the 28th, and December needs no clamping.
    EXPECT_EQ(jan31.AddMonths(1), DateTime(2024, 2, 29));
    EXPECT_EQ(jan31.AddYears(1).AddMonths(1), DateTime(2025, 2, 28));
    EXPECT_EQ(jan31.AddMonths(-1), DateTime(2023, 12, 31));
    // 1.0004 s is 1000.4 ms and is rounded to 1000 whole milliseconds before it is added.
    EXPECT_EQ(jan31.AddSeconds(1.0004) - jan31, TimeSpan::FromMilliseconds(1000));
    EXPECT_EQ(jan31.AddDays(-0.5), DateTime(2024, 1, 30, 12, 0, 0));
    EXPECT_EQ((DateTime(2024, 3, 1) - DateTime(2024, 2, 1)).TotalDays(), 29.0);
    EXPECT_LT(DateTime(2024, 1, 1), jan31);
    EXPECT_THROW((void)DateTime::MaxValue().AddTicks(1), Runtime::ArgumentOutOfRangeException);
}

TEST(TimeSpan, ComponentsAndText) {
    // Five arguments are days, hours, minutes, seconds and milliseconds; four leave out the
    // milliseconds, three start at the hours, and a single one counts ticks.
    const TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 3);
    EXPECT_EQ(span.Seconds(), 4);
    EXPECT_EQ(span.Milliseconds(), 5);
    EXPECT_DOUBLE_EQ(TimeSpan(0, 1, 30, 0).TotalHours(), 1.5);
    EXPECT_EQ(TimeSpan::FromSeconds(0.1).Ticks(), 1'000'000);

    struct Case {
        TimeSpan value;
        const char* format;
        const char* expected;
    };
    // Under the empty format, days and fraction appear only when they are not zero. In a custom
    // format, text between the specifiers has to be escaped or quoted.
    const Case cases[] = {
        {TimeSpan(0, 5, 7), "", "00:05:07"},
        {span, "", "1.02:03:04.0050000"},
        {-TimeSpan(0, 0, 90), "", "-00:01:30"},
        {TimeSpan(0, 12, 5), "mm\\:ss", "12:05"},
        {TimeSpan(1, 2, 3), "hh\\:mm\\:ss", "01:02:03"},
        {TimeSpan::FromMilliseconds(1234), "s\\.fff", "1.234"},
        {TimeSpan::FromMilliseconds(1200), "s\\.FFF", "1.2"},
        {TimeSpan(3, 4, 0, 0), "d' days'", "3 days"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToString(c.format), c.expected) << c.format;
    }
    // Unlike in a date format, a bare colon is an error here.
    EXPECT_THROW((void)span.ToString("mm:ss"), Runtime::FormatException);
    EXPECT_EQ(TimeSpan::MinValue().ToString(), "-10675199.02:48:05.4775808");
}

TEST(TimeSpan, GeneralFormatsAndSingleSpecifiers) {
    const TimeSpan span(1, 3, 16, 50, 500);
    struct Case {
        TimeSpan value;
        const char* format;
        const char* expected;
    };
    // "g" leaves out zero days, does not pad the hours and shortens the fraction; "G" prints the
    // days even at 0, two digits for the hours and seven for the fraction. A percent sign makes a
    // single letter a custom specifier, and those print no sign: the days of MinValue come out as
    // 10675199.
    const Case cases[] = {
        {span, "g", "1:3:16:50.5"},
        {span, "G", "1:03:16:50.5000000"},
        {TimeSpan(0, 0, 30), "g", "0:00:30"},
        {TimeSpan(0, 0, 30), "G", "0:00:00:30.0000000"},
        {-TimeSpan(0, 1, 2), "g", "-0:01:02"},
        {-TimeSpan(0, 1, 2), "G", "-0:00:01:02.0000000"},
        {TimeSpan(1), "g", "0:00:00.0000001"},
        {TimeSpan::MinValue(), "G", "-10675199:02:48:05.4775808"},
        {TimeSpan::MaxValue(), "g", "10675199:2:48:05.4775807"},
        {TimeSpan(3, 4, 0, 0), "%d", "3"},
        {TimeSpan(0, 5, 7), "%m", "5"},
        {TimeSpan(0, 12, 5), "%m", "12"},
        {TimeSpan(1, 2, 3), "%h", "1"},
        {TimeSpan(0, 0, 7), "%s", "7"},
        {TimeSpan::FromMilliseconds(1234), "%f", "2"},
        {TimeSpan::MinValue(), "%d", "10675199"},
        {TimeSpan(3, 4, 0, 0), "%d' days'", "3 days"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToString(c.format), c.expected) << c.format;
    }
    // A percent sign needs a specifier after it, so it may neither stand last nor be doubled.
    for (const char* bad : {"%", "%%", "d%"}) {
        EXPECT_THROW((void)span.ToString(bad), Runtime::FormatException) << bad;
    }
}

TEST(TimeSpan, DurationOfMinValueOverflows) {
    EXPECT_EQ(TimeSpan(-5).Duration(), TimeSpan(5));
    EXPECT_EQ(TimeSpan::MaxValue().Duration(), TimeSpan::MaxValue());
    // The negated MaxValue is one tick above MinValue, which makes it the longest negative span
    // that still has a duration.
    EXPECT_EQ((-TimeSpan::MaxValue()).Duration(), TimeSpan::MaxValue());
    try {
        (void)TimeSpan::MinValue().Duration();
        ADD_FAILURE() << "no overflow";
    } catch (const Runtime::OverflowException& e) {
        EXPECT_STREQ(e.what(),
                     "The duration cannot be returned for TimeSpan.MinValue because the absolute value of "
                     "TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    }
}

// Arithmetic past the tick range is an error, never a wrapped (undefined) value.
TEST(TimeSpan, ArithmeticOutsideTheRangeOverflows) {
    // Takes the operation as a callable, so that it runs inside the try block, and compares the
    // message word for word.
    const auto expectOverflow = [](const auto& operation, const char* text) {
        try {
            (void)operation();
            ADD_FAILURE() << "no overflow: " << text;
        } catch (const Runtime::OverflowException& e) {
            EXPECT_STREQ(e.what(), text);
        }
    };
    const char* tooLong = "TimeSpan overflowed because the duration is too long.";
    expectOverflow([] { return TimeSpan::MaxValue() + TimeSpan(1); }, tooLong);
    expectOverflow([] { return TimeSpan::MinValue() - TimeSpan(1); }, tooLong);
    expectOverflow([] {
        // The compound operator changes its left side, so it needs a variable, and it has to
        // report the same error as the plain minus.
        TimeSpan span = TimeSpan::MinValue();
        return span -= TimeSpan(1);
    }, tooLong);
    expectOverflow([] { return -TimeSpan::MinValue(); },
                   "Negating the minimum value of a twos complement number is invalid.");
    // The range has one more negative tick than positive ones, so its two ends add up to -1
    // without an overflow.
    EXPECT_EQ(TimeSpan::MaxValue() + TimeSpan::MinValue(), TimeSpan(-1));
}

// Dates and durations share the literal and fraction rules of their custom formats.
TEST(CustomFormat, UnfinishedLiteralsAndLongFractionsAreErrors) {
    const DateTime date(2026, 3, 7, 9, 5, 4);
    const TimeSpan span(0, 1, 2);
    // An unclosed quote, a backslash with nothing after it, and eight fraction digits where a tick
    // allows only seven.
    for (const char* format : {"HH'h", "HH\"h", "HH\\", "ss.ffffffff", "ss.FFFFFFFF"}) {
        EXPECT_THROW((void)date.ToString(format), Runtime::FormatException) << format;
    }
    for (const char* format : {"mm'm", "mm\"m", "mm\\", "s\\.ffffffff", "s\\.FFFFFFFF"}) {
        EXPECT_THROW((void)span.ToString(format), Runtime::FormatException) << format;
    }
    // Between quotes, specifier letters are copied as they are; only the second HH is replaced.
    EXPECT_EQ(date.ToString("\"HH\" HH"), "HH 09");
    EXPECT_EQ(span.ToString("\"mm \"mm"), "mm 01");
}

TEST(Clock, ManualClockDrivesNowAndStopwatch) {
    // The clock is shared: the runtime reads the installed one while the test moves it on through
    // its own pointer.
    auto clock = std::make_shared<Runtime::ManualClock>(DateTime(2026, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    Runtime::SetClock(clock);
    Runtime::Stopwatch stopwatch = Runtime::Stopwatch::StartNew();
    clock->Advance(TimeSpan::FromMilliseconds(1500));
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2026, 1, 1, 0, 0, 1, 500, DateTimeKind::Utc));
    EXPECT_EQ(stopwatch.ElapsedMilliseconds(), 1500);
    stopwatch.Stop();
    clock->Advance(TimeSpan::FromSeconds(1));
    // The second added after Stop does not count, so the value stays at 1500 ms.
    EXPECT_EQ(stopwatch.Elapsed(), TimeSpan::FromMilliseconds(1500));
    stopwatch.Restart();
    // Restart sets the time back to zero and runs on; as the manual clock has not moved since,
    // exactly 0 ticks have passed.
    EXPECT_EQ(stopwatch.ElapsedTicks(), 0);
    EXPECT_TRUE(stopwatch.IsRunning());
    // Takes the manual clock out again, so that later tests do not read its fixed time. The checks
    // above are EXPECTs, so a failed one does not skip this line.
    Runtime::ResetClockForTests();
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
}

}  // namespace
