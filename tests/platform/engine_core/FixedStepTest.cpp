/*
 * Checks how many fixed steps the engine runs per frame for different frame lengths and time
 * scales. Counter counts the steps between one Update and the next, and the test compares that
 * list with the one expected for the case.
 */
#include <gmock/gmock.h>

#include "EngineFixture.hpp"

using namespace Engine;
using namespace EngineTest;

namespace {

class Counter : public Behaviour {
public:
    void FixedUpdate() override { ++steps; }
    // Relies on a frame's fixed steps running before its Update.
    void Update() override { perFrame.push_back(steps - last); last = steps; }
    int steps = 0;
    int last = 0;
    std::vector<int> perFrame;
};

struct FixedCase {
    const char* name;
    float dt;
    int frames;
    float timeScale;
    std::vector<int> stepsPerFrame;
};

class FixedStepTest : public EngineFixture, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepTest, AccumulatorRunsTheRightStepsEachFrame) {
    const FixedCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    Counter& counter = GameObject::Create("c").AddComponent<Counter>();
    StepFrames(c.frames, c.dt);
    EXPECT_EQ(counter.perFrame, c.stepsPerFrame);
}

// With a 0.02 s step, 1/30 s runs 1 step and leaves 0.0133 s, so the next frame has 0.0467 s and
// runs 2. A clamped frame runs 16, then 17 with the 0.0133 s carried over.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedStepTest,
    ::testing::Values(FixedCase{"equal", 0.02f, 4, 1.0f, {1, 1, 1, 1}},
                      FixedCase{"half", 0.01f, 4, 1.0f, {0, 1, 0, 1}},
                      FixedCase{"thirty", 1.0f / 30.0f, 6, 1.0f, {1, 2, 2, 1, 2, 2}},
                      FixedCase{"long frame clamped to a third of a second", 1.0f, 2, 1.0f, {16, 17}},
                      FixedCase{"paused", 0.02f, 3, 0.0f, {0, 0, 0}},
                      FixedCase{"double speed", 0.02f, 3, 2.0f, {2, 2, 2}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores here, so spaces are replaced.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });


}  // namespace
