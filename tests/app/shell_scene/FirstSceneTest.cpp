/*
 * Builds the application's first scene and clicks a button stretched over its screen canvas, to
 * see when the root's input blocker lets a tap through. One click count runs through all four
 * taps, so each check builds on the steps before it.
 */
#include <gtest/gtest.h>

#include <Engine/GameObject.hpp>
#include <Engine/UI/Button.hpp>
#include <Engine/UI/EventSystem.hpp>
#include <Engine/UI/Image.hpp>
#include <Engine/UI/UiObjects.hpp>

#include <vector>

#include "Pemble/App/FirstScene.hpp"
#include "Pemble/Shared/Root/Root.hpp"
#include "ShellFixture.hpp"

namespace {

class FirstSceneTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Registration comes before any test body calls BuildFirstScene.
        Pemble::App::RegisterFirstScene();
    }
};

// A button over the whole screen canvas, under the popup canvas that holds the blocker.
TEST_F(FirstSceneTest, InputBlockerBlocksAndAllows) {
    Pemble::Shared::Root& root = Pemble::App::BuildFirstScene();
    Step(2);
    // These stop the test before an unset reference is used below.
    ASSERT_TRUE(root.inputBlocker);
    ASSERT_TRUE(root.screenCanvas);
    Engine::GameObject& target =
        Engine::UI::CreateUiObject("Target", Engine::UI::GetRectTransform(*root.screenCanvas));
    Engine::UI::Stretch(*Engine::UI::GetRectTransform(target));
    target.AddComponent<Engine::UI::Image>();
    int clicks = 0;
    target.AddComponent<Engine::UI::Button>().onClick.AddListener([&clicks] { ++clicks; });
    Engine::UI::EventSystem& events = Engine::UI::EventSystem::current();
    const Engine::Vector2 point(20.0f, 20.0f);

    events.Click(point, 0);
    EXPECT_EQ(clicks, 1) << "the scene starts with input allowed";

    root.inputBlocker->BlockInput();
    events.Click(point, 0);
    EXPECT_EQ(clicks, 1) << "a blocked tap reaches nothing";
    EXPECT_TRUE(root.inputBlocker->isActiveAndEnabled()) << "the blocker keeps its own object";

    root.inputBlocker->AllowInput();
    // The count goes from 1 to 2 and not to 3: the tap made while input was blocked is dropped,
    // not delivered later.
    events.Click(point, 0);
    EXPECT_EQ(clicks, 2);

    root.inputBlocker->BlockInput();
    events.Click(point, 0);
    EXPECT_EQ(clicks, 2) << "blocking works again after an allow";
}

}  // namespace
