/*
 * Pushes SDL events at an offscreen window and checks what the engine's input, screen and
 * application state make of them. The fixture installs a window of 200 × 300 and runs one frame;
 * its helpers put events for that window into SDL's queue. A pushed event takes effect only when a
 * frame runs, so the tests push, step and then check.
 */
#include <gmock/gmock.h>

#include <SDL.h>

#include <memory>

#include "Engine/Application.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/Input.hpp"
#include "Engine/RenderSystem.hpp"
#include "Engine/Screen.hpp"
#include "Engine/Window.hpp"

using namespace Engine;

namespace {

class WindowEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Debug::SetConsoleOutput(false);
        WindowOptions options;
        options.width = 200;
        options.height = 300;
        options.offscreen = true;
        window = std::make_unique<Window>(options);
        window->Install();
        StepFrames(1, 1.0f / 60.0f);
    }

    void TearDown() override {
        Engine::Reset();
        window.reset();
        RenderSystem::Instance().Uninstall();
        Debug::SetConsoleOutput(true);
    }

    void PushWindowEvent(Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        // Events name their window by ID, so the ID is read from the window under test.
        event.window.windowID = SDL_GetWindowID(window->handle());
        event.window.event = kind;
        SDL_PushEvent(&event);
    }

    void PushMouseButton(bool down, int x, int y) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(window->handle());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<Window> window;
};

}  // namespace

TEST_F(WindowEventTest, TheWindowSetsTheScreenAndTheRenderSize) {
    // Compared with the window's own pixel size, not with 200 × 300, since the two differ on a
    // scaled display.
    EXPECT_EQ(Screen::width(), window->pixelWidth());
    EXPECT_EQ(Screen::height(), window->pixelHeight());
    EXPECT_EQ(RenderSystem::Instance().screenWidth(), window->pixelWidth());
}

TEST_F(WindowEventTest, TheLeftButtonIsThePrimaryFingerWithABottomLeftOrigin) {
    PushMouseButton(true, 20, 30);
    StepFrames(1, 1.0f / 60.0f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Events count in window units from the top, the engine in pixels from the bottom. At a pixel
    // height of 300 the scale is 1 and (20, 30) becomes (20, 270); at 600 it would be (40, 540).
    const float scale = static_cast<float>(window->pixelHeight()) / 300.0f;
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 20.0f * scale);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, static_cast<float>(window->pixelHeight()) - 30.0f * scale);
    PushMouseButton(false, 20, 30);
    StepFrames(2, 1.0f / 60.0f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(WindowEventTest, LosingFocusReportsItAndReleasesHeldInput) {
    PushMouseButton(true, 10, 10);
    StepFrames(1, 1.0f / 60.0f);
    ASSERT_TRUE(Input::GetMouseButton(0));
    // No button-up event is pushed, so the release checked below can only come from the loss of
    // focus.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    StepFrames(2, 1.0f / 60.0f);
    EXPECT_FALSE(Application::isFocused());
    EXPECT_FALSE(Input::GetMouseButton(0));
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    StepFrames(1, 1.0f / 60.0f);
    EXPECT_TRUE(Application::isFocused());
}

TEST_F(WindowEventTest, ClosingTheWindowQuits) {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    StepFrames(1, 1.0f / 60.0f);
    EXPECT_TRUE(Application::isQuitting());
}
