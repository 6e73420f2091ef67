#pragma once
// Pieces shared by the custom date and duration formats: runs of a pattern letter,
// zero-padded numbers, fractions of a second and literal text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Runtime::Detail {

// The number in decimal, padded with leading zeros to at least `width` digits.
std::string Padded(std::int64_t value, std::size_t width);

[[noreturn]] void ThrowBadFormat();

// How often the character at pos repeats from pos.
std::size_t RunLength(std::string_view format, std::size_t pos);

// The first `count` of the seven digits of ticksIntoSecond (at most 7, else a format
// error); trimmed of trailing zeros for the optional form.
std::string FractionDigits(std::int64_t ticksIntoSecond, std::size_t count, bool trimTrailingZeros);

// Appends the literal that opens at pos (a backslash-escaped character, or text in single
// or double quotes) and moves pos past it; an unfinished one is a format error.
void AppendLiteral(std::string_view format, std::size_t& pos, std::string& out);

}  // namespace Runtime::Detail
