/*
 * Evaluates curves at chosen times against hand-computed values, and checks the index and ordering
 * rules for adding keys. Each CurveCase row carries a finished curve, a time and the value
 * expected there, and one parameterised test compares them to within 1e-5. Looping and Step build
 * the curves that need wrap modes or infinite tangents. A separate test grows a curve key by key
 * instead of starting from a finished one.
 */
#include <gmock/gmock.h>

#include <limits>

#include "Engine/AnimationCurve.hpp"

using namespace Engine;

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

class AnimationCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(AnimationCurveTest, EvaluatesAtTime) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

namespace {

// The line climbs 10 per second, so a value is ten times the wrapped time: looping takes 2.25 to
// 0.25 (2.5) and -0.25 to 0.75 (7.5), while ping-pong reflects 1.25 to 0.75. Setting both modes
// covers times on either side of the keys.
AnimationCurve Looping(WrapMode mode) {
    AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f);
    curve.preWrapMode = mode;
    curve.postWrapMode = mode;
    return curve;
}

// The infinite tangents face each other across the segment, which makes it hold 1 up to the second
// key and jump to 5 exactly at time 1.
AnimationCurve Step() {
    const float inf = std::numeric_limits<float>::infinity();
    return AnimationCurve({Keyframe{0.0f, 1.0f, 0.0f, inf}, Keyframe{1.0f, 5.0f, inf, 0.0f}});
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationCurveTest,
    ::testing::Values(
        CurveCase{"linear start", AnimationCurve::Linear(0, 0, 2, 4), 0.0f, 0.0f},
        CurveCase{"linear quarter", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
        CurveCase{"linear end", AnimationCurve::Linear(0, 0, 2, 4), 2.0f, 4.0f},
        CurveCase{"clamps before", AnimationCurve::Linear(1, 3, 2, 4), -5.0f, 3.0f},
        CurveCase{"clamps after", AnimationCurve::Linear(1, 3, 2, 4), 9.0f, 4.0f},
        // Flat tangents give smoothstep: 3s^2 - 2s^3.
        CurveCase{"ease middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        CurveCase{"ease quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        CurveCase{"ease offset", AnimationCurve::EaseInOut(1, 2, 3, 6), 2.5f, 2.0f + 4.0f * 0.84375f},
        CurveCase{"equal times give one key", AnimationCurve::Linear(1, 7, 1, 9), 3.0f, 7.0f},
        CurveCase{"no keys", AnimationCurve(), 0.5f, 0.0f},
        CurveCase{"loop", Looping(WrapMode::Loop), 2.25f, 2.5f},
        CurveCase{"loop before", Looping(WrapMode::Loop), -0.25f, 7.5f},
        CurveCase{"ping-pong back", Looping(WrapMode::PingPong), 1.25f, 7.5f},
        CurveCase{"step holds", Step(), 0.99f, 1.0f},
        CurveCase{"step lands", Step(), 1.0f, 5.0f}));

TEST(AnimationCurveKeysTest, AddKeyKeepsTimeOrderAndRefusesDuplicates) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
    // An earlier time goes in front, so this key takes index 0 and the key at 1.0 moves to index
    // 1.
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 2);
    // A time already in use is refused with -1, and the old value 10 stays.
    EXPECT_EQ(curve.AddKey(1.0f, 99.0f), -1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_FLOAT_EQ(curve.keys()[1].value, 10.0f);
    // Keys added on a straight line keep the curve straight.
    EXPECT_NEAR(curve.Evaluate(1.5f), 15.0f, 1e-4f);
}
