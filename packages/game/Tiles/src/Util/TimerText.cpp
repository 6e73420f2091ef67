/*
 * Turns seconds into a fixed mm:ss text by way of whole milliseconds.
 */
#include "Pemble/Tiles/Util/TimerText.hpp"

#include <cmath>
#include <limits>

namespace Pemble::Tiles::TimerText {

std::int64_t RoundedMilliseconds(const float seconds) noexcept {
    const double milliseconds = static_cast<double>(seconds) * 1000.0;
    // Far beyond any level time; keeps the conversion defined.
    constexpr double Limit = 1.0e15;
    // NaN and infinity are caught here too and read as zero.
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > Limit) {
        return 0;
    }
    return static_cast<std::int64_t>(std::round(milliseconds));  // halves away from zero
}

std::array<char, 6> Format(const float seconds) noexcept {
    const std::int64_t ms = RoundedMilliseconds(seconds);
    const std::int64_t magnitude = ms < 0 ? -ms : ms;
    const int minutes = static_cast<int>((magnitude / 60000) % 60);
    const int secs = static_cast<int>((magnitude / 1000) % 60);
    return {static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10), ':',
            static_cast<char>('0' + secs / 10), static_cast<char>('0' + secs % 10), '\0'};
}

std::string ToString(const float seconds) { return std::string(Format(seconds).data()); }

}  // namespace Pemble::Tiles::TimerText
