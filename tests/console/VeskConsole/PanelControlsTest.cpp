/*
 * Checks single console controls and the dropdown widget without building a panel. The slider and
 * label get their values from a Provider that the test changes by hand, while the dropdown is
 * registered with the console through Modes and addressed as a remote request would do it. The
 * console, its type registry and the preferences are shared between tests, so the fixture resets
 * them afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/PlayerPrefs.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"
#include "Vesk/VeskConsole/View/Scripts/CommandWidgetUI.hpp"
#include "Vesk/VeskConsole/View/Scripts/SuggestionsUI.hpp"

using namespace Vesk::VeskConsole;

namespace {

// A value source the test can change at any moment. An empty std::any stands for a null value.
class Provider : public ICMDValueProvider {
public:
    std::any value;
    std::any Value() override { return value; }
};

class Modes {
public:
    // Starts at "b", the middle option, so that a move to either end can be told from no move.
    std::string mode = "b";
    std::vector<std::string> options{"a", "b", "c"};
    std::vector<std::string> Options() { return options; }
    static void DescribeConsole(TypeBuilder<Modes>& type) {
        type.Method("Options", &Modes::Options);
        type.Field("mode", &Modes::mode).With(CMDDropdown("Mode", std::string("Options"), 0));
    }
};

class PanelControlsTest : public ::testing::Test {
protected:
    void TearDown() override {
        CMD::ResetForTests();
        ConsoleTypes::ResetForTests();
        Engine::PlayerPrefs::DeleteAll();
        Engine::Reset();
    }
};

}  // namespace

// Ranges are half open, so {4, 5} covers only "e". The text between and after the ranges must come
// through unchanged.
TEST(SuggestionsUITest, UnderlinesEachMatchedRange) {
    EXPECT_EQ(SuggestionsUI::GetEntryText("abcdefghi", {{0, 1}, {4, 5}}), "<u>a</u>bcd<u>e</u>fghi");
}

TEST_F(PanelControlsTest, SliderIgnoresChangesBelowFloatPrecision) {
    Engine::GameObject& object = Engine::GameObject::Create("Slider");
    CommandSliderUI& control = object.AddComponent<CommandSliderUI>();
    auto provider = std::make_shared<Provider>();
    provider->value = 0.5f;
    control.SetValueProvider(provider);
    EXPECT_FALSE(control.HasValueChanged(0.5f));  // nothing shown yet
    control.UpdateValue(0.5f);
    // The difference of 0.0000001 is too small to count, so a slider at rest does not keep
    // reporting a change.
    EXPECT_FALSE(control.HasValueChanged(0.5000001f));
    EXPECT_TRUE(control.HasValueChanged(0.6f));
}

// Three frames with the value 5 give one report, but two frames with an empty value give two, each
// with nothing after the label.
TEST_F(PanelControlsTest, LabelReportsOnlyChangesButANullValueEveryFrame) {
    Engine::GameObject& object = Engine::GameObject::Create("Label");
    CommandLabelUI& control = object.AddComponent<CommandLabelUI>();
    control.labelText = "Coins";
    auto provider = std::make_shared<Provider>();
    provider->value = 5;
    control.SetValueProvider(provider);
    std::vector<std::string> reports;
    control.OnValueChanged += [&reports](const std::string& text) { reports.push_back(text); };
    Engine::StepFrames(3, 0.02f);
    provider->value = std::any();
    Engine::StepFrames(2, 0.02f);
    EXPECT_THAT(reports, ::testing::ElementsAre("Coins: 5", "Coins: ", "Coins: "));
}

TEST_F(PanelControlsTest, DropdownRemoteIndexPastTheOptionsChangesNothing) {
    Modes modes;
    CMD::Instance().AddCommandsFromObject(&modes);
    const auto dropdown = std::dynamic_pointer_cast<CMDDropdown>(CMD::Instance().Widgets()->Widgets()[0]);
    EXPECT_EQ(std::any_cast<int>(dropdown->Value()), 1);
    // Only indices 0 to 2 exist. The reply carries the index still in force, which is how the
    // sender learns that 7 was not taken.
    EXPECT_EQ(dropdown->ExecuteRemoteRequest("7"), "Mode: 1");
    EXPECT_FALSE(dropdown->hasChanged);
    EXPECT_EQ(modes.mode, "b");
    EXPECT_EQ(dropdown->ExecuteRemoteRequest("2"), "Mode: 2");
    EXPECT_EQ(modes.mode, "c");
}

TEST_F(PanelControlsTest, DropdownTakesReorderedOptionsAndSelectsTheFirst) {
    Modes modes;
    CMD::Instance().AddCommandsFromObject(&modes);
    const auto dropdown = std::dynamic_pointer_cast<CMDDropdown>(CMD::Instance().Widgets()->Widgets()[0]);
    dropdown->optionsCache = std::vector<std::string>{"a", "b", "c"};  // as after the control was made
    // The same three options in another order count as a change. The refresh then selects the
    // first, so the member becomes "c" even though its old "b" is still on offer.
    modes.options = {"c", "b", "a"};
    dropdown->TryRefresh();
    EXPECT_EQ(*dropdown->optionsCache, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(modes.mode, "c");
}
