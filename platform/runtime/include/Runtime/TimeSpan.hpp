/*
 * Holds a signed interval as one 64-bit tick count, with most of its arithmetic usable in constant
 * expressions. Constructors and factories reduce their input to ticks. The component getters then
 * split that count into days, hours and smaller parts, while the Total getters express the whole
 * of it in a single unit. Addition, subtraction and negation detect overflow and pass it to
 * throwing helpers, so their results do not wrap.
 */
#pragma once
// A time interval in 100-nanosecond ticks.
#include <compare>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace Runtime {

class TimeSpan {
public:
    // A tick is 100 ns, so 10'000 make a millisecond; the larger units build on each other. They
    // are 64-bit so that products with int arguments are computed in 64 bits.
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() noexcept = default;
    constexpr explicit TimeSpan(const std::int64_t ticks) noexcept : ticks_(ticks) {}
    constexpr TimeSpan(const int hours, const int minutes, const int seconds) noexcept
        : TimeSpan(0, hours, minutes, seconds, 0) {}
    // Parts may exceed their usual range or be negative, since they are simply summed: 0 days, 0
    // hours, 90 minutes, 0 seconds gives 54'000'000'000 ticks, read back as Hours() 1 and
    // Minutes() 30.
    constexpr TimeSpan(const int days, const int hours, const int minutes, const int seconds,
                       const int milliseconds = 0) noexcept
        : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                 milliseconds * TicksPerMillisecond) {}

    static constexpr TimeSpan Zero() noexcept { return TimeSpan(); }
    static constexpr TimeSpan MaxValue() noexcept { return TimeSpan(std::numeric_limits<std::int64_t>::max()); }
    static constexpr TimeSpan MinValue() noexcept { return TimeSpan(std::numeric_limits<std::int64_t>::min()); }

    static constexpr TimeSpan FromTicks(const std::int64_t ticks) noexcept { return TimeSpan(ticks); }
    // Rounded to the nearest tick. NaN or out of range throws OverflowException.
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);

    constexpr std::int64_t Ticks() const noexcept { return ticks_; }
    // Division truncates towards zero, so the parts of a negative interval are zero or negative:
    // minus 36 hours gives Days() -1 and Hours() -12. Even the largest tick count is under 11
    // million days, which fits an int.
    constexpr int Days() const noexcept { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const noexcept { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    constexpr int Minutes() const noexcept { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    constexpr int Seconds() const noexcept { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const noexcept { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }

    // The tick count becomes a double, so counts beyond 2^53 may lose their lowest digits; use
    // Ticks() where exactness matters.
    constexpr double TotalDays() const noexcept { return static_cast<double>(ticks_) / TicksPerDay; }
    constexpr double TotalHours() const noexcept { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double TotalMinutes() const noexcept { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double TotalSeconds() const noexcept { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const noexcept { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    // The absolute value; MinValue has none and throws OverflowException.
    TimeSpan Duration() const;

    // Sums, differences and negation outside the tick range throw OverflowException.
    constexpr TimeSpan operator+(const TimeSpan other) const { return TimeSpan(CheckedSum(ticks_, other.ticks_)); }
    constexpr TimeSpan operator-(const TimeSpan other) const {
        std::int64_t difference = 0;
        if (__builtin_sub_overflow(ticks_, other.ticks_, &difference)) {
            ThrowTooLong();
        }
        return TimeSpan(difference);
    }
    // The minimum has no positive counterpart in 64 bits, so it must be caught before the minus
    // sign is applied.
    constexpr TimeSpan operator-() const {
        if (ticks_ == std::numeric_limits<std::int64_t>::min()) {
            ThrowNegatedMinValue();
        }
        return TimeSpan(-ticks_);
    }
    constexpr TimeSpan& operator+=(const TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(const TimeSpan other) { return *this = *this - other; }
    // Orders by ticks_, the only field; the defaulted form also supplies ==.
    constexpr auto operator<=>(const TimeSpan&) const noexcept = default;

    // "[-][d.]hh:mm:ss[.fffffff]".
    std::string ToString() const;
    // Standard: "c", "t", "T" (as ToString()), "g" ("[-][d:]h:mm:ss[.FFFFFFF]") and "G"
    // ("[-]d:hh:mm:ss.fffffff"). Custom: d..dddddddd, h/hh, m/mm, s/ss, f..fffffff,
    // F..FFFFFFF, '\' escapes and quoted literals ("mm\\:ss", "hh\\:mm\\:ss\\.fff"); a
    // one-specifier custom format is written with '%' ("%d", "%m"). Custom formats print
    // the magnitude; the sign only through a literal.
    std::string ToString(std::string_view format) const;

private:
    static constexpr std::int64_t CheckedSum(const std::int64_t a, const std::int64_t b) {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(a, b, &sum)) {
            ThrowTooLong();
        }
        return sum;
    }
    // Not constexpr, so an overflow during constant evaluation fails to compile instead of
    // throwing.
    [[noreturn]] static void ThrowTooLong();
    [[noreturn]] static void ThrowNegatedMinValue();

    std::int64_t ticks_ = 0;
};

}  // namespace Runtime
