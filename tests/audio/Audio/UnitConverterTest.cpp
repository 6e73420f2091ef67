/*
 * Checks the conversions between linear gain and decibels and between cents and pitch ratios,
 * including the floor for silence.
 */
#include "Vaula/Common/UnitConverter.hpp"

#include <gtest/gtest.h>

using Vaula::Common::UnitConverter;

TEST(UnitConverter, GainAndDecibels) {
    EXPECT_FLOAT_EQ(UnitConverter::LinearToDecibel(1.0f), 0.0f);
    EXPECT_NEAR(UnitConverter::LinearToDecibel(0.5f), -6.0206f, 1e-4);
    EXPECT_EQ(UnitConverter::LinearToDecibel(0.0f), -120.0f);
    EXPECT_EQ(UnitConverter::LinearToDecibel(-1.0f), -120.0f) << "a negative gain is silence, not NaN";
    // The floor of -120 dB converts back to 10^(-120/20) = 0.000001, not to 0, so silence does not
    // survive a round trip.
    EXPECT_FLOAT_EQ(UnitConverter::DecibelToLinear(-120.0f), 1e-6f);
    EXPECT_FLOAT_EQ(UnitConverter::DecibelToLinear(0.0f), 1.0f);
}

TEST(UnitConverter, CentsAndPitchRatios) {
    EXPECT_EQ(UnitConverter::CentToPitchRatio(1200), 2.0000012f);
    EXPECT_FLOAT_EQ(UnitConverter::CentToPitchRatio(0), 1.0f);
    EXPECT_EQ(UnitConverter::PitchRatioToCent(2.0f), 1200);
    EXPECT_EQ(UnitConverter::PitchRatioToCent(0.5f), -1200);
    EXPECT_EQ(UnitConverter::PitchRatioToCent(1.0f), 0);
}
