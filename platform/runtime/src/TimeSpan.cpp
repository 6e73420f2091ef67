/*
 * Builds durations from floating point amounts and turns them into text, with a signed 64-bit tick
 * count as the one value underneath. The factories share one checked conversion, so a value that
 * is not a number or is out of range throws instead of wrapping. For output, the tick count is
 * first split into sign, days and parts of a day, and the plain, general and custom formats then
 * differ only in how they join those parts. The width and literal helpers come from the Detail
 * namespace.
 */
#include "Runtime/TimeSpan.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "CustomFormat.hpp"
#include "Runtime/Exceptions.hpp"

namespace Runtime {
namespace {

using Detail::Padded;
using Detail::RunLength;
using Detail::ThrowBadFormat;

TimeSpan FromUnits(const double value, const std::int64_t ticksPerUnit) {
    // NaN compares false with both limits below, so it would slip past the range test and reach
    // the integer cast, whose result would then be undefined.
    if (std::isnan(value)) {
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    }
    const double ticks = std::round(value * static_cast<double>(ticksPerUnit));
    // The constant is exactly 2^63. The largest int64 has no exact double and rounds up to 2^63,
    // so the upper test must be >=, while -2^63 is itself a valid tick count and passes.
    // Infinities are caught here as well.
    if (ticks >= 9.2233720368547758e18 || ticks < -9.2233720368547758e18) {
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    }
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

}  // namespace

// The five factories differ only in scale and keep fractions: FromHours(0.5) and FromMinutes(30)
// give the same span. Rounding is to the nearest tick, with halves going away from zero.
TimeSpan TimeSpan::FromMilliseconds(const double value) { return FromUnits(value, TicksPerMillisecond); }
TimeSpan TimeSpan::FromSeconds(const double value) { return FromUnits(value, TicksPerSecond); }
TimeSpan TimeSpan::FromMinutes(const double value) { return FromUnits(value, TicksPerMinute); }
TimeSpan TimeSpan::FromHours(const double value) { return FromUnits(value, TicksPerHour); }
TimeSpan TimeSpan::FromDays(const double value) { return FromUnits(value, TicksPerDay); }

void TimeSpan::ThrowTooLong() { throw OverflowException("TimeSpan overflowed because the duration is too long."); }

void TimeSpan::ThrowNegatedMinValue() {
    throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
}

TimeSpan TimeSpan::Duration() const {
    if (ticks_ == std::numeric_limits<std::int64_t>::min()) {
        throw OverflowException(
            "The duration cannot be returned for TimeSpan.MinValue because the absolute value of "
            "TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    }
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

namespace {

// A span split into days and the parts of a day, from its magnitude in unsigned
// arithmetic so that MinValue formats too.
struct SpanParts {
    bool negative = false;
    std::uint64_t days = 0;
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
    std::int64_t fraction = 0;  // ticks into the second
};

SpanParts PartsOf(const std::int64_t ticks) {
    SpanParts parts;
    parts.negative = ticks < 0;
    // Two's complement negation without signed overflow: for -5 the cast gives 2^64 - 5, its
    // complement is 4, and adding 1 gives 5. The minimum value becomes 2^63, which only the
    // unsigned type can hold.
    const std::uint64_t magnitude =
        parts.negative ? ~static_cast<std::uint64_t>(ticks) + 1 : static_cast<std::uint64_t>(ticks);
    const auto perDay = static_cast<std::uint64_t>(TimeSpan::TicksPerDay);
    parts.days = magnitude / perDay;
    // The remainder is less than one day, so it fits the signed type again. For 90 minutes, hours
    // is 1 and minutes is 90 % 60 = 30.
    const auto rest = static_cast<std::int64_t>(magnitude % perDay);
    parts.hours = rest / TimeSpan::TicksPerHour;
    parts.minutes = rest / TimeSpan::TicksPerMinute % 60;
    parts.seconds = rest / TimeSpan::TicksPerSecond % 60;
    parts.fraction = rest % TimeSpan::TicksPerSecond;
    return parts;
}

// "g": "[-][d:]h:mm:ss[.FFFFFFF]"; "G": "[-]d:hh:mm:ss.fffffff" (invariant separators).
std::string GeneralText(const SpanParts& parts, const bool longForm) {
    std::string out = parts.negative ? "-" : "";
    if (longForm || parts.days != 0) {
        out += std::to_string(parts.days) + ":";
    }
    out += Padded(parts.hours, longForm ? 2 : 1) + ":" + Padded(parts.minutes, 2) + ":" + Padded(parts.seconds, 2);
    // The short form asks for trailing zeros to be trimmed, so a whole second leaves an empty
    // string and the point is left out with it.
    const std::string fraction = Detail::FractionDigits(parts.fraction, 7, !longForm);
    if (!fraction.empty()) {
        out += "." + fraction;
    }
    return out;
}

}  // namespace

// Days are set off by a point here, not by the colon of the general formats, and are left out when
// zero. One day and two hours gives "1.02:00:00". The fraction is either absent or a full seven
// digits.
std::string TimeSpan::ToString() const {
    const SpanParts parts = PartsOf(ticks_);
    std::string out = parts.negative ? "-" : "";
    if (parts.days != 0) {
        out += std::to_string(parts.days) + ".";
    }
    out += Padded(parts.hours, 2) + ":" + Padded(parts.minutes, 2) + ":" + Padded(parts.seconds, 2);
    if (parts.fraction != 0) {
        out.push_back('.');
        out += Padded(parts.fraction, 7);
    }
    return out;
}

// The custom path does not write the sign: "%m" on a span of -90 minutes gives "30". Callers that
// need the sign must add it themselves.
std::string TimeSpan::ToString(const std::string_view format) const {
    if (format.empty() || format == "c" || format == "t" || format == "T") {
        return ToString();
    }
    if (format == "g" || format == "G") {
        return GeneralText(PartsOf(ticks_), format == "G");
    }
    const SpanParts parts = PartsOf(ticks_);
    std::string out;
    // There is no step in the loop header. Each specifier case moves pos past what it used, and a
    // literal leaves that to AppendLiteral, so a new case must advance pos too or the loop will
    // not end.
    for (std::size_t pos = 0; pos < format.size();) {
        char c = format[pos];
        std::size_t n = RunLength(format, pos);
        // "%x" is the one specifier x on its own ("%d" days, "%m" minutes).
        if (c == '%') {
            if (pos + 1 >= format.size() || format[pos + 1] == '%') {
                ThrowBadFormat();
            }
            // Forcing the run to 1 makes the case consume a single letter, so "%dd" is read as two
            // separate day specifiers.
            c = format[++pos];
            n = 1;
        }
        switch (c) {
            case 'd':
                if (n > 8) {
                    ThrowBadFormat();
                }
                out += Padded(static_cast<std::int64_t>(parts.days), n);
                pos += n;
                break;
            case 'h':
            case 'm':
            case 's': {
                // One letter gives the bare number and two pad it, so a longer run such as "hhh"
                // has no meaning and is rejected.
                if (n > 2) {
                    ThrowBadFormat();
                }
                const std::int64_t value = c == 'h' ? parts.hours : c == 'm' ? parts.minutes : parts.seconds;
                out += Padded(value, n);
                pos += n;
                break;
            }
            case 'f':
            case 'F':
                out += Detail::FractionDigits(parts.fraction, n, c == 'F');
                pos += n;
                break;
            case '\\':
            case '\'':
            case '"':
                Detail::AppendLiteral(format, pos, out);
                break;
            default:
                // Any other character must be escaped or quoted.
                ThrowBadFormat();
        }
    }
    return out;
}

}  // namespace Runtime
