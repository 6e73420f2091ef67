/*
 * Checks how a render scale is derived from screen density and resolution limits and then applied
 * to a width and height. Density comes from the Android bridge, or from the engine's screen when
 * the bridge has none, and is cached after the first read. That cache, the bridge and the screen
 * are static state, so tests that set them also reset them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <Android/DisplayMetrics.hpp>
#include <Engine/Screen.hpp>
#include <Vesk/Pemble/ProfileManagerIntegration/DisplayMetrics.hpp>

namespace {

using Vesk::Pemble::ProfileManagerIntegration::DisplayMetrics;

class DisplayMetricsTest : public ::testing::Test {
protected:
    void SetUp() override { DisplayMetrics::Reset(); }
    void TearDown() override {
        Android::ActivityBridge::Reset();
        DisplayMetrics::Reset();
        Engine::Screen::Reset();
    }
};

TEST_F(DisplayMetricsTest, DensityIsTheMeanOfBothAxesReadOnce) {
    Android::ActivityBridge::SetDisplayMetrics(Android::DisplayMetrics{390.0f, 410.0f});
    // The mean of 390 and 410. The later change to 100 has no effect because the first reading is
    // kept.
    EXPECT_EQ(DisplayMetrics::Dpi(), 400.0f);
    Android::ActivityBridge::SetDpi(100.0f);
    EXPECT_EQ(DisplayMetrics::Dpi(), 400.0f);
}

TEST_F(DisplayMetricsTest, WithoutTheBridgeTheScreenDensityIsUsed) {
    Engine::Screen::SetDpi(96.0f);
    EXPECT_EQ(DisplayMetrics::Dpi(), 96.0f);
}

struct DpiCase {
    float dpi;
    float expected;
};

class DisplayMetricsMaxDpi : public ::testing::TestWithParam<DpiCase> {
protected:
    void TearDown() override {
        Android::ActivityBridge::Reset();
        DisplayMetrics::Reset();
    }
};

TEST_P(DisplayMetricsMaxDpi, LimitsTheScaleThenSnapsNearOne) {
    // Clears the cached density first; otherwise the value of an earlier case would be used.
    DisplayMetrics::Reset();
    Android::ActivityBridge::SetDpi(GetParam().dpi);
    // With a limit of 300, a density of 400 gives 0.75, which stays. 310 gives about 0.968, which
    // the threshold of 0.95 lifts to 1. Densities below the limit do not raise the scale, and 0
    // leaves it at 1.
    const float limited = DisplayMetrics::LimitMaxDpi(1.0f, 300.0f);
    EXPECT_FLOAT_EQ(DisplayMetrics::RenderScaleThreshold(limited, 0.95f), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Densities, DisplayMetricsMaxDpi,
                         ::testing::Values(DpiCase{400.0f, 0.75f}, DpiCase{310.0f, 1.0f}, DpiCase{300.0f, 1.0f},
                                           DpiCase{120.0f, 1.0f}, DpiCase{0.0f, 1.0f}));

TEST(DisplayMetricsResolution, MaximumScalesByTheDimensionThatExceedsFirst) {
    // 1920 / 2400 is 0.8.
    EXPECT_FLOAT_EQ(DisplayMetrics::LimitMaxResolution(1.0f, 1920, 1080, 2400, 1080, 2400.0f / 1080.0f), 0.8f);
    // Portrait: the limits swap to 1080 x 1920 and the height exceeds.
    EXPECT_FLOAT_EQ(DisplayMetrics::LimitMaxResolution(1.0f, 1920, 1080, 1080, 2400, 1080.0f / 2400.0f), 0.8f);
    // At 0.5 the width is 1200, already within 1920, so the scale is kept.
    EXPECT_FLOAT_EQ(DisplayMetrics::LimitMaxResolution(0.5f, 1920, 1080, 2400, 1080, 2400.0f / 1080.0f), 0.5f);
}

TEST(DisplayMetricsResolution, MinimumScalesUpAndIsCappedByTheScreen) {
    Engine::Screen::SetResolution(1280, 720);
    // 0.4 would give a width of 512, below the minimum of 640, so the scale rises to 640 / 1280.
    EXPECT_FLOAT_EQ(DisplayMetrics::LimitMinResolution(0.4f, 640, 360, 1280, 720, 1280.0f / 720.0f), 0.5f);
    // By width the scale would be 600 / 1280 = 0.46875, leaving a height of 337.5, just under 338.
    Engine::Screen::SetResolution(600, 338);
    // The minimum becomes 600 x 338, a little narrower than the camera: the height decides.
    EXPECT_FLOAT_EQ(DisplayMetrics::LimitMinResolution(0.4f, 640, 360, 1280, 720, 1280.0f / 720.0f),
                    338.0f / 720.0f);
    Engine::Screen::Reset();
}

TEST(DisplayMetricsThreshold, SnapsWithinFivePercent) {
    EXPECT_EQ(DisplayMetrics::RenderScaleThreshold(0.97f, 0.95f), 1.0f);
    EXPECT_EQ(DisplayMetrics::RenderScaleThreshold(0.94f, 0.95f), 0.94f);
    // Values slightly above 1 snap as well.
    EXPECT_EQ(DisplayMetrics::RenderScaleThreshold(1.03f, 0.95f), 1.0f);
}

TEST(DisplayMetricsApply, TruncatesKeepsAtLeastOneAndRefusesNonFiniteProducts) {
    int width = 1080;
    int height = 1920;
    DisplayMetrics::ApplyRenderScale(0.5f, width, height);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    // 540 * 0.0001 truncates to 0, which is raised to 1.
    DisplayMetrics::ApplyRenderScale(0.0001f, width, height);
    EXPECT_EQ(width, 1);
    DisplayMetrics::ApplyRenderScale(std::numeric_limits<float>::quiet_NaN(), width, height);
    EXPECT_EQ(height, 1);
    // Set away from 1 so that the result below cannot be a leftover. Converting a non-finite float
    // to int is undefined, so such a product has to be caught before the cast.
    width = 100;
    DisplayMetrics::ApplyRenderScale(std::numeric_limits<float>::infinity(), width, height);
    EXPECT_EQ(width, 1);
}

}  // namespace
