/*
 * Pins the exact text that the runtime's formatting gives for composite format strings, plain
 * numbers and numeric format strings, and the exception text for malformed input. Most tests are
 * tables: each row pairs a result or an input with the expected text, and a loop compares them.
 * The expectations are exact to the character, so a change in rounding, sign handling or exponent
 * width shows up as a failing row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "Runtime/Format.hpp"

namespace Sample {
enum class Suit { Hearts = 0, Spades = 3 };
struct Point {
    int x = 0;
    int y = 0;
    std::string ToString() const { return Runtime::Format("({0}, {1})", x, y); }
};
}  // namespace Sample
// Only listed values have a name: Spades formats as "Spades", while 7 cast to Suit falls back to
// the number "7".
RUNTIME_ENUM_NAMES(Sample::Suit, {Sample::Suit::Hearts, "Hearts"}, {Sample::Suit::Spades, "Spades"});

namespace {

TEST(Format, CompositeItems) {
    const Sample::Point point{1, 2};
    const std::optional<std::string> absent;
    const char* nullText = nullptr;
    struct Case {
        std::string actual;
        const char* expected;
    };
    // Each Format call runs while the array is built, so one that throws ends the test before the
    // loop compares anything. Widths pad but never cut: {0,5} right-aligns 1 behind four spaces, a
    // negative width left-aligns, and "toolong" passes through {0,3} whole. In {{{0}}} the doubled
    // braces are literals around the item. An empty optional and a null C string both give empty
    // text.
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
    const std::string badIndex =
        "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
    const std::string badFormat = "Input string was not in a correct format.";
    struct Case {
        const char* format;
        // Refers to one of the two strings above, which therefore have to outlive the table.
        const std::string& message;
    };
    // Format gets one argument, so index 1 is already out of range. {-1} counts as malformed and
    // not as a bad index.
    const Case cases[] = {
        {"{1}", badIndex}, {"{0", badFormat}, {"{a}", badFormat}, {"a}b", badFormat},
        {"{0,}", badFormat}, {"{-1}", badFormat}, {"{0:{x}", badFormat},
    };
    for (const Case& c : cases) {
        try {
            (void)Runtime::Format(c.format, 1);
            // ADD_FAILURE does not leave the test, so the remaining formats are still tried.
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
    // Large values switch to an exponent at 1e15, while 123456789012345 stays plain; small ones
    // switch between 0.0001 and 1e-5. Negative zero keeps its sign.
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
    // The digits must be the shortest that identify the float; widened to double first, 0.1f would
    // print as 0.10000000149011612.
    EXPECT_EQ(Runtime::ToString(0.1f), "0.1");
    EXPECT_EQ(Runtime::ToString(0.2f + 0.01f), "0.21000001");
    EXPECT_EQ(Runtime::ToString(1e7f), "1E+07");
    // This is larger than 1e7f and yet stays plain, so size alone does not select the exponent
    // form for floats.
    EXPECT_EQ(Runtime::ToString(16777216.0f), "16777216");
    EXPECT_EQ(Runtime::ToString(-7), "-7");
    // The magnitude of this value does not fit in a signed 64-bit integer, so its digits cannot be
    // had by simply negating it.
    EXPECT_EQ(Runtime::ToString(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(Format, NumberFormatStrings) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    // F2 and the pattern 0.00 differ on purpose: the double 1.005 lies slightly below 1.005, so F2
    // gives 1.00, while the pattern rounds the decimal digits to 1.01. F2 also keeps the minus of
    // -0.001, which the pattern drops. D3 counts digits without the sign, and X uses the width of
    // the argument's type, so -1 is FFFFFFFF as int and FF as int8_t.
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
    // D accepts integers only and Q is not a known format letter; both have to throw instead of
    // falling back to default text.
    EXPECT_THROW((void)Runtime::ToString(1.5, "D2"), Runtime::FormatException);
    EXPECT_THROW((void)Runtime::ToString(1, "Q"), Runtime::FormatException);
}

}  // namespace
