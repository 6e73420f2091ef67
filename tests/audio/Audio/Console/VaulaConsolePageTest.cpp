// The audio debug page: its three toggles in the logging group, and each toggle's change
// reaching the flags it shows (and so the stored settings).
#include "Vaula/Console/VaulaConsolePage.hpp"

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "Engine/PlayerPrefs.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"

using Vaula::VaulaConsolePage;
using Vaula::VaulaVeskConsole;
using Vesk::VeskConsole::ConsoleTypes;

namespace {

// The toggles write to the stored preferences, so these are cleared before each test, to start
// with nothing stored, and after it, to leave nothing for other suites.
class VaulaConsolePageTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::PlayerPrefs::DeleteAll(); }
    void TearDown() override { Engine::PlayerPrefs::DeleteAll(); }
};

}  // namespace

TEST_F(VaulaConsolePageTest, DeclaresThePlayerDebugToggleFirstInTheLoggingGroup) {
    const auto& type = ConsoleTypes::Of<VaulaConsolePage>();
    // Stops the test if the count is off, so front() below is never called on an empty list.
    ASSERT_EQ(type.DeclaredProperties().size(), 3u);
    const auto& first = *type.DeclaredProperties().front();
    EXPECT_EQ(first.name, "LogVaulaContainerPlayerDebug");
    // The cast gives null if the first attribute is of another kind, and at(0) throws if there is
    // none.
    const auto* toggle = dynamic_cast<const Vesk::VeskConsole::CMDToggle*>(first.attributes.at(0).get());
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->label, "Activate Container Player Debug Logs");
    EXPECT_EQ(toggle->ShowOrder, 16);
    EXPECT_EQ(toggle->AbsolutePath, "/Vaula/Logging");
}

TEST_F(VaulaConsolePageTest, EachToggleSetsTheFlagItShowsAndItsStoredSetting) {
    VaulaVeskConsole flags;
    // The page works on the flags object it is given, which is declared first and so outlives it.
    VaulaConsolePage page(flags);
    // Rows are matched to the declared properties by index, so they must stay in declaration
    // order; the name check in the loop catches a mismatch.
    const struct {
        const char* property;
        bool (VaulaVeskConsole::*get)() const;
        const char* key;
    } cases[] = {
        {"LogVaulaContainerPlayerDebug", &VaulaVeskConsole::LogVaulaContainerPlayerDebug,
         VaulaVeskConsole::logVaulaContainerPlayerDebugPrefName},
        {"LogMissingEvents", &VaulaVeskConsole::LogMissingEvents, VaulaVeskConsole::logMissingEventPrefName},
        {"LogReceivedAndHandledEvents", &VaulaVeskConsole::LogReceivedAndHandledEvents,
         VaulaVeskConsole::logReceivedEventsPrefName},
    };
    const auto& properties = ConsoleTypes::Of<VaulaConsolePage>().DeclaredProperties();
    ASSERT_EQ(properties.size(), std::size(cases));
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const auto& property = *properties[i];
        ASSERT_EQ(property.name, cases[i].property);
        // Goes through the property's type-erased setter, which takes the page by pointer and the
        // value as std::any.
        property.set(&page, std::any(true));
        EXPECT_TRUE((flags.*cases[i].get)()) << property.name;
        EXPECT_TRUE(std::any_cast<bool>(property.get(&page))) << property.name;
        // The default of -1 tells a setting that was never written from one stored as 0.
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(cases[i].key, -1), 1) << property.name;
        // Switching back shows that the setter passes its value on and does not merely turn the
        // flag on.
        property.set(&page, std::any(false));
        EXPECT_FALSE((flags.*cases[i].get)()) << property.name;
    }
}
