#include "Runtime/TimeSpan.hpp"

#include <cmath>
#include <string>

#include "CustomFormat.hpp"
#include "Runtime/Exceptions.hpp"

namespace Runtime {
namespace {

using Detail::Padded;
using Detail::RunLength;
using Detail::ThrowBadFormat;

TimeSpan FromUnits(const double value, const std::int64_t ticksPerUnit) {
    if (std::isnan(value)) {
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    }
    const double ticks = std::round(value * static_cast<double>(ticksPerUnit));
    if (ticks >= 9.2233720368547758e18 || ticks < -9.2233720368547758e18) {
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    }
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(const double value) { return FromUnits(value, TicksPerMillisecond); }
TimeSpan TimeSpan::FromSeconds(const double value) { return FromUnits(value, TicksPerSecond); }
TimeSpan TimeSpan::FromMinutes(const double value) { return FromUnits(value, TicksPerMinute); }
TimeSpan TimeSpan::FromHours(const double value) { return FromUnits(value, TicksPerHour); }
TimeSpan TimeSpan::FromDays(const double value) { return FromUnits(value, TicksPerDay); }

std::string TimeSpan::ToString() const {
    // Magnitude in unsigned arithmetic so that MinValue prints too.
    const bool negative = ticks_ < 0;
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(ticks_) + 1 : static_cast<std::uint64_t>(ticks_);
    const auto perDay = static_cast<std::uint64_t>(TicksPerDay);
    const std::uint64_t days = magnitude / perDay;
    const std::uint64_t rest = magnitude % perDay;
    std::string out = negative ? "-" : "";
    if (days != 0) {
        out += std::to_string(days) + ".";
    }
    out += Padded(static_cast<std::int64_t>(rest / TicksPerHour), 2) + ":" +
           Padded(static_cast<std::int64_t>(rest / TicksPerMinute % 60), 2) + ":" +
           Padded(static_cast<std::int64_t>(rest / TicksPerSecond % 60), 2);
    const std::uint64_t fraction = rest % TicksPerSecond;
    if (fraction != 0) {
        out.push_back('.');
        out += Padded(static_cast<std::int64_t>(fraction), 7);
    }
    return out;
}

std::string TimeSpan::ToString(const std::string_view format) const {
    if (format.empty() || format == "c" || format == "t" || format == "T") {
        return ToString();
    }
    // Custom formats print the magnitude; the sign only through a literal.
    const TimeSpan magnitude = Duration();
    const std::int64_t ticks = magnitude.ticks_;
    std::string out;
    for (std::size_t pos = 0; pos < format.size();) {
        const char c = format[pos];
        const std::size_t n = RunLength(format, pos);
        switch (c) {
            case 'd':
                if (n > 8) {
                    ThrowBadFormat();
                }
                out += Padded(ticks / TicksPerDay, n);
                pos += n;
                break;
            case 'h':
            case 'm':
            case 's': {
                if (n > 2) {
                    ThrowBadFormat();
                }
                const std::int64_t value = c == 'h'   ? ticks / TicksPerHour % 24
                                           : c == 'm' ? ticks / TicksPerMinute % 60
                                                      : ticks / TicksPerSecond % 60;
                out += Padded(value, n);
                pos += n;
                break;
            }
            case 'f':
            case 'F':
                out += Detail::FractionDigits(ticks % TicksPerSecond, n, c == 'F');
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
