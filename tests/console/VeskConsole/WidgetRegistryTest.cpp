/*
 * Exercises the console registry through small classes that describe their own methods and fields
 * in a static DescribeConsole and are handed to the console by pointer. The fixture tests register
 * such objects or the default commands, act on the console, and then read back the widget tree,
 * command list, journal or log lines. All of them work on one console singleton, so TearDown must
 * drop it to keep tests apart. The tests outside the fixture cover path splitting, tint parsing,
 * colour rounding and default ordering, which need no registered object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/PlayerPrefs.hpp"
#include "Engine/Time.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDCommand.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"
#include "Vesk/VeskConsole/Console/CMDDefaultCommands.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp"
#include "Vesk/VeskConsole/Console/Helpers/ReflectionUtils.hpp"

using namespace Vesk::VeskConsole;
using ::testing::ElementsAre;

namespace {

// Add is declared first but has order 1, while Remove has order 0. Finding Remove ahead of Add
// therefore proves that widgets are sorted by order and not by declaration.
class CurrencyCheats {
public:
    void Add() {}
    void Remove() {}
    static void DescribeConsole(TypeBuilder<CurrencyCheats>& type) {
        type.Method("Add", &CurrencyCheats::Add).With(CMDButton("Add", 1, std::string("/Cheats/Currency")));
        type.Method("Remove", &CurrencyCheats::Remove).With(CMDButton("Remove", 0, std::string("/Cheats/Currency")));
    }
};

// Shares only the "/Cheats" prefix with CurrencyCheats, so the two must meet in one outer group
// yet be removable independently.
class LifeCheats {
public:
    void Add() {}
    static void DescribeConsole(TypeBuilder<LifeCheats>& type) {
        type.Method("Add", &LifeCheats::Add).With(CMDButton("Add", 0, std::string("/Cheats/Life")));
    }
};

// Records the order of a change's steps.
class Settings {
public:
    // Each entry holds the member's value at the moment of the callback. An old value in the text
    // means the notification came before the write, a new one means it came after.
    std::vector<std::string> journal;
    bool godMode = false;
    float speed = 1.0f;
    int level = 1;
    void OnGodMode() { journal.push_back(std::string("notified god=") + (godMode ? "true" : "false")); }
    void OnSpeed() { journal.push_back("notified speed=" + std::to_string(speed)); }
    static void DescribeConsole(TypeBuilder<Settings>& type) {
        // The toggle and slider below name these two methods as their callbacks. The methods carry
        // no attribute, so they take no place in the widget list.
        type.Method("OnGodMode", &Settings::OnGodMode);
        type.Method("OnSpeed", &Settings::OnSpeed);
        // The orders 0, 1 and 2 on the three fields fix their positions in Widgets(), and the
        // tests pick them by that index. Changing an order here breaks those lookups.
        type.Field("godMode", &Settings::godMode).With(CMDToggle("God", 0, std::nullopt, std::nullopt, std::nullopt,
                                                                 std::string("OnGodMode")));
        type.Field("speed", &Settings::speed)
            .With(CMDSlider(0.0f, 4.0f, "Speed", 1, std::nullopt, std::nullopt, std::nullopt, std::string("OnSpeed")));
        // An int member on a slider, with no request for whole numbers in the attribute, so that
        // behaviour has to come from the member's type.
        type.Field("level", &Settings::level).With(CMDSlider(1.0f, 9.0f, "Level", 2));
    }
};

// Holds the name Go and the shortcut G first. ClashB and ClashC each collide with exactly one of
// these.
class ClashA {
public:
    void Go() {}
    void Stop() {}
    static void DescribeConsole(TypeBuilder<ClashA>& type) {
        type.Method("Go", &ClashA::Go).With(CMDCommand("go", false, Engine::KeyCode::G));
        type.Method("Stop", &ClashA::Stop).With(CMDButton("Stop", 0, std::string("/A")));
    }
};

// Repeats the method name Go with another description and no shortcut, so the name alone causes
// the clash. The Run button conflicts with nothing, which makes group "/B" a good trace of a
// half-finished registration.
class ClashB {
public:
    void Go() {}
    void Run() {}
    static void DescribeConsole(TypeBuilder<ClashB>& type) {
        type.Method("Go", &ClashB::Go).With(CMDCommand("other go"));
        type.Method("Run", &ClashB::Run).With(CMDButton("Run", 0, std::string("/B")));
    }
};

// Has a command name of its own but reuses the shortcut G, so only the shortcut can clash.
class ClashC {
public:
    void Jump() {}
    static void DescribeConsole(TypeBuilder<ClashC>& type) {
        type.Method("Jump", &ClashC::Jump).With(CMDCommand("jump", false, Engine::KeyCode::G));
    }
};

// Turns a node into short text for comparison: a group gives its path, a button gives "button "
// plus its caption, and other nodes give "widget".
std::string PathOf(const std::shared_ptr<HtmlConvertible>& node) {
    if (const auto group = std::dynamic_pointer_cast<CMDGroup>(node)) {
        return group->path;
    }
    if (const auto button = std::dynamic_pointer_cast<CMDButton>(node)) {
        return "button " + button->text.value_or("");
    }
    return "widget";
}

// Keeps the order of the nodes and does not descend into groups, so ElementsAre on the result
// checks both content and order of a single level.
std::vector<std::string> Paths(const std::vector<std::shared_ptr<HtmlConvertible>>& nodes) {
    std::vector<std::string> paths;
    for (const auto& node : nodes) {
        paths.push_back(PathOf(node));
    }
    return paths;
}

// Returns the message of a thrown std::exception, or an empty string when the action completes.
// Anything not derived from std::exception passes through and fails the test.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

class WidgetRegistryTest : public ::testing::Test {
protected:
    // The console reference is bound while the fixture is constructed, which happens before SetUp
    // runs.
    void SetUp() override {
        Engine::Reset();
        // Log events still fire with console output off, which is why the log tests below can
        // subscribe and collect lines.
        Engine::Debug::SetConsoleOutput(false);
    }
    void TearDown() override {
        // The console goes first, while the type descriptions and the engine are still in place.
        // Preferences are deleted so that stored values cannot reach the next test.
        CMD::ResetForTests();
        ConsoleTypes::ResetForTests();
        Engine::PlayerPrefs::DeleteAll();
        Engine::Reset();
    }
    // Every test starts from a fresh console: the one before was dropped in TearDown.
    CMD& console = CMD::Instance();
};

}  // namespace

TEST(GroupPaths, BreakIntoEveryPrefix) {
    EXPECT_THAT(CMDWidget::BreakIntoGroups(std::string("A/B/C")), ElementsAre("A", "A/B", "A/B/C"));
    // The full path is the last entry even when it ends in a slash, so "A/" gives two entries: the
    // part before the slash and the whole.
    EXPECT_THAT(CMDWidget::BreakIntoGroups(std::string("A/")), ElementsAre("A", "A/"));
    // A leading slash does not produce an empty first group; it stays part of the first name.
    EXPECT_THAT(CMDWidget::BreakIntoGroups(std::string("/Cheats/Currency")), ElementsAre("/Cheats", "/Cheats/Currency"));
    // No path at all means no groups, not one unnamed group.
    EXPECT_TRUE(CMDWidget::BreakIntoGroups(std::nullopt).empty());
}

TEST(ButtonTints, NullIsWhiteThreePartsTransparentBlack) {
    EXPECT_EQ(*CMDButton("a", std::optional<std::string>()).buttonTint, Engine::UI::Color::White());
    // Three parts are not read as an opaque colour: "1/0/0" gives clear, not red. A tint needs all
    // four parts, alpha included.
    EXPECT_EQ(*CMDButton("a", std::optional<std::string>("1/0/0")).buttonTint, Engine::UI::Color::Clear());
    EXPECT_EQ(*CMDButton("a", std::optional<std::string>("0.949/0.0/0.1/1")).buttonTint,
              Engine::UI::Color(0.949f, 0.0f, 0.1f, 1.0f));
}

struct HexCase {
    float channel;
    std::string hex;
};

class ColorToHexRounding : public ::testing::TestWithParam<HexCase> {};

// One value fills all three channels, so the result is a single byte written three times, and
// alpha adds no digits. Half to even sends 1.5 and 2.5 both to 2, where rounding halves up would
// give 3 for the latter. Channels outside 0 to 1 are clamped, so -1 gives 00 and 2 gives FF.
TEST_P(ColorToHexRounding, RoundsHalfToEven) {
    const float c = GetParam().channel;
    EXPECT_EQ(CMDHelper::ColorToHex(Engine::UI::Color(c, c, c, 1.0f)), GetParam().hex);
}

// 0.5/255 and 1.5/255 land exactly on halves when multiplied back by 255.
INSTANTIATE_TEST_SUITE_P(Table, ColorToHexRounding,
                         ::testing::Values(HexCase{0.5f / 255.0f, "000000"}, HexCase{1.5f / 255.0f, "020202"},
                                           HexCase{2.5f / 255.0f, "020202"}, HexCase{-1.0f, "000000"},
                                           HexCase{2.0f, "FFFFFF"}));

TEST(WidgetOrder, DefaultOrderIsTheDeclarationLine) {
    // Keep these two declarations on neighbouring lines. The default order is the source line, so
    // anything inserted between them makes the difference larger than one.
    const CMDToggle first;
    const CMDToggle second;
    EXPECT_EQ(second.ShowOrder, first.ShowOrder + 1);
    // An alias does not take its order from the line it is written on: the constructor gives 145
    // and the tinted factory 139, so the two kinds have different orders.
    EXPECT_EQ(CMDButtonAlias("x", "y").ShowOrder, 145);
    EXPECT_EQ(CMDButtonAlias::WithTint("x", "y", std::string("1/1/1/1")).ShowOrder, 139);
}

TEST_F(WidgetRegistryTest, GroupsNestUnderOneOutermostGroupAndArePrunedWhenEmptied) {
    CurrencyCheats currency;
    LifeCheats life;
    console.AddCommandsFromObject(&currency);
    console.AddCommandsFromObject(&life);
    CommandWidgetsManager& widgets = *console.Widgets();
    // Both classes name "/Cheats", but the second registration joins the existing group instead of
    // adding another root.
    EXPECT_THAT(Paths(widgets.RootWidgets()), ElementsAre("/Cheats"));
    EXPECT_THAT(Paths(widgets.FindGroup("/Cheats")->widgets), ElementsAre("/Cheats/Currency", "/Cheats/Life"));
    // Sorted by order within the type.
    EXPECT_THAT(Paths(widgets.FindGroup("/Cheats/Currency")->widgets), ElementsAre("button Remove", "button Add"));

    // Removal goes by type, not by object. It empties "/Cheats/Currency", which disappears, while
    // "/Cheats" survives because it still holds the Life group.
    console.RemoveCommandsFromType<CurrencyCheats>();
    EXPECT_EQ(widgets.FindGroup("/Cheats/Currency"), nullptr);
    EXPECT_THAT(Paths(widgets.FindGroup("/Cheats")->widgets), ElementsAre("/Cheats/Life"));

    // Emptiness travels upwards: "/Cheats/Life" goes, which leaves "/Cheats" empty, so that goes
    // too.
    console.RemoveCommandsFromType<LifeCheats>();
    EXPECT_EQ(widgets.FindGroup("/Cheats"), nullptr);
    EXPECT_TRUE(widgets.RootWidgets().empty());
    EXPECT_TRUE(widgets.Widgets().empty());
}

TEST_F(WidgetRegistryTest, SetContextActiveFiresOnlyOnChange) {
    // Set before the handler is attached, so it cannot add to the count.
    console.SetContextActive("debug", true);
    int updates = 0;
    console.Widgets()->WidgetUpdatedEvent += [&updates] { ++updates; };
    // Contexts start out active, so the first call is a real change and raises the event. The
    // second repeats the same state and stays silent, leaving the count at 1.
    console.SetContextActive("cheats", false);
    console.SetContextActive("cheats", false);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(console.IsContextActive("cheats"));
    // A context nobody has set counts as active, so hiding something takes an explicit false.
    EXPECT_TRUE(console.IsContextActive("never-set"));
    EXPECT_TRUE(console.IsContextActive(""));
}

TEST_F(WidgetRegistryTest, AliasesAreAddedByPathAndRemovedByFullName) {
    console.AddWidgetAlias("List", "Tools/Listing/List all");
    CommandWidgetsManager& widgets = *console.Widgets();
    ASSERT_EQ(widgets.Widgets().size(), 1u);
    const auto alias = std::dynamic_pointer_cast<CMDButtonAlias>(widgets.Widgets()[0]);
    // The text after the last slash is the caption and the rest is the path: "Tools/Listing/List
    // all" splits into "Tools/Listing" and "List all".
    EXPECT_EQ(alias->AbsolutePath, "Tools/Listing");
    EXPECT_EQ(alias->ShowOrder, 145);
    console.AddWidgetAlias("List", "Solo");
    // The full name is path, slash, caption. An alias without a path keeps that slash, so "Solo"
    // is added but "/Solo" is removed.
    console.RemoveWidgetAlias("/Solo");
    console.RemoveWidgetAlias("Tools/Listing/List all");
    EXPECT_TRUE(widgets.Widgets().empty());
    EXPECT_EQ(widgets.BuildHTMLView(), "");
}

TEST_F(WidgetRegistryTest, TheThreeClashMessages) {
    ClashA a;
    ClashB b;
    ClashC c;
    console.AddCommandsFromObject(&a);
    // Go would clash by name here as well. The message about the type shows that the type is
    // checked before its single commands.
    EXPECT_EQ(ErrorOf([&] { console.AddCommandsFromObject(&a); }),
              "The commands for the type: " + ConsoleTypes::Of<ClashA>().Name() + " is already added");
    // The shortcut message quotes the command as "$jump", built from its description, and not by
    // its method name Jump.
    EXPECT_EQ(ErrorOf([&] { console.AddCommandsFromObject(&c); }),
              "Error adding command: $jump. A command was already defined with shortcut: G.");
    // The descriptions "go" and "other go" differ, so this clash is decided by the method name.
    EXPECT_EQ(ErrorOf([&] { console.AddCommandsFromObject(&b); }),
              "Duplicated command detected. The command Go is already added");
}

TEST_F(WidgetRegistryTest, RefusedRegistrationLeavesNothingBehind) {
    ClashA a;
    ClashB b;
    ClashC c;
    console.AddCommandsFromObject(&a);
    EXPECT_ANY_THROW(console.AddCommandsFromObject(&b));
    EXPECT_ANY_THROW(console.AddCommandsFromObject(&c));
    // Neither the refused commands nor their widgets stayed.
    EXPECT_EQ(console.Commands()->Commands().size(), 1u);
    // Run by itself would have been acceptable, yet it is absent: a type is registered as a whole
    // or not at all.
    EXPECT_EQ(console.Widgets()->FindGroup("/B"), nullptr);
    // The shortcut still leads to the first owner, so the refused ClashC did not take it over.
    EXPECT_EQ(console.Commands()->FindByShortcut(Engine::KeyCode::G)->Description, "go");
    // With the first type gone, the corrected registrations go through.
    console.RemoveCommandsFromType<ClashA>();
    // Succeeding now also shows that a refused type was not remembered as already added. ClashB
    // has no shortcut, so it does not get in the way of ClashC using G.
    console.AddCommandsFromObject(&b);
    console.AddCommandsFromObject(&c);
    EXPECT_EQ(console.Commands()->Commands().size(), 2u);
    EXPECT_NE(console.Widgets()->FindGroup("/B"), nullptr);
}

TEST_F(WidgetRegistryTest, ToggleReportsAndNotifiesBeforeItWrites) {
    Settings settings;
    console.AddCommandsFromObject(&settings);
    const auto toggle = std::dynamic_pointer_cast<CMDToggle>(console.Widgets()->Widgets()[0]);
    ASSERT_NE(toggle, nullptr);
    std::vector<std::string> reports;
    toggle->OnValueUpdated += [&reports](const std::string& line) { reports.push_back(line); };
    toggle->OnValueChanged(true);
    EXPECT_TRUE(settings.godMode);
    // The label is path, slash, caption. This toggle has no path, which leaves "/God".
    EXPECT_THAT(reports, ElementsAre("Toggle [/God] changed to True"));
    // The notification ran while the member still held the old value.
    EXPECT_THAT(settings.journal, ElementsAre("notified god=false"));
}

TEST_F(WidgetRegistryTest, RemoteToggleOnSameValueTellsNothingButMarksChanged) {
    Settings settings;
    settings.godMode = true;
    console.AddCommandsFromObject(&settings);
    const auto toggle = std::dynamic_pointer_cast<CMDToggle>(console.Widgets()->Widgets()[0]);
    int reports = 0;
    toggle->OnValueUpdated += [&reports](const std::string&) { ++reports; };
    // The member already holds true, so nothing is reported, but the remote caller still gets the
    // caption and current value as its answer.
    EXPECT_EQ(toggle->ExecuteRemoteRequest("true"), "God: True");
    EXPECT_EQ(reports, 0);
    // Reading the flag clears it, so the second call answers false. A caller has to act on the
    // first true, because it will not be repeated.
    EXPECT_TRUE(toggle->HTMLNeedsUpdate());
    EXPECT_FALSE(toggle->HTMLNeedsUpdate());
}

TEST_F(WidgetRegistryTest, RemoteSliderReadsCommaAsDecimalPointAndNotifiesAfterWriting) {
    Settings settings;
    console.AddCommandsFromObject(&settings);
    const auto slider = std::dynamic_pointer_cast<CMDSlider>(console.Widgets()->Widgets()[1]);
    ASSERT_NE(slider, nullptr);
    std::vector<std::string> reports;
    slider->OnValueUpdated += [&reports](const std::string& line) { reports.push_back(line); };
    // The comma is accepted on input only; the answer and the report both use a point.
    EXPECT_EQ(slider->ExecuteRemoteRequest("2,5"), "Speed: 2.5");
    EXPECT_EQ(settings.speed, 2.5f);
    EXPECT_THAT(reports, ElementsAre("Slider [/Speed] moved to 2.5"));
    // std::to_string prints six decimals, hence 2.500000. The new value in the journal shows that
    // the slider writes first and notifies afterwards, the reverse of the toggle.
    EXPECT_THAT(settings.journal, ElementsAre("notified speed=2.500000"));
}

TEST_F(WidgetRegistryTest, SliderWholeNumbersFollowTheMemberType) {
    Settings settings;
    console.AddCommandsFromObject(&settings);
    const auto speed = std::dynamic_pointer_cast<CMDSlider>(console.Widgets()->Widgets()[1]);
    const auto level = std::dynamic_pointer_cast<CMDSlider>(console.Widgets()->Widgets()[2]);
    EXPECT_FALSE(speed->WholeNumbers());
    EXPECT_TRUE(level->WholeNumbers());
    // The value is rounded, not cut off: truncation would leave 3.
    level->OnValueChanged(3.5f);
    EXPECT_EQ(settings.level, 4);  // half to even
}

TEST_F(WidgetRegistryTest, AppSpeedSetWithoutArgumentSetsOneAndLogsTheChange) {
    std::vector<std::string> lines;
    Engine::Debug::logMessageReceivedThreaded +=
        [&lines](const std::string& line, const std::string&, Engine::LogType) { lines.push_back(line); };
    // Start from a scale other than 1, or the command's effect could not be told from no effect.
    Engine::Time::SetTimeScale(2.0f);
    // Text commands run only with this setting on; without it ExecuteCommand would do nothing and
    // the scale would stay at 2.
    CMD::SetCommandLineEnabled(true);
    console.AddStaticCommands<CMDDefaultCommands>();
    console.ExecuteCommand("AppSpeedSet");
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    // Contains is used because running a command can log other lines, such as its echo. The scales
    // are printed without decimals, so 2.0 appears as 2.
    EXPECT_THAT(lines, ::testing::Contains("Old time scale was: 2. New time scale is: 1"));
    EXPECT_THAT(console.Commands()->GetOptions({"AppSpeedSet", ""}),
                ElementsAre("0.0", "0.25", "0.5", "1.0", "2.0", "4.0"));
}

TEST_F(WidgetRegistryTest, TextCommandsAnswerNothingUnlessTheDevelopmentSettingIsOn) {
    console.AddStaticCommands<CMDDefaultCommands>();
    // The commands are registered at this point, so the missing value comes from the setting and
    // not from an unknown name.
    EXPECT_FALSE(console.ExecuteCommand("HealthCheck").has_value());
    EXPECT_FALSE(console.AutoCompleteCommand("Hea").has_value());
    CMD::SetCommandLineEnabled(true);
    // The lower-case spelling finds HealthCheck, so lookup ignores case.
    EXPECT_TRUE(std::any_cast<bool>(console.ExecuteCommand("healthcheck")));
    console.ExecuteCommand("nope 1");
    // Only the first word is taken as the command name; the argument 1 is left out of the message.
    EXPECT_EQ(console.Logs().Entries().back()->Message(), "Unknown command: nope");
    // Unknown input is recorded too, as the complete line. It sits at the front although
    // healthcheck ran earlier, so the newest entry comes first.
    EXPECT_EQ(console.GetCommandHistory().GetHistory().front(), "nope 1");
}

TEST_F(WidgetRegistryTest, RemoveAllCommandWidgetsBringsBackTheBuiltIns) {
    CurrencyCheats currency;
    console.AddCommandsFromObject(&currency);
    console.RemoveAllCommandWidgets();
    // The cheats group is gone and the built-in group stands in its place. A fresh console does
    // not show that group: the grouping test above finds "/Cheats" as its only root.
    EXPECT_THAT(Paths(console.Widgets()->RootWidgets()), ElementsAre("VeskConsole"));
    EXPECT_EQ(console.Widgets()->Widgets().size(), 5u);
}

TEST_F(WidgetRegistryTest, ExecutionEchoesTheCommandAndLogsOnlyValues) {
    std::vector<std::string> lines;
    Engine::Debug::logMessageReceivedThreaded +=
        [&lines](const std::string& line, const std::string&, Engine::LogType) { lines.push_back(line); };
    console.AddStaticCommands<CMDDefaultCommands>();
    // Running a command object directly works without the command line setting, which only governs
    // text input.
    console.ExecuteCMDCommand(*console.Commands()->FindCommand("AutomationPing"), true);
    // AutomationPing leaves just the echo line, while HealthCheck below adds a second line with
    // its result, the bool written as "True".
    EXPECT_THAT(lines, ElementsAre("<color=#00ff00> ~ AutomationPing</color>"));
    lines.clear();
    console.ExecuteCMDCommand(*console.Commands()->FindCommand("HealthCheck"), true);
    EXPECT_THAT(lines, ElementsAre("<color=#00ff00> ~ HealthCheck</color>", "True"));
}

TEST_F(WidgetRegistryTest, ButtonPressIsToldWithItsPathAndCaption) {
    CurrencyCheats currency;
    console.AddCommandsFromObject(&currency);
    // Index 0 is Remove because of its order 0, although Add is declared first.
    const auto button = std::dynamic_pointer_cast<CMDButton>(console.Widgets()->Widgets()[0]);
    std::string told;
    button->OnPressed += [&told](const std::string& line) { told = line; };
    button->Execute();
    EXPECT_EQ(told, "Button pressed [/Cheats/Currency/Remove]");
}

TEST_F(WidgetRegistryTest, FunctionFromAFieldAnswersItsValueWhateverTheArguments) {
    Settings settings;
    settings.godMode = true;
    const auto function = ReflectionUtils::GetFunctionFromObject("godMode", ConsoleTypes::Of<Settings>(),
                                                                 MakeObjectRef(&settings), typeid(bool));
    // A field takes no parameters, so these two values must be ignored and not rejected.
    const std::vector<std::any> args{1, 2};
    EXPECT_TRUE(std::any_cast<bool>(function(args)));
    // The lookup itself throws. The returned function is never called here, so a wrong name shows
    // up when the function is requested.
    EXPECT_EQ(ErrorOf([&] {
                  ReflectionUtils::GetFunctionFromObject("nothing", ConsoleTypes::Of<Settings>(),
                                                         MakeObjectRef(&settings), typeid(bool));
              }),
              "No valid method/field/property nothing in class " + ConsoleTypes::Of<Settings>().Name());
}
