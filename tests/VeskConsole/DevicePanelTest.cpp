/*
 * Drives the on-device console through an engine that is reset around each test: the panel's life
 * and log view, key repeat, history completion and the lift above a touch keyboard. Time moves
 * only when a test steps frames of one fixed length, so waits are counted in frames. What a test
 * changes in static console state or stored preferences is undone in the fixture, so the tests do
 * not depend on their order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Input.hpp"
#include "Engine/InputFeed.hpp"
#include "Engine/PlayerPrefs.hpp"
#include "Engine/UI/UiObjects.hpp"
#include "Engine/UI/UiSystem.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"
#include "Vesk/VeskConsole/View/Scripts/DeviceConsoleUI.hpp"
#include "Vesk/VeskConsole/View/Scripts/HistoryCompletionUI.hpp"
#include "Vesk/VeskConsole/View/Scripts/KeyHandler.hpp"
#include "Vesk/VeskConsole/View/Scripts/VirtualKeyboard.hpp"
#include "Engine/Screen.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/TouchScreenKeyboard.hpp"

using namespace Vesk::VeskConsole;

namespace {

// At 20 frames a second, the frame numbers expected by the key repeat test hold for this length
// only.
constexpr float Frame = 0.05f;

class DevicePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
    }
    // The keep flag, the console's registries and the preferences are static, so a value left
    // behind would reach the next test; the first test relies on the flag being off.
    void TearDown() override {
        DeviceConsoleUI::SetKeptForDevelopment(false);
        CMD::ResetForTests();
        ConsoleTypes::ResetForTests();
        Engine::PlayerPrefs::DeleteAll();
        Engine::Reset();
    }
};

}  // namespace

TEST_F(DevicePanelTest, RemovesItselfWhenCreatedAndLogsNothing) {
    int lines = 0;
    Engine::Debug::logMessageReceivedThreaded +=
        [&lines](const std::string&, const std::string&, Engine::LogType) { ++lines; };
    Engine::GameObject& object = Engine::UI::CreateUiObject("Console");
    // The panel's object is destroyed during the step, which leaves the plain reference dangling;
    // the Ref can still be asked and then reads as false.
    const Engine::Ref<Engine::GameObject> handle(&object);
    object.AddComponent<DeviceConsoleUI>();
    Engine::StepFrames(1, Frame);
    EXPECT_FALSE(handle);
    EXPECT_EQ(lines, 0);
}

TEST_F(DevicePanelTest, KeptPanelRunsTypedCommandsAndDrainsWorkerLogsInOrder) {
    Engine::UI::UiSystem::Install();
    CMD::SetCommandLineEnabled(true);
    // Set before the first frame, since without it the panel would remove itself there, as in the
    // test above.
    DeviceConsoleUI::SetKeptForDevelopment(true);
    Engine::GameObject& object = Engine::UI::CreateUiObject("Console");
    DeviceConsoleUI& panel = object.AddComponent<DeviceConsoleUI>();
    Engine::StepFrames(1, Frame);

    std::thread worker([] {
        Engine::Debug::Log("from worker 1");
        Engine::Debug::Log("from worker 2");
    });
    // Joining first means both worker lines were logged before the main thread's, so their absence
    // below shows that they wait in the queue and not that they are late.
    worker.join();
    Engine::Debug::Log("on main");
    EXPECT_THAT(panel.LogText(), ::testing::HasSubstr("on main"));
    EXPECT_THAT(panel.LogText(), ::testing::Not(::testing::HasSubstr("from worker")));
    // The queue is drained once a second.
    Engine::StepFrames(static_cast<int>(1.0f / Frame) + 2, Frame);
    // 20 + 2 frames of 0.05 s make 1.1 s, enough to pass the one-second mark even if rounding
    // costs a frame.
    const std::string log = panel.LogText();
    ASSERT_THAT(log, ::testing::HasSubstr("from worker 2"));
    // If the first line were missing, find would return npos, the largest position, and this would
    // fail too.
    EXPECT_LT(log.find("from worker 1"), log.find("from worker 2"));
    Engine::UI::UiSystem::Uninstall();
}

TEST_F(DevicePanelTest, HeldKeyRepeatsAfterThePauseThenEveryTenthOfASecond) {
    KeyHandler keys;
    std::vector<int> downFrames;
    Engine::InputFeed::KeyDown(Engine::KeyCode::UpArrow);
    // Twelve frames end at frame 11, before the next repeat would come on frame 13, so the list
    // below is complete.
    for (int frame = 0; frame < 12; ++frame) {
        Engine::StepFrames(1, Frame);
        if (keys.IsKeyDown(Engine::KeyCode::UpArrow)) {
            downFrames.push_back(frame);
        }
    }
    Engine::InputFeed::KeyUp(Engine::KeyCode::UpArrow);
    Engine::StepFrames(1, Frame);
    EXPECT_FALSE(keys.IsKeyDown(Engine::KeyCode::UpArrow));
    // Down at 0; 0.3 s of 0.05 frames runs out on frame 7; then every 0.1 s (3 frames, as
    // the cooldown must drop below zero).
    EXPECT_THAT(downFrames, ::testing::ElementsAre(0, 7, 10));
}

TEST_F(DevicePanelTest, HistoryCompletionProposesTheRestAndCycles) {
    // One string holds the whole history, a command to a line; it is stored before the history
    // object is built.
    Engine::PlayerPrefs::SetString("ConsoleCommandHistory", "reset\nrestart");
    const CommandHistory history;
    HistoryCompletionUI completion(history);
    completion.SetText("re");
    // Current gives only the ending still to be typed, \"re\" + \"set\", while SelectNext returns
    // the whole text.
    EXPECT_EQ(completion.Current(), "set");
    EXPECT_EQ(completion.SelectNext(+1), "reset");
    EXPECT_EQ(completion.SelectNext(+1), "restart");
    // The typed text is itself a stop in the cycle after the last match, so a step back from it
    // lands on \"restart\" again.
    EXPECT_EQ(completion.SelectNext(+1), "re");
    EXPECT_EQ(completion.SelectNext(-1), "restart");
    completion.SetText("");
    EXPECT_FALSE(completion.Visible());
}

TEST_F(DevicePanelTest, LiftedPanelFollowsTheKeyboardTopAndRestsAtZeroWhenItHides) {
    Engine::Screen::SetResolution(800, 600);
    Engine::UI::TouchScreenKeyboard::SetSupported(true);
    Engine::UI::TouchScreenKeyboard::SetKeyboardHeight(240.0f);
    Engine::GameObject& canvas = Engine::UI::CreateUiObject("Canvas");
    Engine::UI::RectTransform& canvasRect = *Engine::UI::GetRectTransform(canvas);
    // The canvas has half as many units as the screen has pixels, so a lift that skipped the
    // conversion would give 240 and not 120.
    canvasRect.SetRectDrivenBy(Engine::Vector2(0.5f), Engine::Vector2(0.5f), Engine::Vector2(0.0f),
                               Engine::Vector2(400.0f, 300.0f));
    Engine::GameObject& panel = Engine::UI::CreateUiObject("Panel", &canvasRect);
    VirtualKeyboardSizeAdjusted& lift = panel.AddComponent<VirtualKeyboardSizeAdjusted>();
    lift.canvasTransform = Engine::Ref<Engine::UI::RectTransform>(&canvasRect);
    lift.rectTransform = Engine::Ref<Engine::UI::RectTransform>(Engine::UI::GetRectTransform(panel));

    Engine::UI::TouchScreenKeyboard::Open("");
    Engine::StepFrames(1, Frame);
    // 240 screen pixels of a 600-pixel screen on a 300-unit canvas.
    EXPECT_FLOAT_EQ(lift.rectTransform->offsetMin().y, 120.0f);
    Engine::UI::TouchScreenKeyboard::Hide();
    Engine::StepFrames(1, Frame);
    EXPECT_EQ(lift.rectTransform->offsetMin(), Engine::Vector2(0.0f, 0.0f));
    // Support and height are static settings of the keyboard, put back here because the fixture
    // does not name them.
    Engine::UI::TouchScreenKeyboard::Reset();
}
