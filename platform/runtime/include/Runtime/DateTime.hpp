#pragma once
// A point in time as 100-nanosecond ticks since 0001-01-01 00:00:00, with a kind telling
// whether it is UTC, local time or unspecified. Comparison looks at ticks only.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "Runtime/TimeSpan.hpp"

namespace Runtime {

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    // 0001-01-01 00:00:00, unspecified.
    constexpr DateTime() noexcept = default;
    // Ticks outside 0..MaxTicks throw ArgumentOutOfRangeException.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() noexcept { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }

    // From the installed Clock (the system clock unless a test installed another).
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();

    static DateTime FromUnixTimeMilliseconds(std::int64_t milliseconds);
    static DateTime FromUnixTimeSeconds(std::int64_t seconds);
    // Of the UTC instant (a local time is converted first).
    std::int64_t ToUnixTimeMilliseconds() const;
    std::int64_t ToUnixTimeSeconds() const;

    static bool IsLeapYear(int year) noexcept;
    static int DaysInMonth(int year, int month);

    constexpr std::int64_t Ticks() const noexcept { return ticks_; }
    constexpr DateTimeKind Kind() const noexcept { return kind_; }
    int Year() const noexcept;
    int Month() const noexcept;
    int Day() const noexcept;
    int Hour() const noexcept { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int Minute() const noexcept { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int Second() const noexcept { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const noexcept { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
    Runtime::DayOfWeek DayOfWeek() const noexcept;
    int DayOfYear() const noexcept;
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const noexcept { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // Results outside the representable range throw ArgumentOutOfRangeException.
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(std::int64_t ticks) const;
    // Fractions are rounded to the nearest millisecond.
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    // The day is clamped to the length of the resulting month.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

    DateTime operator+(const TimeSpan span) const { return Add(span); }
    DateTime operator-(const TimeSpan span) const { return Add(-span); }
    TimeSpan operator-(const DateTime other) const noexcept { return TimeSpan(ticks_ - other.ticks_); }
    friend bool operator==(const DateTime a, const DateTime b) noexcept { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(const DateTime a, const DateTime b) noexcept {
        return a.ticks_ <=> b.ticks_;
    }

    // The round-trip text: "2026-12-27T13:22:02.0000000Z" (UTC), "...+02:00" (local),
    // no suffix when unspecified.
    std::string ToIsoString() const;
    // "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    // Standard ("o", "s", "u", "d", "D", "t", "T", "g", "G", "f", "F", "M", "Y", "R", "U") or
    // custom ("yyyy-MM-dd HH:mm", "yyyy-MM-dd HH-mm-ss") formats, invariant culture. Only
    // "U" converts to UTC first; "u" and "R" print the time as it is.
    std::string ToString(std::string_view format) const;

    // Reads "yyyy-MM-dd", "yyyy-MM-ddTHH:mm[:ss[.fffffff]]" with an optional "Z" (UTC) or
    // "+hh:mm"/"-hh:mm" (converted to local time); a space may stand for the 'T'.
    static bool TryParseIso(std::string_view text, DateTime& out);
    // As TryParseIso; bad text throws FormatException.
    static DateTime ParseIso(std::string_view text);

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Runtime
