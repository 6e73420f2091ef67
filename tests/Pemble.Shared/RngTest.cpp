/*
 * Exercises a random generator whose seed, state and step count are static, so every test shares
 * them and the fixture resets them before and after each one. Expected outputs are recomputed here
 * from the recurrence instead of being stored, which makes any change to the shifts or mask show
 * up. The last test covers the weighted bag, which is seeded on its own.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Pemble/Shared/Services/Rng.hpp"
#include "Pemble/Shared/Services/WeightedRandomBag.hpp"

using Pemble::Shared::Rng;

namespace {

class RngTest : public ::testing::Test {
protected:
    void SetUp() override { Rng::ResetForTests(); }
    void TearDown() override { Rng::ResetForTests(); }
};

}  // namespace

// State word i is (i << (i + 1)) XOR a constant, so for i = 3 the shifted part is 3 << 4 = 48. The
// sum wraps modulo 2^32, as unsigned arithmetic does.
TEST_F(RngTest, SeedingLaysOutTheState) {
    Rng::SetSeed(0);
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < 16; ++i) {
        const std::uint32_t expected = (i << (i + 1)) ^ 0x7AB5BAB5u;
        EXPECT_EQ(Rng::State()[i], expected) << i;
        sum += expected;
    }
    EXPECT_EQ(Rng::HashSeedState(), (2u ^ 1u) + sum);
}

TEST_F(RngTest, KnownValuesAfterKnownSeeds) {
    // Reference values computed by hand from the recurrence (mask 0xDA442D20).
    Rng::SetSeed(0);
    const std::uint32_t first = Rng::WellRng512();
    Rng::SetSeed(0);
    EXPECT_EQ(Rng::WellRng512(), first);

    // One step from seed 0, worked through the recurrence.
    const std::uint32_t s0 = 0u ^ (0u << 1) ^ 0x7AB5BAB5u;
    // With the index at 0, one step reads words 0, 13, 9 and 15, so only these four have to be
    // rebuilt.
    const std::uint32_t s13 = (13u << 14) ^ 0x7AB5BAB5u;
    const std::uint32_t s9 = (9u << 10) ^ 0x7AB5BAB5u;
    const std::uint32_t s15 = (15u << 16) ^ 0x7AB5BAB5u;
    const std::uint32_t b = s0 ^ s13 ^ (s0 << 16) ^ (s13 << 15);
    const std::uint32_t c = s9 ^ (s9 >> 11);
    const std::uint32_t a = b ^ c;
    const std::uint32_t d = a ^ ((a << 5) & 0xDA442D20u);
    const std::uint32_t expected = s15 ^ b ^ d ^ (s15 << 2) ^ (b << 18) ^ (c << 28);
    EXPECT_EQ(first, expected);
}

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

// A step count of 0 returns the current output without advancing, so repeating it gives the same
// value.
TEST_F(RngTest, WellRng512StepCounts) {
    Rng::SetSeed(7);
    const std::uint32_t current = Rng::WellRng512(0);
    EXPECT_EQ(Rng::StepCount(), 0u);
    EXPECT_EQ(Rng::WellRng512(0), current);
    Rng::WellRng512(3);
    EXPECT_EQ(Rng::StepCount(), 3u);
}

// The result is fixed, yet one step is still consumed, so the sequence position does not depend on
// the bounds.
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

// A recurrence of XORs, shifts and masks maps an all-zero state to zero, so each draw lands on the
// lower bound.
TEST_F(RngTest, UnseededGeneratorStaysZero) {
    EXPECT_EQ(Rng::Seed(), 0u);
    EXPECT_EQ(Rng::NextFloat(), 0.0f);
    EXPECT_EQ(Rng::Range(4, 9), 4);
    EXPECT_EQ(Rng::Range(2.0f, 3.0f), 2.0f);
}

TEST_F(RngTest, NextFloatOfTheLargestOutputsIsOne) {
    // 0xFFFFFF80 lies halfway between two floats and rounds up to 2^32, so the product is exactly
    // 1. The upper end is therefore inclusive.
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
    // The expected share is 3 / (1 + 3) = 0.75. Over 8000 draws the standard deviation is about
    // 0.005, so 0.03 leaves wide room.
    EXPECT_NEAR(static_cast<double>(second) / draws, 0.75, 0.03);

    Pemble::Shared::WeightedRandomBag<int> empty;
    EXPECT_EQ(empty.GetRandom(), 0);
}
