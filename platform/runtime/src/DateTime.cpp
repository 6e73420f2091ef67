/*
 * Represents a date and time as ticks since 0001-01-01 plus a kind: UTC, local or unspecified.
 * Calendar fields are computed from the ticks on demand through day-number conversions, and
 * constructors and date arithmetic go back through range checks. Conversions between UTC and local
 * time ask the C library for the zone offset at an instant. Formatting expands a one-letter format
 * into a pattern and walks that pattern run by run. Parsing validates each part before building a
 * value, so bad text gives false rather than an exception.
 */
#include "Runtime/DateTime.hpp"

#include <array>
#include <cmath>
#include <ctime>

#include "CustomFormat.hpp"
#include "Runtime/Clock.hpp"
#include "Runtime/Exceptions.hpp"

namespace Runtime {
namespace {

using Detail::Padded;
using Detail::RunLength;
using Detail::ThrowBadFormat;

constexpr std::array<const char*, 12> MonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 12> MonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 7> DayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 7> DayAbbreviations = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Days from 1970-01-01 to a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, const int m, const int d) {
    // Years are counted from March, which puts the leap day at the end; January and February
    // belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Rounds down for negative years too, so yoe stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Five months from March on have 153 days together, and this fraction reproduces their
    // lengths: for December (9 months after March) it gives 275 days before the month starts.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year cycle has 146097 days, and 719468 moves the origin from 0000-03-01 to 1970-01-01.
    // For 2024-03-01: era 5, yoe 24, doy 0, doe 8766, result 19783.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil. For day 0: era 4, doe 135080, yoe 369, doy 306 and mp 10, which
// gives day 1, month 1 and year 1970.
Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days gathered so far, so that dividing by 365 gives the right year of the
    // cycle up to its last day.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the previous March year, so the calendar year is one
    // higher.
    return {static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

constexpr std::int64_t DaysTo0001 = 719162;  // days from 0001-01-01 to 1970-01-01

Civil CivilOf(const std::int64_t ticks) { return CivilFromDays(ticks / TimeSpan::TicksPerDay - DaysTo0001); }

std::int64_t DateToTicks(const int year, const int month, const int day) {
    // The month is tested before DaysInMonth is called, since that throws its own error for a bad
    // month.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month)) {
        throw ArgumentOutOfRangeException("Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    return (DaysFromCivil(year, month, day) + DaysTo0001) * TimeSpan::TicksPerDay;
}

std::int64_t TimeToTicks(const int hour, const int minute, const int second) {
    // Second 60 is refused, so leap seconds cannot be represented.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw ArgumentOutOfRangeException("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    }
    return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond;
}

void CheckTicks(const std::int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks) {
        throw ArgumentOutOfRangeException("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.",
                                          "ticks");
    }
}

// Offset of the local time zone from UTC at a UTC instant, in ticks.
std::int64_t LocalOffsetAtUtc(const std::int64_t utcTicks) {
    const std::int64_t unixSeconds = (utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    const auto seconds = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // When the C library cannot convert the instant, local time is treated as UTC.
    if (localtime_r(&seconds, &local) == nullptr) {
        return 0;
    }
    // tm_gmtoff is in seconds, positive east of UTC, and includes daylight saving time: two hours
    // ahead is 7200, or 72'000'000'000 ticks.
    return static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

// Zone conversions near either end of the range stop at the limit instead of throwing.
std::int64_t ClampTicks(const std::int64_t ticks) { return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks); }

// Width 1 gives "+5", 2 gives "+05" and anything else "+05:30"; the first two drop the minutes.
// The sign is split off first, so minus 210 minutes becomes "-03:30" and Padded sees no negative
// number.
std::string OffsetText(const std::int64_t offsetTicks, const std::size_t width) {
    const char sign = offsetTicks < 0 ? '-' : '+';
    const std::int64_t minutes = (offsetTicks < 0 ? -offsetTicks : offsetTicks) / TimeSpan::TicksPerMinute;
    if (width == 1) {
        return sign + std::to_string(minutes / 60);
    }
    if (width == 2) {
        return sign + Padded(minutes / 60, 2);
    }
    return sign + Padded(minutes / 60, 2) + ":" + Padded(minutes % 60, 2);
}

// The pattern behind a one-letter standard format, or "" when the letter is not one.
std::string_view StandardPattern(const char letter) {
    // Each pattern is longer than one character, so when ToString formats it, it is not taken for
    // a standard letter again. "o" and "O" are handled by the caller.
    switch (letter) {
        case 'd': return "MM/dd/yyyy";
        case 'D': return "dddd, dd MMMM yyyy";
        case 'f': return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
        case 'U': return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g': return "MM/dd/yyyy HH:mm";
        case 'G': return "MM/dd/yyyy HH:mm:ss";
        case 'M':
        case 'm': return "MMMM dd";
        case 'R':
        case 'r': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't': return "HH:mm";
        case 'T': return "HH:mm:ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'Y':
        case 'y': return "yyyy MMMM";
        default: return {};
    }
}

// Reads exactly count digits at pos.
bool ReadDigits(const std::string_view text, std::size_t& pos, const std::size_t count, int& value) {
    // On failure pos stays where it was, but value may already have been overwritten.
    if (pos + count > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

// Doubles as a test for optional parts: pos moves only on a match.
bool Expect(const std::string_view text, std::size_t& pos, const char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

DateTime::DateTime(const std::int64_t ticks, const DateTimeKind kind) : ticks_(ticks), kind_(kind) { CheckTicks(ticks); }

DateTime::DateTime(const int year, const int month, const int day, const DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(const int year, const int month, const int day, const int hour, const int minute, const int second,
                   const DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), kind_(kind) {}

DateTime::DateTime(const int year, const int month, const int day, const int hour, const int minute, const int second,
                   const int millisecond, const DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, kind) {
    if (millisecond < 0 || millisecond > 999) {
        throw ArgumentOutOfRangeException("Valid values are between 0 and 999, inclusive.", "millisecond");
    }
    // At most 999 ms are added to a whole second, so the value stays within that second.
    ticks_ += millisecond * TimeSpan::TicksPerMillisecond;
}

// Goes through the installed clock, so a ManualClock also decides Now() and Today().
DateTime DateTime::UtcNow() { return CurrentClock()->UtcNow(); }

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::Today() { return Now().Date(); }

// Negative counts reach back before 1970: -1 gives 1969-12-31 23:59:59.999.
DateTime DateTime::FromUnixTimeMilliseconds(const std::int64_t milliseconds) {
    return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTimeSeconds(const std::int64_t seconds) {
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

std::int64_t DateTime::ToUnixTimeMilliseconds() const {
    // Values that are not UTC are converted first; an unspecified one counts as local.
    const std::int64_t ticks = ToUniversalTime().ticks_ - UnixEpochTicks;
    // Floor, so that instants before 1970 round towards the past.
    return ticks >= 0 ? ticks / TimeSpan::TicksPerMillisecond : -((-ticks + TimeSpan::TicksPerMillisecond - 1) / TimeSpan::TicksPerMillisecond);
}

std::int64_t DateTime::ToUnixTimeSeconds() const {
    const std::int64_t ticks = ToUniversalTime().ticks_ - UnixEpochTicks;
    // Floors as for milliseconds: 1.5 seconds before 1970 is -15'000'000 ticks and gives -2, not
    // -1.
    return ticks >= 0 ? ticks / TimeSpan::TicksPerSecond : -((-ticks + TimeSpan::TicksPerSecond - 1) / TimeSpan::TicksPerSecond);
}

// Century years are leap only when divisible by 400: 2000 is, 1900 is not.
bool DateTime::IsLeapYear(const int year) noexcept { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(const int year, const int month) {
    if (month < 1 || month > 12) {
        throw ArgumentOutOfRangeException("Month must be between one and twelve.", "month");
    }
    constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// Each getter repeats the whole calendar conversion; code that needs several fields should call
// CivilOf once.
int DateTime::Year() const noexcept { return CivilOf(ticks_).year; }
int DateTime::Month() const noexcept { return CivilOf(ticks_).month; }
int DateTime::Day() const noexcept { return CivilOf(ticks_).day; }

Runtime::DayOfWeek DateTime::DayOfWeek() const noexcept {
    // 0001-01-01 was a Monday.
    return static_cast<Runtime::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const noexcept {
    const Civil civil = CivilOf(ticks_);
    // Counts from 1: 1 March of a leap year is 60 days after 1 January, so day 61.
    return static_cast<int>(DaysFromCivil(civil.year, civil.month, civil.day) - DaysFromCivil(civil.year, 1, 1)) + 1;
}

DateTime DateTime::Add(const TimeSpan span) const { return AddTicks(span.Ticks()); }

DateTime DateTime::AddTicks(const std::int64_t ticks) const {
    // Compares against the room left instead of adding first, because the sum itself could
    // overflow. ticks_ lies between 0 and MaxTicks, so neither side of these tests can.
    if ((ticks > 0 && ticks > MaxTicks - ticks_) || (ticks < 0 && ticks < -ticks_)) {
        throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.",
                                          "value");
    }
    return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::AddMilliseconds(const double value) const {
    // Rounds to a whole millisecond, halves away from zero, because the later cast truncates: 1.5
    // becomes 2 and -1.5 becomes -2.
    const double milliseconds = value + (value >= 0 ? 0.5 : -0.5);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too. The bound also keeps the cast and the multiplication by 10'000 within 64 bits.
    if (!(milliseconds > -315537897600000.0 && milliseconds < 315537897600000.0)) {
        throw ArgumentOutOfRangeException("Value to add was out of range.", "value");
    }
    return AddTicks(static_cast<std::int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond);
}

// The larger units share the millisecond rounding, so AddSeconds(0.0004) adds nothing.
DateTime DateTime::AddSeconds(const double value) const { return AddMilliseconds(value * 1000.0); }
DateTime DateTime::AddMinutes(const double value) const { return AddMilliseconds(value * 60'000.0); }
DateTime DateTime::AddHours(const double value) const { return AddMilliseconds(value * 3'600'000.0); }
DateTime DateTime::AddDays(const double value) const { return AddMilliseconds(value * 86'400'000.0); }

DateTime DateTime::AddMonths(const int months) const {
    if (months < -120000 || months > 120000) {
        throw ArgumentOutOfRangeException("Months value must be between +/-120000.", "months");
    }
    const Civil civil = CivilOf(ticks_);
    // Months are numbered from year 0, so carrying over a year needs no special case. 2024-01-31
    // plus one month is 24289: year 2024, month 2.
    const int index = civil.year * 12 + (civil.month - 1) + months;
    const int year = index / 12;
    const int month = index % 12 + 1;
    // Also catches a negative index, whose division gives year 0 or less, before month is used.
    if (year < 1 || year > 9999) {
        throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.",
                                          "months");
    }
    // A day the target month lacks becomes its last one: 31 January 2024 plus one month is 29
    // February. The time of day is kept.
    const int day = std::min(civil.day, DaysInMonth(year, month));
    return DateTime(DateToTicks(year, month, day) + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::AddYears(const int years) const {
    if (years < -10000 || years > 10000) {
        throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.",
                                          "years");
    }
    // The limit of 10000 years equals the 120000 months AddMonths accepts. 29 February plus one
    // year becomes 28 February.
    return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) {
        return *this;
    }
    // The offset at the local time, refined once at the UTC instant it maps to.
    const std::int64_t guess = ticks_ - LocalOffsetAtUtc(ticks_);
    // The second lookup matters near a clock change. If the offset goes from +1 to +2 hours at
    // 01:00 UTC, local 01:30 first reads +2 and guesses 23:30 the day before; the offset there is
    // +1, which gives the right 00:30 UTC.
    return DateTime(ClampTicks(ticks_ - LocalOffsetAtUtc(guess)), DateTimeKind::Utc);
}

// An unspecified time counts as UTC here but as local in ToUniversalTime, so its kind should be
// set before converting.
DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) {
        return *this;
    }
    return DateTime(ClampTicks(ticks_ + LocalOffsetAtUtc(ticks_)), DateTimeKind::Local);
}

std::string DateTime::ToIsoString() const { return ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss.fffffffK"); }

std::string DateTime::ToString() const { return ToString("G"); }

std::string DateTime::ToString(const std::string_view format) const {
    if (format.empty()) {
        return ToString("G");
    }
    // A single character is always a standard format. To use one as a custom specifier, put '%'
    // before it: "%d" has two characters, and the loop skips the '%'.
    if (format.size() == 1) {
        if (format[0] == 'o' || format[0] == 'O') {
            return ToIsoString();
        }
        const std::string_view pattern = StandardPattern(format[0]);
        if (pattern.empty()) {
            ThrowBadFormat();
        }
        // Only "U" converts to UTC (an unspecified time counts as local); "u", "R" and "r"
        // print the time as it is, with their 'Z' or "GMT" appended.
        return (format[0] == 'U' ? ToUniversalTime() : *this).ToString(pattern);
    }

    const Civil civil = CivilOf(ticks_);
    std::string out;
    for (std::size_t pos = 0; pos < format.size();) {
        const char c = format[pos];
        const std::size_t n = RunLength(format, pos);
        switch (c) {
            case 'y':
                // One or two letters print the year within its century, more print it in full:
                // 2007 gives "7" for "y", "07" for "yy", "2007" for "yyy" and "02007" for "yyyyy".
                out += n == 1 ? std::to_string(civil.year % 100) : Padded(n == 2 ? civil.year % 100 : civil.year, n);
                pos += n;
                break;
            case 'M':
                // One or two letters give the number, three the short name and four or more the
                // full name; 'd' below follows the same scheme.
                out += n <= 2 ? Padded(civil.month, n)
                              : std::string((n == 3 ? MonthAbbreviations : MonthNames)[static_cast<std::size_t>(civil.month - 1)]);
                pos += n;
                break;
            case 'd':
                out += n <= 2 ? Padded(civil.day, n)
                              : std::string((n == 3 ? DayAbbreviations : DayNames)[static_cast<std::size_t>(DayOfWeek())]);
                pos += n;
                break;
            case 'H': out += Padded(Hour(), std::min<std::size_t>(n, 2)); pos += n; break;
            // Hours 0 and 12 both print as 12 on the 12-hour clock, and 13 as 1.
            case 'h': out += Padded(Hour() % 12 == 0 ? 12 : Hour() % 12, std::min<std::size_t>(n, 2)); pos += n; break;
            case 'm': out += Padded(Minute(), std::min<std::size_t>(n, 2)); pos += n; break;
            case 's': out += Padded(Second(), std::min<std::size_t>(n, 2)); pos += n; break;
            case 'f':
            case 'F': {
                // 'f' keeps trailing zeros and 'F' drops them. With half a second past 5, "ss.FFF"
                // gives "05.5"; with no fraction it gives "05". More than seven letters is a
                // format error.
                const std::string digits = Detail::FractionDigits(ticks_ % TimeSpan::TicksPerSecond, n, c == 'F');
                // No fraction: the separator before it goes too.
                if (digits.empty() && !out.empty() && out.back() == '.') {
                    out.pop_back();
                }
                out += digits;
                pos += n;
                break;
            }
            case 't': out += n == 1 ? (Hour() < 12 ? "A" : "P") : (Hour() < 12 ? "AM" : "PM"); pos += n; break;
            case 'K':
                // An unspecified time prints nothing for 'K', so the text does not claim a zone.
                if (kind_ == DateTimeKind::Utc) {
                    out += "Z";
                } else if (kind_ == DateTimeKind::Local) {
                    // The offset lookup takes a UTC instant, so the local ticks are converted
                    // first.
                    out += OffsetText(LocalOffsetAtUtc(ToUniversalTime().ticks_), 3);
                }
                pos += 1;
                break;
            case 'z':
                // Unlike 'K', this prints a numeric offset for UTC too ("+00:00" for "zzz") and
                // treats an unspecified time as local.
                out += kind_ == DateTimeKind::Utc ? OffsetText(0, n)
                                                  : OffsetText(LocalOffsetAtUtc(ToUniversalTime().ticks_), n);
                pos += n;
                break;
            case '\\':
            case '\'':
            case '"':
                Detail::AppendLiteral(format, pos, out);
                break;
            case '%': pos += 1; break;
            // Separators such as ':' and '/' are copied as they stand, as are letters without a
            // meaning here, one character at a time.
            default:
                out.push_back(c);
                pos += 1;
                break;
        }
    }
    return out;
}

// Leaves out untouched unless it returns true.
bool DateTime::TryParseIso(const std::string_view text, DateTime& out) {
    std::size_t pos = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day)) {
        return false;
    }
    // The order matters: DaysInMonth throws for a bad month, and this method reports bad text by
    // returning false. Four digits cannot exceed year 9999.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return false;
    }
    std::int64_t ticks = DateToTicks(year, month, day);
    DateTimeKind kind = DateTimeKind::Unspecified;
    // A date alone is accepted and means midnight of unspecified kind.
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != ' ') {
            return false;
        }
        ++pos;
        int hour = 0;
        int minute = 0;
        int second = 0;
        if (!ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute)) {
            return false;
        }
        // Seconds are optional, but a colon after the minutes must be followed by two digits.
        if (Expect(text, pos, ':') && !ReadDigits(text, pos, 2, second)) {
            return false;
        }
        if (hour > 23 || minute > 59 || second > 59) {
            return false;
        }
        ticks += TimeToTicks(hour, minute, second);
        if (Expect(text, pos, '.')) {
            std::int64_t fraction = 0;
            std::int64_t scale = TimeSpan::TicksPerSecond;
            const std::size_t start = pos;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                // Each digit is worth a tenth of the one before: ".25" adds 2'000'000 and then
                // 500'000 ticks. After seven digits scale is 1, and further digits are read but
                // ignored.
                if (scale > 1) {
                    scale /= 10;
                    fraction += (text[pos] - '0') * scale;
                }
                ++pos;
            }
            if (pos == start) {
                return false;
            }
            ticks += fraction;
        }
        if (Expect(text, pos, 'Z')) {
            kind = DateTimeKind::Utc;
        } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            const bool negative = text[pos] == '-';
            ++pos;
            int offsetHours = 0;
            int offsetMinutes = 0;
            if (!ReadDigits(text, pos, 2, offsetHours)) {
                return false;
            }
            // Accepts "+05", "+0530" and "+05:30"; a colon or a digit after the hours makes the
            // minutes mandatory.
            if (Expect(text, pos, ':') || (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')) {
                if (!ReadDigits(text, pos, 2, offsetMinutes)) {
                    return false;
                }
            }
            if (offsetHours > 14 || offsetMinutes > 59) {
                return false;
            }
            const std::int64_t offset = offsetHours * TimeSpan::TicksPerHour + offsetMinutes * TimeSpan::TicksPerMinute;
            // The text gives local time, so the offset is subtracted: 10:00+02:00 is 08:00 UTC and
            // 10:00-05:00 is 15:00 UTC.
            const std::int64_t utc = ticks - (negative ? -offset : offset);
            // Checked here because the constructor would throw for a value pushed outside the
            // range.
            if (utc < 0 || utc > MaxTicks) {
                return false;
            }
            if (pos != text.size()) {
                return false;
            }
            // A numeric offset gives a time in this machine's zone with kind Local, even for
            // "+00:00"; only 'Z' gives kind Utc.
            out = DateTime(utc, DateTimeKind::Utc).ToLocalTime();
            return true;
        }
    }
    // Text left over after the last recognised part makes the whole input invalid.
    if (pos != text.size()) {
        return false;
    }
    out = DateTime(ticks, kind);
    return true;
}

// The throwing form of TryParseIso; the message quotes the rejected text.
DateTime DateTime::ParseIso(const std::string_view text) {
    DateTime value;
    if (!TryParseIso(text, value)) {
        throw FormatException("String '" + std::string(text) + "' was not recognized as a valid DateTime.");
    }
    return value;
}

}  // namespace Runtime
