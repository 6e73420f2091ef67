/*
 * Pins down the static random generator: how a seed fills its state, the exact numbers that
 * follow, and how these are turned into integer and float ranges. The generator's state is shared
 * by the whole process, so results depend on the seed and on the number and order of calls before
 * them. A last test checks the weighted bag by its proportions rather than by exact draws.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "Pemble/Shared/Services/Rng.hpp"
#include "Pemble/Shared/Services/WeightedRandomBag.hpp"

using Pemble::Shared::Rng;

namespace {

class RngTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps a seed from leaking into the next test;
    // UnseededGeneratorStaysZero depends on it.
    void SetUp() override { Rng::ResetForTests(); }
    void TearDown() override { Rng::ResetForTests(); }
};

}  // namespace

TEST_F(RngTest, SeedingLaysOutTheState) {
    Rng::SetSeed(0);
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < 16; ++i) {
        // With seed 0 each word is the index pattern XORed with the constant. For i = 3, 3 << 4 is
        // 0x30 and the word is 0x7AB5BA85.
        const std::uint32_t expected = (i << (i + 1)) ^ 0x7AB5BAB5u;
        EXPECT_EQ(Rng::State()[i], expected) << i;
        // Unsigned, so the sum wraps modulo 2^32, as the hash it is compared with does.
        sum += expected;
    }
    EXPECT_EQ(Rng::HashSeedState(), (2u ^ 1u) + sum);
}

// Fixed outputs of the generator, frozen once: any change to seeding, the recurrence (its
// mask, shifts or index walk), the float scaling or the range reduction shows here.
struct KnownValues {
    std::uint32_t seed;
    std::array<std::uint32_t, 4> draws;  // WellRng512() four times
    std::array<int, 5> ranges;           // Range(0, 10), (10, -10), (-1000, 1000), (7, 7), NewSeed()
    std::array<float, 4> floats;         // NextFloat twice, Range(2f, 3f), Range(1f, -1f)
};

class RngKnownValuesTest : public RngTest, public ::testing::WithParamInterface<KnownValues> {};

TEST_P(RngKnownValuesTest, FirstDraws) {
    Rng::SetSeed(GetParam().seed);
    for (const std::uint32_t expected : GetParam().draws) {
        EXPECT_EQ(Rng::WellRng512(), expected);
    }
    EXPECT_EQ(Rng::StepCount(), 4u);
}

TEST_P(RngKnownValuesTest, IntegerRanges) {
    Rng::SetSeed(GetParam().seed);
    // Braces evaluate their elements from left to right, so each call gets a fixed place in the
    // sequence. For seed 42 the first draw is 0xA2EA9DCF; its low 31 bits are 585801167, and
    // modulo 10 that gives the 7 in the table.
    const std::array<int, 5> got{Rng::Range(0, 10), Rng::Range(10, -10), Rng::Range(-1000, 1000),
                                 Rng::Range(7, 7), static_cast<int>(Rng::NewSeed())};
    EXPECT_EQ(got, GetParam().ranges);
}

TEST_P(RngKnownValuesTest, Floats) {
    Rng::SetSeed(GetParam().seed);
    const float first = Rng::NextFloat();
    const float second = Rng::NextFloat();
    const float third = Rng::Range(2.0f, 3.0f);
    // Float ranges run from the first argument towards the second. For seed 0 the fourth draw
    // scales to about 0.71689, and 1 - 2 * 0.71689 gives the table's -0.43378.
    const float fourth = Rng::Range(1.0f, -1.0f);
    const std::array<float, 4> got{first, second, third, fourth};
    EXPECT_EQ(got, GetParam().floats);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, RngKnownValuesTest,
    ::testing::Values(KnownValues{0u,
                                  {0x00AA9867u, 0xF38AA461u, 0x23C7D363u, 0xB7863763u},
                                  {5, -1, -661, 7, 1065602339},
                                  {0.00260307803f, 0.951334238f, 2.13976789f, -0.433783412f}},
                      KnownValues{1u,
                                  {0x10AA9843u, 0xE31EA065u, 0xB1D3D367u, 0xE5923767u},
                                  {5, -5, 799, 7, 1838664999},
                                  {0.0651030689f, 0.88718605f, 2.69463849f, -0.793524623f}},
                      KnownValues{42u,
                                  {0xA2EA9DCFu, 0x9F8281C9u, 0x07CBF6CBu, 0x938A12CBu},
                                  {7, -9, 499, 7, 462416011},
                                  {0.636392474f, 0.623085141f, 2.03045607f, -0.152651191f}},
                      KnownValues{0xDEADBEEFu,
                                  {0x3A439F6Cu, 0xBEF78F6Au, 0x8CBEF868u, 0x58FF1C68u},
                                  {2, 8, -976, 7, 1358620200},
                                  {0.227594346f, 0.745964944f, 2.54978895f, 0.30471462f}}),
    [](const ::testing::TestParamInfo<KnownValues>& info) {
        // Test names allow no punctuation and must be unique; the seed is printed in decimal, so
        // 0xDEADBEEF becomes Seed3735928559.
        return "Seed" + std::to_string(info.param.seed);
    });

TEST_F(RngTest, SameSeedSameSequence) {
    Rng::SetSeed(42);
    std::uint32_t seq1[8];
    for (auto& v : seq1) {
        v = Rng::WellRng512();
    }
    Rng::SetSeed(42);
    for (const auto v : seq1) {
        EXPECT_EQ(Rng::WellRng512(), v);
    }
}

TEST_F(RngTest, WellRng512StepCounts) {
    Rng::SetSeed(7);
    // A step count of 0 returns the current output without advancing, so asking again gives the
    // same value.
    const std::uint32_t current = Rng::WellRng512(0);
    EXPECT_EQ(Rng::StepCount(), 0u);
    EXPECT_EQ(Rng::WellRng512(0), current);
    Rng::WellRng512(3);
    EXPECT_EQ(Rng::StepCount(), 3u);
}

// Equal bounds must still use up a step, or later draws would shift depending on the arguments.
TEST_F(RngTest, IntegerRangeEqualBoundsStillSteps) {
    Rng::SetSeed(1);
    EXPECT_EQ(Rng::Range(5, 5), 5);
    EXPECT_EQ(Rng::StepCount(), 1u);
}

TEST_F(RngTest, IntegerRangeEitherOrderExcludesTheLargerBound) {
    Rng::SetSeed(99);
    bool sawLow = false;
    for (int i = 0; i < 500; ++i) {
        const int forward = Rng::Range(3, 10);
        const int backward = Rng::Range(10, 3);
        for (const int v : {forward, backward}) {
            EXPECT_GE(v, 3);
            EXPECT_LE(v, 9);
            sawLow = sawLow || v == 3;
        }
    }
    EXPECT_TRUE(sawLow);
}

// A reset state is all zeros, and shifts and XORs of zeros stay zero, so each range yields its
// lower bound. This differs from SetSeed(0), which fills the state with nonzero words.
TEST_F(RngTest, UnseededGeneratorStaysZero) {
    EXPECT_EQ(Rng::Seed(), 0u);
    EXPECT_EQ(Rng::NextFloat(), 0.0f);
    EXPECT_EQ(Rng::Range(4, 9), 4);
    EXPECT_EQ(Rng::Range(2.0f, 3.0f), 2.0f);
}

TEST_F(RngTest, NextFloatOfTheLargestOutputsIsOne) {
    // 0xFFFFFF80 lies halfway between two floats and rounds up to 2^32, so the scaled result is
    // exactly 1. NextFloat therefore includes its upper bound, and callers must not use it as a
    // half-open range.
    EXPECT_EQ(static_cast<float>(0xFFFFFF80u) * 2.3283064e-10f, 1.0f);
    Rng::SetSeed(5);
    for (int i = 0; i < 100; ++i) {
        const float f = Rng::NextFloat();
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
}

TEST(WeightedRandomBag, ProportionsAndEmptyBag) {
    Pemble::Shared::WeightedRandomBag<int> bag;
    bag.SeedForTests(1234);
    bag.AddEntry(1, 1.0);
    bag.AddEntry(2, 3.0);
    int second = 0;
    const int draws = 8000;
    for (int i = 0; i < draws; ++i) {
        second += bag.GetRandom() == 2 ? 1 : 0;
    }
    // The expected share is 3 / (1 + 3). For 8000 draws the standard deviation is about 0.005, so
    // 0.03 leaves wide room, and the fixed seed makes the outcome repeatable.
    EXPECT_NEAR(static_cast<double>(second) / draws, 0.75, 0.03);

    Pemble::Shared::WeightedRandomBag<int> empty;
    EXPECT_EQ(empty.GetRandom(), 0);
}
