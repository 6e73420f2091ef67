/*
 * Exercises the command registry, the widget records found on members, the colour text conversions
 * and the shared CMD instance. Small classes describe their members with records; a
 * CommandsManager turns the command records of a registered object into entries that can be found
 * by name or shortcut and invoked on that same object. Widget records are looked up through
 * CMDHelper without a manager. Type descriptions and the CMD instance outlive a single case, so
 * cases that touch them reset them at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vesk/VeskConsole/Console/Attributes/CMDAutoComplete.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"
#include "Vesk/VeskConsole/Console/CommandsManager.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp"

using namespace Vesk::VeskConsole;
using Engine::KeyCode;

namespace {

class BaseTools {
public:
    virtual ~BaseTools() = default;
    int resets = 0;
    void Reset() { ++resets; }
    void Hidden() {}

    static void DescribeConsole(TypeBuilder<BaseTools>& type) {
        type.Method("Reset", &BaseTools::Reset).With(CMDCommand("Resets"));
        // Public in C++ but described as private. Registering a Tools object skips it unless the
        // second argument of AddCommandsFromObject is true.
        type.Method("Hidden", &BaseTools::Hidden, MemberAccess::Private).With(CMDCommand("Private in base"));
    }
};

class Tools : public BaseTools {
public:
    int coins = 0;
    bool god = false;
    float speed = 1.0f;
    int level = 3;

    void AddCoins(int amount) { coins += amount; }
    void AddCoinsTwice(int amount, int times) { coins += amount * times; }
    int Coins() const { return coins; }

    static void DescribeConsole(TypeBuilder<Tools>& type) {
        // Links the description of BaseTools, which is where Reset and Hidden come from when a
        // Tools object is registered.
        type.Base<BaseTools>();
        type.Method("AddCoins", &Tools::AddCoins).Parameters({"amount"}).With(CMDCommand("Adds coins", false, KeyCode::C));
        // A second overload of the same name: only the first met yields records.
        type.Method("AddCoins", &Tools::AddCoinsTwice).With(CMDCommand("Overload"));
        // Two kinds of record on one method: the manager reads the first, CMDHelper finds the
        // second.
        type.Method("Coins", &Tools::Coins).With(CMDCommand("Shows coins")).With(CMDButton("Show coins"));
        type.Field("god", &Tools::god).With(CMDToggle());
        type.Field("speed", &Tools::speed).With(CMDSlider(0.0f, 4.0f));
        type.Field("level", &Tools::level).With(CMDSlider(1.0f, 9.0f, "Level"));
    }
};

class CaseTwins {
public:
    void list() {}
    void List() {}
    static void DescribeConsole(TypeBuilder<CaseTwins>& type) {
        type.Method("list", &CaseTwins::list).With(CMDCommand("lower"));
        type.Method("List", &CaseTwins::List).With(CMDCommand("upper"));
    }
};

class Aliased {
public:
    void Run() {}
    static void DescribeConsole(TypeBuilder<Aliased>& type) {
        // The padded name tests trimming during lookup, and shortcut C collides with AddCoins when
        // a Tools object is registered first.
        type.Method("Run", &Aliased::Run).With(CMDCommandAlias("  go  ", "Run fast", "alias", false, KeyCode::C));
    }
};

class Clashing {
public:
    void Reset() {}
    static void DescribeConsole(TypeBuilder<Clashing>& type) {
        // The name collides with the inherited Reset of Tools while shortcut R is free, so a test
        // can tell whether a refused command still claimed its shortcut.
        type.Method("Reset", &Clashing::Reset).With(CMDCommand("Another reset", false, KeyCode::R));
    }
};

// Names come from GetCommandName, which gives the alias text, spaces included, for an aliased
// command.
std::vector<std::string> Names(const std::vector<std::shared_ptr<CMDCommand>>& commands) {
    std::vector<std::string> names;
    for (const auto& command : commands) {
        names.push_back(CommandsManager::GetCommandName(*command));
    }
    return names;
}

// Returns the text of the exception, or an empty string if the action completes. Comparing the
// result with a message therefore also proves that something was thrown.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

class CommandsManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        ConsoleTypes::ResetForTests();
        CMD::ResetForTests();
    }
    // Declared before the manager, so the object its commands are bound to is destroyed after it.
    Tools tools;
    CommandsManager manager;
};

TEST_F(CommandsManagerTest, RegistersCommandsSortedByNameWithInheritedOnes) {
    manager.AddCommandsFromObject(&tools);

    // AddCoins appears once despite its two overloads, and the private Hidden is left out.
    EXPECT_EQ(Names(manager.Commands()), (std::vector<std::string>{"AddCoins", "Coins", "Reset"}));
    const auto command = manager.FindCommand("addcoins");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Description, "Adds coins");
    EXPECT_EQ(command->ContainerClass(), &ConsoleTypes::Of<Tools>());
    EXPECT_EQ(manager.FindByShortcut(KeyCode::C), command);

    // The bound command runs on the registered owner, also when inherited.
    const std::vector<std::any> args{5};
    command->GetMethodInfo()->Invoke(command->ObjectInstance(), args);
    EXPECT_EQ(tools.coins, 5);
    const auto reset = manager.FindCommand("Reset");
    reset->GetMethodInfo()->Invoke(reset->ObjectInstance(), {});
    EXPECT_EQ(tools.resets, 1);
    // The container is the class that declares the method, not the class of the registered object.
    EXPECT_EQ(reset->ContainerClass(), &ConsoleTypes::Of<BaseTools>());
}

TEST_F(CommandsManagerTest, IncludeBaseAddsPrivateBaseMethods) {
    manager.AddCommandsFromObject(&tools, true);
    EXPECT_EQ(Names(manager.Commands()), (std::vector<std::string>{"AddCoins", "Coins", "Hidden", "Reset"}));
}

TEST_F(CommandsManagerTest, FindCommandTrimsIgnoresCaseAndAnswersNullForUnknown) {
    Aliased aliased;
    manager.AddCommandsFromObject(&aliased);
    // Both sides are normalised: the stored name "  go  " is found by "GO".
    EXPECT_NE(manager.FindCommand("GO"), nullptr);
    EXPECT_TRUE(manager.FindCommand("go")->IsAlias());
    // An alias replaces the method name, so the command no longer answers to Run.
    EXPECT_EQ(manager.FindCommand("Run"), nullptr);
    EXPECT_EQ(manager.FindCommand("nothing"), nullptr);
}

TEST_F(CommandsManagerTest, NamesDifferingInCaseAreBothAcceptedAndTheFirstIsFound) {
    CaseTwins twins;
    manager.AddCommandsFromObject(&twins);
    ASSERT_EQ(manager.Commands().size(), 2U);
    // Lookup ignores case, so neither spelling can reach the second command; the first in the
    // sorted list wins.
    EXPECT_EQ(manager.FindCommand("LIST"), manager.Commands()[0]);
    EXPECT_EQ(manager.FindCommand("list"), manager.Commands()[0]);
}

TEST_F(CommandsManagerTest, RefusedRegistrationsLeaveTheRegistryAsItWas) {
    manager.AddCommandsFromObject(&tools);
    const std::string toolsName(Runtime::TypeName<Tools>());

    // A type can be registered once at a time, even when the same object is passed again.
    EXPECT_EQ(ErrorOf([&] { manager.AddCommandsFromObject(&tools); }),
              "The commands for the type: " + toolsName + " is already added");

    Aliased aliased;  // shortcut C is taken by AddCoins
    EXPECT_EQ(ErrorOf([&] { manager.AddCommandsFromObject(&aliased); }),
              "Error adding command: $alias. A command was already defined with shortcut: C.");

    Clashing clashing;  // "Reset" is taken by the base of Tools
    EXPECT_EQ(ErrorOf([&] { manager.AddCommandsFromObject(&clashing); }),
              "Duplicated command detected. The command Reset is already added");
    // R was free when Clashing was refused for its name. Finding nothing here shows that the
    // shortcut was not kept from the failed attempt.
    EXPECT_EQ(manager.FindByShortcut(KeyCode::R), nullptr);
    EXPECT_EQ(Names(manager.Commands()), (std::vector<std::string>{"AddCoins", "Coins", "Reset"}));

    // Once the clashing type is gone, the refused ones register.
    manager.RemoveCommandsFromType<Tools>();
    EXPECT_EQ(manager.FindByShortcut(KeyCode::C), nullptr);
    manager.AddCommandsFromObject(&aliased);
    manager.AddCommandsFromObject(&clashing);
    EXPECT_EQ(Names(manager.Commands()), (std::vector<std::string>{"  go  ", "Reset"}));

    manager.RemoveAllCommands();
    EXPECT_TRUE(manager.Commands().empty());
}

TEST(CMDHelperTest, FindsWidgetRecordsWithDefaultsFromTheirMembers) {
    Tools tools;
    const auto buttons = CMDHelper::FindMethodAttributes<CMDButton>(MakeObjectRef(&tools), ConsoleTypes::Of<Tools>());
    ASSERT_EQ(buttons.size(), 1U);
    EXPECT_EQ(buttons[0]->text, "Show coins");
    tools.coins = 7;
    // The button is bound to the object, not to a value read during the search: coins became 7
    // afterwards and Execute still returns 7.
    EXPECT_EQ(std::any_cast<int>(buttons[0]->Execute()), 7);

    // Despite its name, FindMethodAttributes also returns records placed on fields, as it does
    // here for sliders and below for toggles.
    const auto sliders = CMDHelper::FindMethodAttributes<CMDSlider>(MakeObjectRef(&tools), ConsoleTypes::Of<Tools>());
    ASSERT_EQ(sliders.size(), 2U);
    // A slider without a label takes the name of its field, while an explicit label is kept.
    EXPECT_EQ(sliders[0]->label, "speed");
    EXPECT_FALSE(sliders[0]->WholeNumbers());  // float member
    EXPECT_EQ(sliders[1]->label, "Level");
    EXPECT_TRUE(sliders[1]->WholeNumbers());  // int member
    // An explicit false counts as a value, which is different from leaving the choice to the
    // member's type.
    EXPECT_TRUE(CMDSlider::WithWholeNumbers(0, 1, false).wholeNumbers.has_value());

    const auto toggles = CMDHelper::FindMethodAttributes<CMDToggle>(MakeObjectRef(&tools), ConsoleTypes::Of<Tools>());
    ASSERT_EQ(toggles.size(), 1U);
    toggles[0]->GetFieldInfo()->SetValue(toggles[0]->ObjectInstance(), true);
    EXPECT_TRUE(tools.god);
    ConsoleTypes::ResetForTests();
}

TEST(CMDWidgetTest, GroupPathsAndOrders) {
    struct Case {
        std::optional<std::string> path;
        std::vector<std::string> groups;
    };
    // Each group is a prefix of the path that ends before a slash, and the full path comes last. A
    // leading slash creates no empty group, a trailing one makes "A/" a group of its own, and an
    // empty path differs from an absent one by giving one empty group.
    const std::vector<Case> cases = {
        {std::nullopt, {}},
        {"Debug", {"Debug"}},
        {"A/B/C", {"A", "A/B", "A/B/C"}},
        {"/Cheats/Currency", {"/Cheats", "/Cheats/Currency"}},
        {"A/", {"A", "A/"}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMDWidget::BreakIntoGroups(c.path), c.groups) << c.path.value_or("<null>");
    }

    CMDToggle toggle(std::nullopt, 0, "A/B/C");
    toggle.ConvertGroupsToAbsolutePaths();
    // Each group is appended to the absolute path before it. From A, A/B and A/B/C this gives /A,
    // then /A + /A/B, then /A/A/B + /A/B/C, so the prefixes repeat.
    EXPECT_EQ(toggle.ParentGroups, (std::vector<std::string>{"/A", "/A/A/B", "/A/A/B/A/B/C"}));

    // Without an order, widgets take their declaration line.
    const CMDToggle first;
    const CMDToggle second;
    EXPECT_LT(first.ShowOrder, second.ShowOrder);
    // Alias buttons are expected to have fixed orders that do not follow the lines of this test.
    EXPECT_EQ(CMDButtonAlias("run", "Run").ShowOrder, 145);
    EXPECT_EQ(CMDButtonAlias::WithTint("run", "Run", "1/0.65/0/1").ShowOrder, 139);
}

TEST(CMDHelperTest, ColourTexts) {
    // Passing nullopt as the tint gives white, whereas omitting the argument leaves the tint
    // unset. Text with three parts instead of four gives Clear without an error, but a part that
    // is not a number throws.
    EXPECT_EQ(CMDButton("Text", std::nullopt).buttonTint, Engine::UI::Color::White());
    EXPECT_EQ(CMDButton("Text", "1/0/0").buttonTint, Engine::UI::Color::Clear());
    EXPECT_EQ(CMDButton("Text", "0.949/0.0/0.1/1").buttonTint, Engine::UI::Color(0.949f, 0.0f, 0.1f, 1.0f));
    EXPECT_FALSE(CMDButton("Text").buttonTint.has_value());
    EXPECT_THROW(CMDButton("Text", "1/x/0/1"), Runtime::FormatException);

    Engine::UI::Color color;
    EXPECT_TRUE(CMDHelper::TryParseColor("1/0.65/0/1", color));
    EXPECT_EQ(CMDHelper::ColorToString(Engine::UI::Color(1.0f, 0.5f, 0.0f, 1.0f)), "1/0.5/0/1");
    // Alpha is dropped: the 0x10 does not appear in the text.
    EXPECT_EQ(CMDHelper::ColorToHex(Color32{0x47, 0xBD, 0xEC, 0x10}), "47BDEC");
    // 0.5 * 255 = 127.5 rounds to even: 128; 2 clamps to 255.
    EXPECT_EQ(CMDHelper::ColorToHex(Engine::UI::Color(0.5f, 2.0f, -1.0f, 1.0f)), "80FF00");
    const Engine::UI::Color parsed = CMDHelper::HexToColor(CMDButton::BUTTON_DEFAULT_COLOR);
    EXPECT_FLOAT_EQ(parsed.r, 0x47 / 255.0f);
    EXPECT_FLOAT_EQ(parsed.a, 1.0f);
}

TEST(CMDTest, InstanceIsMadeOnceAndTheLoadHookReplacesIt) {
    // Starts from no instance, whatever ran before, so that creation on first use is what gets
    // tested.
    CMD::ResetForTests();
    CMD& first = CMD::Instance();
    EXPECT_EQ(&CMD::Instance(), &first);
    // Until an object is added there is no manager. Executing, completing and context queries must
    // cope with that and give empty answers.
    EXPECT_EQ(first.Commands(), nullptr);
    EXPECT_FALSE(first.ExecuteCommand("list").has_value());
    EXPECT_EQ(first.AutoCompleteCommand("li"), std::nullopt);
    EXPECT_FALSE(first.IsContextActive("any"));

    Tools tools;
    // The first registration creates the manager that Commands() returns.
    first.AddCommandsFromObject(&tools);
    ASSERT_NE(first.Commands(), nullptr);
    EXPECT_NE(first.Commands()->FindCommand("coins"), nullptr);

    // The instance is replaced here, so the reference taken above is not used again; Commands() is
    // null once more because the registered object did not carry over.
    CMD::InitializeOnLoad();
    EXPECT_EQ(CMD::Instance().Commands(), nullptr);
    CMD::ResetForTests();
    ConsoleTypes::ResetForTests();
}

TEST(CMDAutoCompleteTest, OptionsKeepTheirValuesAndParameterRecordsStayOnTheParameter) {
    const CMDAutoCompleteOptions options(0.0f, 0.25f, 1.0f);
    ASSERT_EQ(options.Options.size(), 3U);
    // The values are stored with the exact type they were passed as. Dropping the f suffix would
    // store doubles and make this cast throw.
    EXPECT_EQ(std::any_cast<float>(options.Options[1]), 0.25f);

    class Speed {
    public:
        void Set(float) {}
    };
    const TypeDescriptor& type = ConsoleTypes::Describe<Speed>("Tests.Speed", [](TypeBuilder<Speed>& builder) {
        builder.Method("Set", &Speed::Set)
            .Parameters({"scale"})
            .Default(0, 1.0f)
            .ParameterWith(0, CMDAutoCompleteOptions(0.5f, 1.0f))
            .With(CMDCommand("Sets the speed"));
    });
    const MethodInfo& method = *type.DeclaredMethods()[0];
    EXPECT_EQ(method.parameters[0].name, "scale");
    EXPECT_TRUE(method.parameters[0].HasDefaultValue());
    // The record on the parameter and the one on the method are stored apart, so each is found
    // only in its own place.
    ASSERT_EQ(method.parameters[0].attributes.size(), 1U);
    EXPECT_EQ(CMDHelper::ExtractAttribute<CMDCommand>(method)->Description, "Sets the speed");
    EXPECT_EQ(CMDHelper::ExtractAttribute<CMDButton>(method), nullptr);
    ConsoleTypes::ResetForTests();
}

}  // namespace
