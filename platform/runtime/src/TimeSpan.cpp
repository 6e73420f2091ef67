#include "Runtime/TimeSpan.hpp"

#include <cmath>
#include <string>

#include "Runtime/Exceptions.hpp"

namespace Runtime {
namespace {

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

std::string Padded(const std::int64_t value, const std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) {
        text.insert(0, width - text.size(), '0');
    }
    return text;
}

[[noreturn]] void ThrowBadFormat() { throw FormatException("Input string was not in a correct format."); }

// Counts how often c repeats from pos.
std::size_t RunLength(const std::string_view format, const std::size_t pos) {
    std::size_t n = 1;
    while (pos + n < format.size() && format[pos + n] == format[pos]) {
        ++n;
    }
    return n;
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
            case 'F': {
                if (n > 7) {
                    ThrowBadFormat();
                }
                std::string digits = Padded(ticks % TicksPerSecond, 7).substr(0, n);
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') {
                        digits.pop_back();
                    }
                }
                out += digits;
                pos += n;
                break;
            }
            case '\\':
                if (pos + 1 >= format.size()) {
                    ThrowBadFormat();
                }
                out.push_back(format[pos + 1]);
                pos += 2;
                break;
            case '\'':
            case '"': {
                const std::size_t close = format.find(c, pos + 1);
                if (close == std::string_view::npos) {
                    ThrowBadFormat();
                }
                out.append(format.substr(pos + 1, close - pos - 1));
                pos = close + 1;
                break;
            }
            default:
                // Any other character must be escaped or quoted.
                ThrowBadFormat();
        }
    }
    return out;
}

}  // namespace Runtime
