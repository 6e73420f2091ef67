/*
 * Resets the engine and quality settings around each test and connects the render system to a
 * recording backend with a 720 by 1280 screen. Derived tests build a scene, call Frame to advance
 * one step of a sixtieth of a second, and then read the backend.
 */
#pragma once
// A clean engine, quality state and render system per test; the log stays quiet.
#include <gtest/gtest.h>

#include "Engine/Camera.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/QualitySettings.hpp"
#include "Engine/RenderSystem.hpp"

namespace RenderTest {

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::QualitySettings::Reset();
        Engine::Debug::SetConsoleOutput(false);
        Engine::RenderSystem& system = Engine::RenderSystem::Instance();
        system.SetCameraCollector(nullptr);
        system.SetScreenSize(720, 1280);
        system.SetBackend(&backend);
        system.Install();
    }

    void TearDown() override {
        Engine::RenderSystem& system = Engine::RenderSystem::Instance();
        // The render system holds a plain pointer to the fixture's backend, so it is cleared
        // before that member is destroyed.
        system.SetBackend(nullptr);
        system.Uninstall();
        Engine::Reset();
        Engine::QualitySettings::Reset();
        Engine::Debug::SetConsoleOutput(true);
    }

    static void Frame() { Engine::StepFrames(1, 1.0f / 60.0f); }

    Engine::NullRenderBackend backend;
};

}  // namespace RenderTest
