// The console declarations of the audio library, the life and coin cheats and the identity
// manager, read through the console's registry as the game would register them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Engine/EngineLoop.hpp"
#include "Engine/PlayerPrefs.hpp"
#include "Pemble/Shared/RUVO/Identity/IdentityManager.hpp"
#include "Pemble/Shared/Services/Currency/CurrencyConsoleCommands.hpp"
#include "Pemble/Shared/Services/Life/LivesConsoleCommand.hpp"
#include "Vaula/Components/VaulaVeskConsole.hpp"
#include "Vaula/Console/VaulaConsolePage.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"

using namespace Vesk::VeskConsole;
using ::testing::ElementsAre;

namespace {

// Passes the console T's descriptor with a null object pointer, so no T is built here and whatever
// its constructor takes is not needed. Members registered like this can be looked up and listed,
// but running one that uses its object would have nothing to work on.
template <typename T>
void RegisterDeclarationsOnly(CMD& console) {
    // The scan and clash checks need no owner; nothing is run here.
    const TypeDescriptor& type = ConsoleTypes::Of<T>();
    console.AddCommandsFromObject(ObjectRef{nullptr, &type}, type);
}

// Reads only the direct children of the group, in their stored order. A button or toggle without a
// caption gives an empty string and so keeps its place in the list, while nested groups and other
// widget kinds are left out. The group must not be null.
std::vector<std::string> Captions(const std::shared_ptr<CMDGroup>& group) {
    std::vector<std::string> captions;
    for (const auto& node : group->widgets) {
        if (const auto button = std::dynamic_pointer_cast<CMDButton>(node)) {
            captions.push_back(button->text.value_or(""));
        } else if (const auto toggle = std::dynamic_pointer_cast<CMDToggle>(node)) {
            captions.push_back(toggle->label.value_or(""));
        }
    }
    return captions;
}

class DeclarationsTest : public ::testing::Test {
protected:
    void TearDown() override {
        CMD::ResetForTests();
        ConsoleTypes::ResetForTests();
        Engine::PlayerPrefs::DeleteAll();
        Engine::Reset();
    }
    // The fixture is built anew for each test, so the reference is taken again after the previous
    // TearDown has reset the console.
    CMD& console = CMD::Instance();
};

}  // namespace

TEST_F(DeclarationsTest, CheatsShareOneGroupWithButtonsInTheirDeclaredOrder) {
    RegisterDeclarationsOnly<Vesk::Pemble::Shared::CurrencyConsoleCommands>(console);
    RegisterDeclarationsOnly<Pemble::Shared::LivesConsoleCommand>(console);
    CommandWidgetsManager& widgets = *console.Widgets();
    ASSERT_NE(widgets.FindGroup("/Cheats"), nullptr);
    // The two entries are the nested Currency and Life groups; their six buttons are not counted
    // at this level.
    EXPECT_EQ(widgets.FindGroup("/Cheats")->widgets.size(), 2u);
    EXPECT_THAT(Captions(widgets.FindGroup("/Cheats/Currency")),
                ElementsAre("Add 1000 Cash", "Add 5000 Cash", "Remove 1000 Cash", "Remove 5000 Cash"));
    EXPECT_THAT(Captions(widgets.FindGroup("/Cheats/Life")), ElementsAre("Add Life", "Remove Life"));
    // The empty last string is an argument not yet typed, so nothing narrows the list of amounts.
    EXPECT_THAT(console.Commands()->GetOptions({"CashAdd", ""}), ElementsAre("100", "500", "1000", "5000"));
    EXPECT_THAT(console.Commands()->GetOptions({"lifeadd", ""}), ElementsAre("1", "5"));
}

TEST_F(DeclarationsTest, AudioDebugTogglesWriteTheirStoredSettings) {
    Vaula::VaulaVeskConsole flags;
    Vaula::VaulaConsolePage page(flags);
    // A real object is passed here, unlike in the declaration-only helper, because the toggle
    // below is executed and has to reach the flags through the page.
    console.AddCommandsFromObject(&page);
    const auto group = console.Widgets()->FindGroup("/Vaula/Logging");
    ASSERT_NE(group, nullptr);
    EXPECT_THAT(Captions(group), ElementsAre("Activate Container Player Debug Logs", "Log Missing Events",
                                             "Log Received & Handled Events"));
    // Index 1 is the second caption checked above. The request must change both the live flag and
    // the stored preference, so both are read back.
    const auto toggle = std::dynamic_pointer_cast<CMDToggle>(group->widgets[1]);
    EXPECT_EQ(toggle->ExecuteRemoteRequest("True"), "Log Missing Events: True");
    EXPECT_TRUE(flags.LogMissingEvents());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Vaula.LogMissingEvents"), 1);
}

TEST_F(DeclarationsTest, IdentityCommandIsACommandAndADebugButton) {
    RegisterDeclarationsOnly<Vesk::Pemble::Shared::IdentityManager>(console);
    EXPECT_NE(console.Commands()->FindCommand("LogRuntimeIdentity"), nullptr);
    const auto debug = console.Widgets()->FindGroup("Debug");
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<CMDButton>(debug->widgets[0])->ShowOrder, 155);
}
