/*
 * Implements the shared steps of pattern formatting. A formatter measures a run of equal letters,
 * turns it into padded numbers or fraction digits, and passes quoted or escaped text to
 * AppendLiteral, which advances the position itself. Malformed patterns end in a FormatException.
 */
#include "CustomFormat.hpp"

#include "Runtime/Exceptions.hpp"

namespace Runtime::Detail {

// Zeros go in front of the whole text, sign included, so value must not be negative. Longer
// numbers are not cut: 123 at width 2 stays "123".
std::string Padded(const std::int64_t value, const std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) {
        text.insert(0, width - text.size(), '0');
    }
    return text;
}

void ThrowBadFormat() { throw FormatException("Input string was not in a correct format."); }

// Needs pos inside the format; the result is then at least 1, so a caller that advances by it
// makes progress.
std::size_t RunLength(const std::string_view format, const std::size_t pos) {
    std::size_t n = 1;
    while (pos + n < format.size() && format[pos + n] == format[pos]) {
        ++n;
    }
    return n;
}

std::string FractionDigits(const std::int64_t ticksIntoSecond, const std::size_t count, const bool trimTrailingZeros) {
    if (count > 7) {
        ThrowBadFormat();
    }
    // Cuts rather than rounds: 1'239'999 ticks with count 3 gives "123". The padding keeps leading
    // zeros, so 50'000 ticks becomes "0050000" first.
    std::string digits = Padded(ticksIntoSecond, 7).substr(0, count);
    if (trimTrailingZeros) {
        // Can leave nothing: 5'000'000 ticks with count 3 gives "5", but zero ticks gives an empty
        // string.
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
    }
    return digits;
}

void AppendLiteral(const std::string_view format, std::size_t& pos, std::string& out) {
    const char open = format[pos];
    if (open == '\\') {
        if (pos + 1 >= format.size()) {
            ThrowBadFormat();
        }
        out.push_back(format[pos + 1]);
        pos += 2;
        return;
    }
    // The literal ends at the next quote of the same kind, so the other kind may appear inside it.
    // A backslash between quotes is ordinary text.
    const std::size_t close = format.find(open, pos + 1);
    if (close == std::string_view::npos) {
        ThrowBadFormat();
    }
    out.append(format.substr(pos + 1, close - pos - 1));
    pos = close + 1;
}

}  // namespace Runtime::Detail
