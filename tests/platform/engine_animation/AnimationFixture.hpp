#pragma once
// A clean engine per test; frames are stepped by hand with a fixed delta.
#include <gtest/gtest.h>

#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"

namespace AnimationTest {

inline constexpr float Dt = 0.1f;

class AnimationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
    }
    void TearDown() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(true);
    }
    // n frames of Dt seconds.
    static void Frames(int n) { Engine::StepFrames(n, Dt); }
};

}  // namespace AnimationTest
