/*
 * Pins the text produced by composite format strings and by single-value conversions, for numbers,
 * strings, enums and a type with its own ToString. In tables with an actual column the formatter
 * runs while the table is being built and the loop only compares, so an exception from one row
 * ends that test before any comparison. Expected failures are therefore formatted inside a try
 * block or an expectation macro. Enum names come from the tables registered ahead of the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "Runtime/Format.hpp"

namespace Sample {
// The gap between 0 and 3 leaves values such as 7 without a name, and 3 differs from the position
// of Spades, so number and position cannot be confused.
enum class Suit { Hearts = 0, Spades = 3 };
struct Point {
    int x = 0;
    int y = 0;
    // Calls Format itself, so formatting a Point nests one format call within another.
    std::string ToString() const { return Runtime::Format("({0}, {1})", x, y); }
};
}  // namespace Sample
RUNTIME_ENUM_NAMES(Sample::Suit, {Sample::Suit::Hearts, "Hearts"}, {Sample::Suit::Spades, "Spades"});

namespace Sample {
// ReadWrite equals Read plus Write, so one value can be spelled by one member or by two; 8 belongs
// to no member.
enum class Access { None = 0, Read = 1, Write = 2, Exec = 4, ReadWrite = 3 };
}  // namespace Sample
RUNTIME_ENUM_NAMES(Sample::Access, {Sample::Access::None, "None"}, {Sample::Access::Read, "Read"},
                   {Sample::Access::Write, "Write"}, {Sample::Access::Exec, "Exec"},
                   {Sample::Access::ReadWrite, "ReadWrite"});

namespace {

TEST(Format, CompositeItems) {
    const Sample::Point point{1, 2};
    // An empty optional and a null string pointer both format as no text, which leaves just the
    // bar between them.
    const std::optional<std::string> absent;
    const char* nullText = nullptr;
    struct Case {
        std::string actual;
        const char* expected;
    };
    // A positive width pads on the left, a negative one on the right, and text that is too long is
    // kept whole. In the row with three braces, the first two give a literal brace, the third
    // opens item 0, and the closing side mirrors this. 2.25 with one decimal becomes 2.3, since an
    // exact half rounds away from zero.
    const Case cases[] = {
        {Runtime::Format("{0} of {1:00}", 3, 7), "3 of 07"},
        {Runtime::Format("{1}{0}{1}", "a", "b"), "bab"},
        {Runtime::Format("[{0,5}|{1,-5}]", 1, "ab"), "[    1|ab   ]"},
        {Runtime::Format("[{0,3}]", "toolong"), "[toolong]"},
        {Runtime::Format("{{{0}}}", 5), "{5}"},
        {Runtime::Format("{0:00}:{1:00}", 4, 9), "04:09"},
        {Runtime::Format("[{0:D2}:{1:D2}:{2:D3}]", 1, 2, 3), "[01:02:003]"},
        {Runtime::Format("{0} {1}", true, false), "True False"},
        {Runtime::Format("{0}", 'x'), "x"},
        {Runtime::Format("{0}|{1}", absent, nullText), "|"},
        {Runtime::Format("{0} {1:D}", Sample::Suit::Spades, Sample::Suit::Spades), "Spades 3"},
        {Runtime::Format("{0}", static_cast<Sample::Suit>(7)), "7"},
        {Runtime::Format("{0}", point), "(1, 2)"},
        {Runtime::Format("{0:F1} {1}", 2.25, 0.1f), "2.3 0.1"},
        {Runtime::Format("no items"), "no items"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(Format, BadItemsThrowWithTheRuntimeText) {
    // Each row passes a single argument, so index 0 is valid and 1 gives this message. A negative
    // index counts as malformed text instead, because the minus sign is not accepted as part of an
    // index.
    const std::string badIndex =
        "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
    const std::string badFormat = "Input string was not in a correct format.";
    struct Case {
        const char* format;
        // A reference to one of the two strings above, which must outlive the table.
        const std::string& message;
    };
    const Case cases[] = {
        {"{1}", badIndex}, {"{0", badFormat}, {"{a}", badFormat}, {"a}b", badFormat},
        {"{0,}", badFormat}, {"{-1}", badFormat}, {"{0:{x}", badFormat},
    };
    for (const Case& c : cases) {
        try {
            (void)Runtime::Format(c.format, 1);
            // Reached only when no exception came; it records a failure and lets the remaining
            // rows run.
            ADD_FAILURE() << c.format << " did not throw";
        } catch (const Runtime::FormatException& e) {
            EXPECT_EQ(e.what(), c.message) << c.format;
        }
    }
}

TEST(Format, ShortestRoundTripNumberText) {
    struct Case {
        double value;
        const char* expected;
    };
    // The rows sit on both sides of the switch to an exponent: 0.0001 stays plain while 1e-5 does
    // not, and the fifteen digits of 123456789012345 stay plain while 1e15 does not. The exponent
    // has at least two digits, and negative zero keeps its sign.
    const Case cases[] = {
        {0.1, "0.1"},
        {1e20, "1E+20"},
        {1e-5, "1E-05"},
        {0.0001, "0.0001"},
        {-0.0, "-0"},
        {0.0, "0"},
        {123456789.0, "123456789"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {1.5e300, "1.5E+300"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.3333333333333333"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Runtime::ToString(c.value), c.expected) << c.expected;
    }
    EXPECT_EQ(Runtime::ToString(0.1f), "0.1");
    // The float sum is not the float nearest to 0.21, so the shortest text that reads back to the
    // same value needs the extra digits.
    EXPECT_EQ(Runtime::ToString(0.2f + 0.01f), "0.21000001");
    EXPECT_EQ(Runtime::ToString(1e7f), "1E+07");
    // Larger than 1e7 yet written plainly, so size alone does not decide whether a float gets an
    // exponent.
    EXPECT_EQ(Runtime::ToString(16777216.0f), "16777216");
    EXPECT_EQ(Runtime::ToString(-7), "-7");
    // The magnitude of this value does not fit the signed type, so negating it before writing the
    // digits would overflow.
    EXPECT_EQ(Runtime::ToString(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(Format, NumberFormatStrings) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    // The double 1.005 lies slightly below its decimal text, so F2 gives 1.00, while the custom
    // pattern gives 1.01 and so does not round the exact binary value. F2 also keeps the minus of
    // a value rounded to zero, and the custom pattern drops it. For D3 the minus is not counted
    // among the digits. Hex follows the width of the argument's type: -1 is eight digits as an int
    // and two as an int8_t. A percent sign multiplies by 100, so 0.256 becomes 25.6 and then 26.
    const Case cases[] = {
        {Runtime::ToString(3.14159, "F2"), "3.14"},
        {Runtime::ToString(2.5, "F0"), "3"},
        {Runtime::ToString(0.125, "F2"), "0.13"},
        {Runtime::ToString(1.005, "F2"), "1.00"},
        {Runtime::ToString(-0.001, "F2"), "-0.00"},
        {Runtime::ToString(1234567.891, "N2"), "1,234,567.89"},
        {Runtime::ToString(1234.5, "0.00"), "1234.50"},
        {Runtime::ToString(1.005, "0.00"), "1.01"},
        {Runtime::ToString(0.25, "0.#"), "0.3"},
        {Runtime::ToString(2.0, "0.#"), "2"},
        {Runtime::ToString(-0.001, "0.00"), "0.00"},
        {Runtime::ToString(0.5, "#.##"), ".5"},
        {Runtime::ToString(1234567.0, "#,##0"), "1,234,567"},
        {Runtime::ToString(0.256, "0%"), "26%"},
        {Runtime::ToString(1.5, "0.0######"), "1.5"},
        {Runtime::ToString(-2.0, "0.0;(0.0)"), "(2.0)"},
        {Runtime::ToString(12345.678, "E2"), "1.23E+004"},
        {Runtime::ToString(0.5f, "F1"), "0.5"},
        {Runtime::ToString(7, "00"), "07"},
        {Runtime::ToString(-7, "00"), "-07"},
        {Runtime::ToString(1234, "00-00"), "12-34"},
        {Runtime::ToString(5, "D3"), "005"},
        {Runtime::ToString(-5, "D3"), "-005"},
        {Runtime::ToString(255, "X"), "FF"},
        {Runtime::ToString(255, "x4"), "00ff"},
        {Runtime::ToString(-1, "X"), "FFFFFFFF"},
        {Runtime::ToString(static_cast<std::int8_t>(-1), "X"), "FF"},
        {Runtime::ToString(1234567, "N0"), "1,234,567"},
        {Runtime::ToString(-1234, "N1"), "-1,234.0"},
        {Runtime::ToString(42, "F2"), "42.00"},
        {Runtime::ToString(std::uint64_t{18446744073709551615u}, "D"), "18446744073709551615"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
    // D applies to integers only, and Q is no known format for a number.
    EXPECT_THROW((void)Runtime::ToString(1.5, "D2"), Runtime::FormatException);
    EXPECT_THROW((void)Runtime::ToString(1, "Q"), Runtime::FormatException);
}

struct TextCase {
    std::string actual;
    const char* expected;
};

// Alignment pads to a width in UTF-16 code units, as the runtime's strings count.
TEST(Format, AlignmentCountsUtf16Units) {
    // In the first row one unit leaves four spaces, where counting bytes would leave three. In the
    // third, two units leave two spaces, where counting code points would leave three.
    const TextCase cases[] = {
        {Runtime::Format("[{0,5}]", "\u00E9"), "[    \u00E9]"},           // one unit, two UTF-8 bytes
        {Runtime::Format("[{0,3}]", "\u65E5\u672C"), "[ \u65E5\u672C]"},  // two units, six bytes
        {Runtime::Format("[{0,-4}]", "\U0001F600"), "[\U0001F600  ]"},    // a surrogate pair: two units
        {Runtime::Format("[{0,2}]", "\u00E9\u00E9"), "[\u00E9\u00E9]"},   // already wide enough
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(Format, CustomScientificAndPerMille) {
    // The integer placeholders fix how many digits stand before the point, so 1.0 with two of them
    // is 10.0 times ten to the -1. Rounding may carry into the exponent: 9.99 becomes 10.0 and is
    // written 1.0E+1. A plus after E shows the sign for both directions, a minus shows it only for
    // negative exponents, and the zeros set the least number of exponent digits. The per mille
    // sign multiplies by 1000, so 0.0123 gives 12.3.
    const TextCase cases[] = {
        {Runtime::ToString(1234.5, "0.00E+00"), "1.23E+03"},
        {Runtime::ToString(-1234.5, "0.00E+00"), "-1.23E+03"},
        {Runtime::ToString(86000.0, "0.###E+0"), "8.6E+4"},
        {Runtime::ToString(86000.0, "0.###E+000"), "8.6E+004"},
        {Runtime::ToString(86000.0, "0.###E-000"), "8.6E004"},
        {Runtime::ToString(0.000123, "0.0E-0"), "1.2E-4"},
        {Runtime::ToString(12345.0, "0.0e+00"), "1.2e+04"},
        {Runtime::ToString(0.0, "0.00E+00"), "0.00E+00"},
        {Runtime::ToString(1.0, "00.0E+0"), "10.0E-1"},
        {Runtime::ToString(9.99, "0.0E+0"), "1.0E+1"},
        {Runtime::ToString(12345, "0.00E+00"), "1.23E+04"},
        {Runtime::ToString(5.0, "0E"), "5E"},  // no digit after E: a literal
        {Runtime::ToString(0.0123, "0.0\u2030"), "12.3\u2030"},
        {Runtime::ToString(0.5, "#\u2030"), "500\u2030"},
        {Runtime::ToString(3, "0\u2030"), "3000\u2030"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

// The section is chosen by the value as rounded: a value that rounds to zero takes the
// zero section, or the first one when there is none.
TEST(Format, ValueRoundingToZeroTakesTheZeroSection) {
    // At one decimal, -0.04 rounds to zero and takes the third section, while -0.06 rounds to -0.1
    // and takes the second, whose parentheses stand in for the minus. With only two sections,
    // -0.04 falls back to the first and shows no sign. At no decimals, -0.4 is already zero.
    const TextCase cases[] = {
        {Runtime::ToString(-0.04, "0.0;(0.0);zero"), "zero"},
        {Runtime::ToString(0.04, "0.0;(0.0);zero"), "zero"},
        {Runtime::ToString(-0.04, "0.0;(0.0)"), "0.0"},
        {Runtime::ToString(-0.06, "0.0;(0.0);zero"), "(0.1)"},
        {Runtime::ToString(0.0, "0.0;(0.0);zero"), "zero"},
        {Runtime::ToString(-0.04, "0.0;;zero"), "zero"},
        {Runtime::ToString(0, "0;(0);zero"), "zero"},
        {Runtime::ToString(-5, "0;(0);zero"), "(5)"},
        {Runtime::ToString(-0.4f, "0;(0);zero"), "zero"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

// Invariant currency: the generic currency sign, grouping, parentheses for negatives.
TEST(Format, CurrencyInTheInvariantCulture) {
    // Two decimals are the default and a digit after C replaces it, so 2.5 with c0 rounds to 3.
    // Integers get the same decimals as floating-point values.
    const TextCase cases[] = {
        {Runtime::ToString(1234.567, "C"), "\u00A41,234.57"},
        {Runtime::ToString(-1234.567, "C"), "(\u00A41,234.57)"},
        {Runtime::ToString(1.5, "C3"), "\u00A41.500"},
        {Runtime::ToString(2.5f, "c0"), "\u00A43"},
        {Runtime::ToString(1234, "C"), "\u00A41,234.00"},
        {Runtime::ToString(-5, "C1"), "(\u00A45.0)"},
        {Runtime::Format("{0:C}", 0), "\u00A40.00"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

// "F" writes a value as the members that make it up, whether or not the enum is meant as
// flags, and the number when they cannot.
TEST(Format, EnumFlagsFormat) {
    using Sample::Access;
    // 5 is 1 plus 4. 7 is written as 3 plus 4 and not as 1, 2 and 4, so the larger member wins
    // over its parts, yet the names come out in ascending order. 9 leaves 8 over, which no member
    // covers, so the whole number is written and not just Read. G does not split a value, so 5
    // stays a number.
    const TextCase cases[] = {
        {Runtime::Format("{0:F}", static_cast<Access>(5)), "Read, Exec"},
        {Runtime::Format("{0:F}", Access::ReadWrite), "ReadWrite"},
        {Runtime::Format("{0:F}", static_cast<Access>(7)), "ReadWrite, Exec"},
        {Runtime::Format("{0:F}", Access::None), "None"},
        {Runtime::Format("{0:f}", static_cast<Access>(8)), "8"},
        {Runtime::Format("{0:F}", static_cast<Access>(9)), "9"},
        {Runtime::Format("{0:F}", Sample::Suit::Spades), "Spades"},
        {Runtime::Format("{0:F}", static_cast<Sample::Suit>(7)), "7"},
        {Runtime::Format("{0:G}", static_cast<Access>(5)), "5"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
    // An unknown format letter throws even though Read has a name that could be written.
    EXPECT_THROW((void)Runtime::Format("{0:Q}", Access::Read), Runtime::FormatException);
}

}  // namespace
