/*
 * Gives each UI test a freshly reset engine and screen, plus builders for the widgets it needs.
 * ResetAll runs before and after each test, so state held in the engine's shared singletons does
 * not leak from one test to the next. A test first makes a canvas and then hangs boxes under its
 * rect.
 */
#pragma once
// A clean engine and UI per test, a 1280 x 720 screen, and helpers to build widgets.
#include <gtest/gtest.h>

#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Input.hpp>
#include <Engine/Screen.hpp>
#include <Engine/InputFeed.hpp>
#include <Engine/UI/Canvas.hpp>
#include <Engine/UI/EventSystem.hpp>
#include <Engine/UI/Image.hpp>
#include <Engine/UI/TouchScreenKeyboard.hpp>
#include <Engine/UI/UiObjects.hpp>

namespace UiTest {

using namespace Engine;
using namespace Engine::UI;

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    static void ResetAll() {
        Engine::Reset();
        Input::Reset();
        EventSystem::Reset();
        TouchScreenKeyboard::Reset();
        Screen::Reset();
        // Set after Screen::Reset, so the reset cannot undo the size the tests' pixel positions
        // rely on.
        Screen::SetResolution(1280, 720);
    }

    static Canvas& MakeCanvas(const std::string& name = "Canvas", const int sortingOrder = 0) {
        GameObject& object = CreateUiObject(name);
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        // Places the canvas at once, so tests can paint or click before any frame has run.
        canvas.UpdateScreenPlacement();
        return canvas;
    }

    // A child at `center` (canvas units from the canvas centre) of `size`.
    static GameObject& MakeBox(RectTransform& parent, const std::string& name, const Vector2& center,
                               const Vector2& size) {
        GameObject& object = CreateUiObject(name, &parent);
        // Both anchors sit at the parent's middle, so the size is absolute: centre (0, 0) on the
        // canvas lands on pixel (640, 360).
        GetRectTransform(object)->SetRectDrivenBy(Vector2(0.5f), Vector2(0.5f), center, size);
        return object;
    }

    static EventSystem& Events() { return EventSystem::current(); }
};

}  // namespace UiTest
