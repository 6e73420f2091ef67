/*
 * Drives the on-screen console frame by frame: input is fed or components are called directly,
 * Engine::StepFrames advances the engine, and the state of the objects is read back.
 * DevicePanelTest clears the shared engine, console and preference state around a test;
 * KeptPanelTest adds a UI system and a panel that stays alive, and SummonTest plays touch scripts
 * against that panel. The remaining fixtures work on a single input field or suggestion list
 * without the panel. Commands, touches and settings must be in place before the frame that is
 * meant to see them.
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

// Twenty of these steps make one second. The frame numbers in the key repeat and touch tests are
// worked out from this length and shift if it changes.
constexpr float Frame = 0.05f;

class DevicePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
    }
    void TearDown() override {
        // The flag is static and outlives the test; left on, it would keep alive the panel that a
        // later test expects to remove itself.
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
    // Attached before the object exists, so that a line logged during creation is counted too.
    Engine::Debug::logMessageReceivedThreaded +=
        [&lines](const std::string&, const std::string&, Engine::LogType) { ++lines; };
    Engine::GameObject& object = Engine::UI::CreateUiObject("Console");
    // The handle turns false once the object is destroyed, whereas the plain reference could no
    // longer be used then.
    const Engine::Ref<Engine::GameObject> handle(&object);
    object.AddComponent<DeviceConsoleUI>();
    Engine::StepFrames(1, Frame);
    EXPECT_FALSE(handle);
    EXPECT_EQ(lines, 0);
}

// A line logged on the main thread is in the panel's text at once, while one from a worker thread
// waits in a queue until a later frame takes it over.
TEST_F(DevicePanelTest, KeptPanelRunsTypedCommandsAndDrainsWorkerLogsInOrder) {
    Engine::UI::UiSystem::Install();
    CMD::SetCommandLineEnabled(true);
    DeviceConsoleUI::SetKeptForDevelopment(true);
    Engine::GameObject& object = Engine::UI::CreateUiObject("Console");
    DeviceConsoleUI& panel = object.AddComponent<DeviceConsoleUI>();
    Engine::StepFrames(1, Frame);

    std::thread worker([] {
        Engine::Debug::Log("from worker 1");
        Engine::Debug::Log("from worker 2");
    });
    // Joining first means both worker lines were logged before the main one, so their absence
    // below comes from the queue and not from thread timing.
    worker.join();
    Engine::Debug::Log("on main");
    EXPECT_THAT(panel.LogText(), ::testing::HasSubstr("on main"));
    EXPECT_THAT(panel.LogText(), ::testing::Not(::testing::HasSubstr("from worker")));
    // The queue is drained once a second.
    Engine::StepFrames(static_cast<int>(1.0f / Frame) + 2, Frame);
    const std::string log = panel.LogText();
    ASSERT_THAT(log, ::testing::HasSubstr("from worker 2"));
    EXPECT_LT(log.find("from worker 1"), log.find("from worker 2"));
    Engine::UI::UiSystem::Uninstall();
}

// The handler keeps its repeat timer between calls, so it is asked once in each frame. Twelve
// frames end at index 11, before the next repeat would fall due at frame 13.
TEST_F(DevicePanelTest, HeldKeyRepeatsAfterThePauseThenEveryTenthOfASecond) {
    KeyHandler keys;
    std::vector<int> downFrames;
    Engine::InputFeed::KeyDown(Engine::KeyCode::UpArrow);
    for (int frame = 0; frame < 12; ++frame) {
        Engine::StepFrames(1, Frame);
        if (keys.IsKeyDown(Engine::KeyCode::UpArrow)) {
            downFrames.push_back(frame);
        }
    }
    Engine::InputFeed::KeyUp(Engine::KeyCode::UpArrow);
    // The release is only fed to the engine above; a frame has to pass before the key is asked
    // about again.
    Engine::StepFrames(1, Frame);
    EXPECT_FALSE(keys.IsKeyDown(Engine::KeyCode::UpArrow));
    // Down at 0; 0.3 s of 0.05 frames runs out on frame 7; then every 0.1 s (3 frames, as
    // the cooldown must drop below zero).
    EXPECT_THAT(downFrames, ::testing::ElementsAre(0, 7, 10));
}

TEST_F(DevicePanelTest, HistoryCompletionProposesTheRestAndCycles) {
    // The stored history has to exist before CommandHistory is built, as no later call loads it.
    // The line break separates two entries.
    Engine::PlayerPrefs::SetString("ConsoleCommandHistory", "reset\nrestart");
    const CommandHistory history;
    HistoryCompletionUI completion(history);
    completion.SetText("re");
    // Only the part after the typed text is proposed: "re" followed by "set" makes "reset".
    EXPECT_EQ(completion.Current(), "set");
    // The cycle has three stops, the two matches and then the typed text itself. The third step
    // therefore gives back "re", and one step back from there lands on "restart".
    EXPECT_EQ(completion.SelectNext(+1), "reset");
    EXPECT_EQ(completion.SelectNext(+1), "restart");
    EXPECT_EQ(completion.SelectNext(+1), "re");
    EXPECT_EQ(completion.SelectNext(-1), "restart");
    completion.SetText("");
    EXPECT_FALSE(completion.Visible());
}

// The keyboard height is in screen pixels and the offset in canvas units, so the lift converts by
// the share of the screen covered: 240 / 600 = 0.4, and 0.4 * 300 = 120.
TEST_F(DevicePanelTest, LiftedPanelFollowsTheKeyboardTopAndRestsAtZeroWhenItHides) {
    Engine::Screen::SetResolution(800, 600);
    Engine::UI::TouchScreenKeyboard::SetSupported(true);
    Engine::UI::TouchScreenKeyboard::SetKeyboardHeight(240.0f);
    Engine::GameObject& canvas = Engine::UI::CreateUiObject("Canvas");
    Engine::UI::RectTransform& canvasRect = *Engine::UI::GetRectTransform(canvas);
    // The canvas is given a height other than the screen's 600, so that a lift which skipped the
    // conversion would show 240 instead of 120.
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
    // Keyboard support and height are static state, and this fixture's TearDown makes no keyboard
    // call of its own.
    Engine::UI::TouchScreenKeyboard::Reset();
}

#include "Engine/UI/Dropdown.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/InputField.hpp"
#include "Engine/UI/Text.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"

namespace {

// One object with a widget of five kinds, whose order numbers 0 to 5 fix the column: Top, group A
// holding the toggle and the nested group B with the slider, then Bottom, the dropdown and the
// text field. Group A stands between the two buttons because its first widget has order 1. The row
// positions expected below depend on this layout.
class PanelTools {
public:
    bool godMode = false;
    float speed = 1.0f;
    std::string mode = "b";
    std::string playerName = "ana";
    void Top() {}
    void Bottom() {}
    std::vector<std::string> Modes() { return {"a", "b", "c"}; }
    static void DescribeConsole(Vesk::VeskConsole::TypeBuilder<PanelTools>& type) {
        // Carries no widget of its own; it is registered so that the dropdown can find its options
        // by the name "Modes".
        type.Method("Modes", &PanelTools::Modes);
        type.Method("Top", &PanelTools::Top).With(CMDButton("Top", 0));
        type.Field("godMode", &PanelTools::godMode).With(CMDToggle("God", 1, std::string("/A")));
        type.Field("speed", &PanelTools::speed).With(CMDSlider(0.0f, 4.0f, "Speed", 2, std::string("/A/B")));
        type.Method("Bottom", &PanelTools::Bottom).With(CMDButton("Bottom", 3));
        type.Field("mode", &PanelTools::mode).With(CMDDropdown("Mode", std::string("Modes"), 4));
        type.Field("playerName", &PanelTools::playerName).With(CMDInputField("Name", 5));
    }
};

// The UI system is installed after the base has reset the engine and removed before the base
// resets it again. The keep flag needs no line in TearDown, since the base clears it.
class KeptPanelTest : public DevicePanelTest {
protected:
    void SetUp() override {
        DevicePanelTest::SetUp();
        Engine::Screen::SetResolution(800, 600);
        Engine::UI::UiSystem::Install();
        DeviceConsoleUI::SetKeptForDevelopment(true);
    }
    void TearDown() override {
        Engine::UI::UiSystem::Uninstall();
        DevicePanelTest::TearDown();
    }
    // The keep flag must be set before this call, or the panel removes itself during the stepped
    // frame and the returned reference dangles. Controls of commands registered beforehand are
    // ready on return; commands added later need another frame.
    DeviceConsoleUI& MakePanel() {
        Engine::GameObject& object = Engine::UI::CreateUiObject("Console");
        DeviceConsoleUI& panel = object.AddComponent<DeviceConsoleUI>();
        Engine::StepFrames(1, Frame);
        panel.Show();
        return panel;
    }
    // Gives the first control of the wanted type in column order, or null if there is none.
    // Controls inside closed groups are found as well, which is what lets a test check that they
    // are hidden.
    template <typename Control>
    Control* FindControl(const DeviceConsoleUI& panel) {
        for (const auto& control : panel.WidgetControls()) {
            if (auto* found = dynamic_cast<Control*>(control.Get())) {
                return found;
            }
        }
        return nullptr;
    }
    // The value is the middle of a row, counted down from the top as a negative number. With rows
    // of 40, the third row is at -(2 * 40 + 20) = -100.
    static float RowY(const Engine::Component& control) {
        return Engine::UI::GetRectTransform(control.gameObject())->anchoredPosition().y;
    }
};

}  // namespace

TEST_F(KeptPanelTest, GroupsStartClosedAndOpeningOneMovesTheRowsBelowIt) {
    PanelTools tools;
    CMD::Instance().AddCommandsFromObject(&tools);
    DeviceConsoleUI& panel = MakePanel();
    const Engine::Ref<CommandGroupUI> groupA = panel.GroupControl("/A");
    const Engine::Ref<CommandGroupUI> groupB = panel.GroupControl("/A/B");
    ASSERT_TRUE(groupA);
    ASSERT_TRUE(groupB);
    EXPECT_EQ(groupA->label->text(), "A");
    auto* toggle = FindControl<CommandToggleUI>(panel);
    auto* slider = FindControl<CommandSliderUI>(panel);
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(slider, nullptr);
    EXPECT_FALSE(toggle->gameObject().activeInHierarchy());
    // Rows of 40: Top, the header of A, then Bottom.
    // Controls are listed in the column's order: Bottom is the second button.
    const CommandButtonUI* bottom = nullptr;
    int buttons = 0;
    for (const auto& control : panel.WidgetControls()) {
        // The count rises only when the cast succeeds, because && stops at a null pointer;
        // toggles, sliders and other controls do not disturb it.
        if (auto* button = dynamic_cast<CommandButtonUI*>(control.Get()); button && ++buttons == 2) {
            bottom = button;
        }
    }
    ASSERT_NE(bottom, nullptr);
    EXPECT_FLOAT_EQ(RowY(*bottom), -100.0f);

    // Opening A puts two rows above Bottom, which moves from the third row to the fifth: -(4 * 40
    // + 20) = -180.
    groupA->OnGroupToggle();
    EXPECT_TRUE(groupA->caretOpen->activeSelf());
    EXPECT_FALSE(groupA->caretClosed->activeSelf());
    EXPECT_TRUE(toggle->gameObject().activeInHierarchy());
    EXPECT_FALSE(slider->gameObject().activeInHierarchy()) << "B is still closed";
    // A's rows (the toggle and the header of B) now stand between A and Bottom.
    EXPECT_FLOAT_EQ(RowY(*bottom), -180.0f);
    // The slider adds one more row, so Bottom becomes the sixth: -(5 * 40 + 20) = -220.
    groupB->OnGroupToggle();
    EXPECT_TRUE(slider->gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(RowY(*bottom), -220.0f);
    // B is not toggled again, yet its slider must vanish with A. That is why activity is asked for
    // in the hierarchy and not on the object alone, and why Bottom goes straight back to -100.
    groupA->OnGroupToggle();
    EXPECT_FALSE(slider->gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(RowY(*bottom), -100.0f);
}

TEST_F(KeptPanelTest, DropdownAndTextInputControlsShowAndWriteTheirMembers) {
    PanelTools tools;
    CMD::Instance().AddCommandsFromObject(&tools);
    DeviceConsoleUI& panel = MakePanel();
    Engine::StepFrames(1, Frame);
    auto* dropdown = FindControl<CommandDropdownUI>(panel);
    auto* input = FindControl<CommandInputFieldUI>(panel);
    ASSERT_NE(dropdown, nullptr);
    ASSERT_NE(input, nullptr);
    // The options come from calling Modes(). The dropdown's value is an index into them, so the
    // member's "b" shows as 1, and setting 2 writes "c" back.
    ASSERT_EQ(dropdown->dropdown->options().size(), 3u);
    EXPECT_EQ(dropdown->dropdown->value(), 1) << "the member's \"b\"";
    EXPECT_EQ(dropdown->dropdown->captionText()->text(), "b");
    dropdown->dropdown->SetValue(2);
    EXPECT_EQ(tools.mode, "c");
    EXPECT_EQ(input->inputField->text(), "ana");
    // The member follows the changed text directly; no submit is needed.
    input->inputField->SetText("bo");
    EXPECT_EQ(tools.playerName, "bo");
}

// The panel is made while nothing is registered, so what appears later can only come from a
// rebuild. Both adding and removing commands take effect in the next stepped frame, without
// showing the panel again.
TEST_F(KeptPanelTest, TheColumnIsBuiltAgainAfterTheWidgetListChanges) {
    DeviceConsoleUI& panel = MakePanel();
    EXPECT_TRUE(panel.WidgetControls().empty());
    PanelTools tools;
    CMD::Instance().AddCommandsFromObject(&tools);
    Engine::StepFrames(1, Frame);
    EXPECT_TRUE(panel.GroupControl("/A"));
    // Done while tools still exists. The group handle then reads as false, because the last widget
    // inside the group has gone.
    CMD::Instance().RemoveCommandsFromType<PanelTools>();
    Engine::StepFrames(1, Frame);
    EXPECT_FALSE(panel.GroupControl("/A"));
}

namespace {

// One script of touches with the settings it runs under and the expected outcome. The name becomes
// part of the test's name, so it must be unique and hold only letters, digits and underscores.
struct SummonCase {
    std::string name;
    bool useTapping;
    bool useLongTap;
    // Fingers landing: frame, finger id, x, y (pixels, y up); each lifts `hold` frames later.
    std::vector<std::tuple<int, int, float, float>> touches;
    int hold;
    bool shown;
};

class SummonTest : public KeptPanelTest, public ::testing::WithParamInterface<SummonCase> {};

}  // namespace

TEST_P(SummonTest, TouchesShowThePanelOnlyAsTheSettingsSay) {
    DeviceConsoleUI& panel = MakePanel();
    // MakePanel returns a visible panel. It is hidden before the counter below is attached, so
    // that this change is not counted.
    panel.Hide();
    panel.useTappingToShowCmdPanel = GetParam().useTapping;
    panel.useLongTapToShowCmdPanel = GetParam().useLongTap;
    ASSERT_FALSE(panel.IsConsoleVisible());
    int changes = 0;
    panel.OnChangeVisibility += [&changes](bool) { ++changes; };
    std::vector<std::tuple<int, int, float, float>> ups;
    // Sixty frames are 3 seconds, which leaves time after the last lift of the longest scripts at
    // frame 27 for a late or repeated change to show up.
    for (int frame = 0; frame < 60; ++frame) {
        for (const auto& [at, id, x, y] : GetParam().touches) {
            if (at == frame) {
                Engine::InputFeed::PointerDown(id, x, y);
            }
            // The lift is fed before the step of its own frame, so a touch is down for exactly
            // `hold` steps: landing at frame 2 with a hold of 25, it is lifted at frame 27 after
            // 1.25 seconds.
            if (at + GetParam().hold == frame) {
                Engine::InputFeed::PointerUp(id, x, y);
            }
        }
        Engine::StepFrames(1, Frame);
    }
    EXPECT_EQ(panel.IsConsoleVisible(), GetParam().shown);
    // Counting the changes catches a panel that is shown, hidden and shown again by one gesture,
    // which the final state alone would not reveal.
    EXPECT_EQ(changes, GetParam().shown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SummonTest,
    ::testing::Values(
        SummonCase{"ThreeFingersAtOnce", false, false, {{2, 1, 100, 100}, {2, 2, 200, 100}, {2, 3, 300, 100}}, 2, true},
        SummonCase{"TwoFingersAreNotEnough", false, false, {{2, 1, 100, 100}, {2, 2, 200, 100}}, 2, false},
        SummonCase{"ThreeTapsInTheWindow", true, false, {{2, 1, 100, 100}, {6, 1, 100, 100}, {10, 1, 100, 100}}, 1,
                   true},
        SummonCase{"ThreeTapsWithoutTheSetting", false, false,
                   {{2, 1, 100, 100}, {6, 1, 100, 100}, {10, 1, 100, 100}}, 1, false},
        // 0.05 s frames: taps 12 frames apart leave the 1 s window after the second.
        SummonCase{"ThreeTapsTooSlow", true, false, {{2, 1, 100, 100}, {14, 1, 100, 100}, {26, 1, 100, 100}}, 1,
                   false},
        SummonCase{"LongPressInTheTopArea", false, true, {{2, 1, 400, 500}}, 25, true},
        SummonCase{"LongPressTooShort", false, true, {{2, 1, 400, 500}}, 15, false},
        SummonCase{"LongPressBelowTheArea", false, true, {{2, 1, 400, 100}}, 25, false}),
    [](const ::testing::TestParamInfo<SummonCase>& info) { return info.param.name; });

#include "Engine/Application.hpp"
#include "Vesk/VeskConsole/Console/CMDDefaultCommands.hpp"
#include "Vesk/VeskConsole/View/Scripts/FocusedInputField.hpp"
#include "Vesk/VeskConsole/View/Scripts/HistoryArrowUI.hpp"

namespace {

// Holds one input field with the on-screen keyboard supported, and counts its mobile submissions.
// The field belongs to its game object, so the raw pointer must not be used once TearDown has
// begun.
class FocusedInputFieldTest : public DevicePanelTest {
protected:
    void SetUp() override {
        DevicePanelTest::SetUp();
        Engine::UI::UiSystem::Install();
        Engine::UI::TouchScreenKeyboard::SetSupported(true);
        Engine::GameObject& object = Engine::UI::CreateUiObject("Command Line");
        field = &object.AddComponent<FocusedInputField>();
        field->OnSubmitMobile += [this] { ++submissions; };
        Engine::StepFrames(1, Frame);
    }
    void TearDown() override {
        Engine::UI::TouchScreenKeyboard::Reset();
        Engine::UI::UiSystem::Uninstall();
        DevicePanelTest::TearDown();
    }
    FocusedInputField* field = nullptr;
    int submissions = 0;
};

}  // namespace

// The check is polled by hand here, once while the keyboard is open and twice after it hides. The
// first poll after hiding submits and the second must add nothing, so a closed keyboard is not
// reported again in later frames.
TEST_F(FocusedInputFieldTest, AKeyboardThatClosesSubmitsOnceUnlessTheFieldWasForcedClosed) {
    Engine::UI::TouchScreenKeyboard::Open("");
    field->CheckForMobileInputSubmission();
    Engine::UI::TouchScreenKeyboard::Hide();
    field->CheckForMobileInputSubmission();
    field->CheckForMobileInputSubmission();
    EXPECT_EQ(submissions, 1);

    Engine::UI::TouchScreenKeyboard::Open("");
    field->CheckForMobileInputSubmission();
    // Marks the coming close as forced. The next poll after hiding then drops the submission,
    // leaving the count at 1, and clears the mark so that a later normal close can submit again.
    field->ForceDeselect();
    EXPECT_TRUE(field->WasForceClosed());
    Engine::UI::TouchScreenKeyboard::Hide();
    field->CheckForMobileInputSubmission();
    EXPECT_EQ(submissions, 1);
    EXPECT_FALSE(field->WasForceClosed()) << "cleared once the keyboard is hidden";
}

TEST_F(FocusedInputFieldTest, ADeselectWhileFocusedSelectsTheFieldAgainAFrameLater) {
    field->ActivateInputField();
    ASSERT_TRUE(field->isFocused());
    // Focus is lost at once and comes back by itself only after frames have passed, hence the
    // check on both sides of the step.
    field->OnDeselect();
    EXPECT_FALSE(field->isFocused());
    Engine::StepFrames(2, Frame);
    EXPECT_TRUE(field->isFocused());
    // The same two frames that brought the focus back above now pass without it, so the forced
    // form has really cancelled the return.
    field->ForceDeselect();
    Engine::StepFrames(2, Frame);
    EXPECT_FALSE(field->isFocused());
}

// No frame is stepped, so the arrow must decide while it is being added. The expectation is stated
// through the platform query and holds on both kinds of device.
TEST_F(DevicePanelTest, HistoryArrowsTakeThemselvesAwayOffTouchDevices) {
    Engine::GameObject& arrow = Engine::GameObject::Create("Arrow");
    arrow.AddComponent<HistoryArrowUI>();
    EXPECT_EQ(arrow.activeSelf(), Engine::Application::isMobilePlatform());
}

// Follows a command from the field to the log with no key press: the panel has to see the keyboard
// open in one frame and hidden in a later one, and takes that as the submit.
TEST_F(KeptPanelTest, TheCommandLineRunsWhenTheOnScreenKeyboardCloses) {
    CMD::SetCommandLineEnabled(true);
    CMD::Instance().AddStaticCommands<CMDDefaultCommands>();
    Engine::UI::TouchScreenKeyboard::SetSupported(true);
    DeviceConsoleUI& panel = MakePanel();
    // Sets the text without raising the field's change event, so the command is run by the closing
    // keyboard and not by a reaction to typing.
    panel.CommandInput()->SetTextWithoutNotify("HealthCheck");
    Engine::UI::TouchScreenKeyboard::Open("");
    Engine::StepFrames(1, Frame);
    Engine::UI::TouchScreenKeyboard::Hide();
    Engine::StepFrames(1, Frame);
    EXPECT_EQ(panel.CommandInput()->text(), "");
    EXPECT_THAT(panel.LogText(), ::testing::HasSubstr("True"));
    Engine::UI::TouchScreenKeyboard::Reset();
}

#include "Vesk/VeskConsole/View/Scripts/SuggestionsUI.hpp"
#include "Engine/UI/Button.hpp"

namespace {

// Builds a suggestion list from bare objects, without the panel or a UI system. The container,
// sizes and entry template are all set before the first frame and before any results are given.
// What the list reports as selected is gathered in `chosen`, in order.
class SuggestionListTest : public DevicePanelTest {
protected:
    void SetUp() override {
        DevicePanelTest::SetUp();
        Engine::GameObject& root = Engine::UI::CreateUiObject("List Root");
        Engine::GameObject& container = Engine::UI::CreateUiObject("Entries", Engine::UI::GetRectTransform(root));
        list = &root.AddComponent<SuggestionsUI>();
        list->container = Engine::Ref<Engine::GameObject>(&container);
        list->width = 200.0f;
        // Room for exactly three entries of the template's height: 3 * 28 = 84.
        list->maxHeight = 84.0f;
        // Makes one entry under the given parent and returns its control with the text and button
        // already linked, as the tests read both. The text sits on a child object of its own, so
        // it can slide while the entry stays in place.
        list->entryTemplate = [](Engine::UI::RectTransform& parent) {
            Engine::GameObject& entry = Engine::UI::CreateUiObject("Entry", &parent);
            Engine::UI::GetRectTransform(entry)->SetRectDrivenBy(Engine::Vector2(0.5f, 1.0f), Engine::Vector2(0.5f, 1.0f),
                                                                 Engine::Vector2(0.0f), Engine::Vector2(200.0f, 28.0f));
            auto& button = entry.AddComponent<Engine::UI::Button>();
            auto& control = entry.AddComponent<SuggestionEntryUI>();
            Engine::GameObject& label = Engine::UI::CreateUiObject("Text", Engine::UI::GetRectTransform(entry));
            control.textComponent = Engine::Ref<Engine::UI::Text>(&label.AddComponent<Engine::UI::Text>());
            control.button = Engine::Ref<Engine::UI::Button>(&button);
            return Engine::Ref<SuggestionEntryUI>(&control);
        };
        list->OnSuggestionSelected += [this](const std::string& command) { chosen.push_back(command); };
        Engine::StepFrames(1, Frame);
    }
    // Makes results cmd0, cmd1 and so on, each with the range {0, 1} marking its first character
    // and a last number that falls by one from 100.
    static std::vector<AutoCompleteResult> Results(int count) {
        std::vector<AutoCompleteResult> results;
        for (int i = 0; i < count; ++i) {
            results.push_back(AutoCompleteResult{{{0, 1}}, "cmd" + std::to_string(i), 100 - i});
        }
        return results;
    }
    // Gives the indices of the entries that are switched on. Entries scrolled out of the window
    // stay in the list but are inactive, so this is the visible window.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (std::size_t i = 0; i < list->Entries().size(); ++i) {
            if (list->Entries()[i]->gameObject().activeSelf()) {
                shown.push_back(static_cast<int>(i));
            }
        }
        return shown;
    }
    SuggestionsUI* list = nullptr;
    std::vector<std::string> chosen;
};

}  // namespace

TEST_F(SuggestionListTest, OneEntryPerResultTheFirstSelectedAndSelectionWrapsBothWays) {
    EXPECT_FALSE(list->IsVisible());
    list->SetEntries(Results(3));
    ASSERT_TRUE(list->IsVisible());
    ASSERT_EQ(list->Entries().size(), 3u);
    // The end of a range is not part of it: {0, 1} underlines just the "c".
    EXPECT_EQ(list->Entries()[1]->textComponent->text(), "<u>c</u>md1");
    EXPECT_TRUE(list->Entries()[0]->Selected());
    // One step back from entry 0 wraps to the last of three, index 2.
    list->SelectNext(-1);
    EXPECT_EQ(list->CurrentIndex(), 2);
    EXPECT_FALSE(list->Entries()[0]->Selected());
    EXPECT_TRUE(list->Entries()[2]->Selected());
    // Choosing by key and by click report through the same event. The click on entry 0 reports
    // cmd0 although entry 2 is the selected one.
    list->SelectCurrent();
    list->Entries()[0]->button->onClick.Invoke();
    EXPECT_THAT(chosen, ::testing::ElementsAre("cmd2", "cmd0"));
    EXPECT_FLOAT_EQ(list->ListHeight(), 84.0f);
    list->SetEntries({});
    EXPECT_FALSE(list->IsVisible());
    EXPECT_TRUE(list->Entries().empty());
}

TEST_F(SuggestionListTest, OnATouchScreenAnEmptyUnclickableEntryComesFirstAndNothingIsSelected) {
    // Has to be set before SetEntries, which decides there whether the extra first entry is made;
    // three results then give four entries.
    list->isMobile = true;
    list->SetEntries(Results(3));
    ASSERT_EQ(list->Entries().size(), 4u);
    EXPECT_EQ(list->Entries()[0]->textComponent->text(), "");
    EXPECT_FALSE(list->Entries()[0]->button->interactable());
    for (const auto& entry : list->Entries()) {
        EXPECT_FALSE(entry->Selected());
    }
    // With nothing selected, a step back still goes to the last entry, index 3.
    list->SelectNext(-1);
    EXPECT_EQ(list->CurrentIndex(), 3);
}

// Ten entries would be 280 high, so the height is capped at 84 and three show at a time. After
// five steps entry 5 is selected and the window is 4 to 6, with the selection in the middle.
TEST_F(SuggestionListTest, ALongListScrollsSoTheSelectedEntryStaysInTheMiddleOfItsWindow) {
    list->SetEntries(Results(10));
    EXPECT_FLOAT_EQ(list->ListHeight(), 84.0f);
    EXPECT_THAT(Shown(), ::testing::ElementsAre(0, 1, 2));
    for (int i = 0; i < 5; ++i) {
        list->SelectNext(+1);
    }
    EXPECT_THAT(Shown(), ::testing::ElementsAre(4, 5, 6));
    // Entry 9 in the middle would need a window of 8 to 10, which runs past the end, so it is held
    // at 7 to 9. The next step wraps to entry 0, where the window is held at the start in the same
    // way.
    list->SelectNext(+4);
    EXPECT_EQ(list->CurrentIndex(), 9);
    EXPECT_THAT(Shown(), ::testing::ElementsAre(7, 8, 9)) << "the last window at the end";
    list->SelectNext(+1);
    EXPECT_THAT(Shown(), ::testing::ElementsAre(0, 1, 2));
}

TEST_F(SuggestionListTest, AnEntryWhoseTextFitsStaysStillAndALongerOneSlides) {
    std::vector<AutoCompleteResult> results = Results(2);
    // Far wider than the 200-unit entry, while "cmd0" fits with room to spare.
    results[1].command = std::string(200, 'W');
    list->SetEntries(results);
    // Looks the position up again on each call, so the same helper serves before and after the
    // frames.
    const auto x = [this](std::size_t i) {
        return Engine::UI::GetRectTransform(list->Entries()[i]->textComponent->gameObject())->anchoredPosition().x;
    };
    const float shortStart = x(0);
    const float longStart = x(1);
    // Forty frames are 2 seconds, time enough for the long text to have moved left by more than
    // one unit.
    Engine::StepFrames(40, Frame);
    EXPECT_FLOAT_EQ(x(0), shortStart);
    EXPECT_LT(x(1), longStart - 1.0f);
}
