/*
 * Pins down exact results of three small runtime helpers: identifier text and parsing, wrapping
 * integer and rounding arithmetic, and enum names. The identifier test swaps a process-wide random
 * source for fixed bytes, so one generated value can be compared digit by digit, and then restores
 * it before drawing many values. The arithmetic checks run partly at compile time, where signed
 * overflow is an error. The enum checks go through the name table registered for Tier.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "Runtime/Arithmetic.hpp"
#include "Runtime/EnumTraits.hpp"
#include "Runtime/Guid.hpp"

namespace Sample {
// The gap between 1 and 5 leaves numbers such as 3 without a name, which the fallback to digits
// needs.
enum class Tier : std::int32_t { None = 0, Low = 1, High = 5 };
}
RUNTIME_ENUM_NAMES(Sample::Tier, {Sample::Tier::None, "None"}, {Sample::Tier::Low, "Low"}, {Sample::Tier::High, "High"});

namespace {

using Runtime::Guid;

TEST(Guid, TextParseAndInjectedRandomSource) {
    EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Guid().IsEmpty());

    Guid::SetRandomSource([](std::span<std::uint8_t, 16> bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Bytes run from 0xF0 to 0xFF, so each position is recognisable in the text. Byte 7
            // (0xF7) comes out as 47 and byte 8 (0xF8) as b8; the other digits pass through.
            bytes[i] = static_cast<std::uint8_t>(0xF0 + i);
        }
    });
    const Guid fixed = Guid::NewGuid();
    // Must come before the loop below: with the fixed source still in place the hundred values
    // would be equal and the set would hold one.
    Guid::ResetRandomSourceForTests();
    // Version nibble 4 and variant bits 10, the first three groups little-endian.
    EXPECT_EQ(fixed.ToString(), "f3f2f1f0-f5f4-47f6-b8f9-fafbfcfdfeff");
    // The byte array keeps storage order, although the text starts with f3.
    EXPECT_EQ(fixed.ToByteArray()[0], 0xF0);
    EXPECT_EQ(Guid::Parse("F3F2F1F0-F5F4-47F6-B8F9-FAFBFCFDFEFF"), fixed);
    EXPECT_EQ(Guid::Parse("{f3f2f1f0-f5f4-47f6-b8f9-fafbfcfdfeff}"), fixed);
    EXPECT_EQ(Guid::Parse("f3f2f1f0f5f447f6b8f9fafbfcfdfeff"), fixed);
    EXPECT_EQ(std::hash<Guid>{}(fixed), fixed.Hash());

    // In turn: empty, one digit short, a letter that is not hexadecimal, and a wrong separator.
    for (const char* bad : {"", "f3f2f1f0-f5f4-47f6-b8f9-fafbfcfdfef", "g3f2f1f0-f5f4-47f6-b8f9-fafbfcfdfeff",
                            "f3f2f1f0+f5f4-47f6-b8f9-fafbfcfdfeff"}) {
        Guid ignored;
        EXPECT_FALSE(Guid::TryParse(bad, ignored)) << bad;
    }
    EXPECT_THROW((void)Guid::Parse("x"), Runtime::FormatException);

    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string text = Guid::NewGuid().ToString();
        // Index 14 is the first digit of the third group: 8 digits, a hyphen, 4 digits, a hyphen.
        EXPECT_EQ(text[14], '4');
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Arithmetic, WrapsInsteadOfOverflowing) {
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    static_assert(Runtime::WrapAdd(max, 1) == min);
    static_assert(Runtime::WrapSub(min, 1) == max);
    // 352654597 * 33 is 11637601701; less 2 * 2^32 that is 3047667109, which reads as -1247300187
    // in 32 signed bits.
    static_assert(Runtime::WrapMul(352654597, 33) == -1247300187);
    static_assert(Runtime::WrapNeg(min) == min);
    static_assert(Runtime::HashMulXor(2, 397, 5) == (794 ^ 5));
    static_assert(Runtime::HashMulAdd(17, 23, 4) == 395);
    // Here and in the next line the upper and lower 32 bits are equal, so XORing the halves gives
    // 0.
    static_assert(Runtime::HashOf(std::int64_t{-1}) == 0);
    static_assert(Runtime::HashOf(std::int64_t{0x100000001}) == 0);
    // The expected value is computed in unsigned arithmetic, where wrapping is defined.
    EXPECT_EQ(Runtime::WrapAdd(Runtime::WrapMul(max, 1566083941), 7), static_cast<std::int32_t>(0x7FFFFFFFu * 1566083941u + 7u));
}

TEST(Arithmetic, RoundingAndRemainder) {
    struct Case {
        double value;
        double even;
        double away;
    };
    // The two modes differ on ties such as 2.5, but not on 1.5, where the even neighbour is also
    // the one away from zero.
    const Case cases[] = {{0.5, 0.0, 1.0}, {1.5, 2.0, 2.0}, {2.5, 2.0, 3.0}, {-2.5, -2.0, -3.0}, {2.6, 3.0, 3.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Runtime::RoundHalfEven(c.value), c.even) << c.value;
        EXPECT_EQ(Runtime::RoundHalfAwayFromZero(c.value), c.away) << c.value;
    }
    // The built-in % is undefined for a zero divisor and for the minimum divided by -1; here they
    // give the dividend and 0.
    EXPECT_EQ(Runtime::Remainder(7, 0), 7);
    EXPECT_EQ(Runtime::Remainder(std::numeric_limits<int>::min(), -1), 0);
    EXPECT_EQ(Runtime::Remainder(-7, 3), -1);
    EXPECT_EQ(Runtime::Remainder(7u, 0u), 7u);
}

TEST(EnumTraits, NamesNumbersAndParsing) {
    EXPECT_EQ(Runtime::EnumName(Sample::Tier::High), "High");
    EXPECT_EQ(Runtime::EnumName(static_cast<Sample::Tier>(3)), "3");
    struct Case {
        const char* text;
        bool ok;
        Sample::Tier value;
    };
    // Names match by case and ignore outer spaces. A number is accepted even without an enumerator
    // (-2), but must fill the whole text, so 1x fails.
    const Case cases[] = {
        {"Low", true, Sample::Tier::Low},  {" High ", true, Sample::Tier::High}, {"5", true, Sample::Tier::High},
        {"-2", true, static_cast<Sample::Tier>(-2)}, {"low", false, {}}, {"", false, {}}, {"1x", false, {}},
    };
    for (const Case& c : cases) {
        Sample::Tier parsed{};
        EXPECT_EQ(Runtime::TryParseEnum(c.text, parsed), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(parsed, c.value) << c.text;
        }
    }
    try {
        (void)Runtime::ParseEnum<Sample::Tier>("Mid");
        ADD_FAILURE();
    } catch (const Runtime::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Requested value 'Mid' was not found.");
    }
}

}  // namespace
