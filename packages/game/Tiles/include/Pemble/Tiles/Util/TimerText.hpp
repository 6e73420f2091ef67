#pragma once
// The level timer's text: the seconds left rounded to the nearest millisecond (halves
// away from zero), written "mm:ss" from the span's minutes and seconds parts. Hours and
// the sign are not shown: 75.4 gives "01:15", 59.9996 "01:00", a slightly negative
// value "00:00".
#include <array>
#include <cstdint>
#include <string>

namespace Pemble::Tiles::TimerText {

// Whole milliseconds of the span (what the text is made from); non-finite values give 0.
std::int64_t RoundedMilliseconds(float seconds) noexcept;
// "mm:ss" into a fixed buffer (no allocation).
std::array<char, 6> Format(float seconds) noexcept;
std::string ToString(float seconds);

}  // namespace Pemble::Tiles::TimerText
