// The game's console entries: registered through the console's registry, usable from it,
// and gone again with their registration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/PlayerPrefs.hpp"
#include "Pemble/Shared/Services/Currency/CurrencyConsoleCommands.hpp"
#include "Pemble/Shared/Services/EventService.hpp"
#include "Pemble/Shared/Services/Life/LivesConsoleCommand.hpp"
#include "Pemble/Tiles/Console/GameConsoleEntries.hpp"
#include "Pemble/Tiles/Gameplay/GameManager.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"

namespace {

using Pemble::Tiles::Console::GameConsoleEntries;
using Pemble::Tiles::Console::GameConsoleOwners;
using Vesk::VeskConsole::CMD;
using Vesk::VeskConsole::CMDButton;

// Says that lives are available and counts forced regenerations; the other calls have no effect.
class CountingLives final : public Pemble::Shared::ILifeService {
public:
    int forced = 0;
    bool UseLife(std::int64_t, std::int64_t) override { return true; }
    bool CanRegenLife() const override { return false; }
    void RegenLife(std::int64_t, std::int64_t, bool forceRegen, const std::optional<std::string>&, bool) override {
        // Only a forced call counts, so a cheat that asked for an ordinary regeneration would
        // leave the counter at 0 and fail the test.
        forced += forceRegen ? 1 : 0;
    }
    void RefillLife(const std::optional<std::string>&, const std::optional<std::string>&, std::int64_t,
                    const std::optional<std::string>&) override {}
    bool HasLife() const override { return true; }
    Pemble::Shared::LifeData GetData() const override { return {}; }
    void Update() override {}
};

// Sums the amounts that arrive through ApplyDelta. A change sent through UpdateItem or as a reward
// is dropped, so delta also shows which route the command took.
class CountingCoins final : public Vesk::Pemble::Shared::CurrencyConsoleCommands::InventoryUpdater {
public:
    std::int64_t delta = 0;
    using Item = Pemble::Shared::InventoryItem<Vesk::Constants::QuorrelItemType>;
    void UpdateItem(const Item&, Pemble::Shared::ItemTransactionContextPtr) override {}
    void ApplyDelta(const Item& item, Pemble::Shared::ItemTransactionContextPtr) override { delta += item.Amount(); }
    bool ApplyRewardOnce(const Item&, const Pemble::Shared::RewardReceipt&, Pemble::Shared::ItemTransactionContextPtr) override {
        return false;
    }
    void Clear() override {}
    bool SavePending() override { return true; }
};

class GameConsoleEntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
    }
    // The command registry, the console types and the preferences are reached through static calls
    // and outlive the fixture. They are emptied here so that entries left by a test that stopped
    // early cannot satisfy or break the next one.
    void TearDown() override {
        CMD::ResetForTests();
        Vesk::VeskConsole::ConsoleTypes::ResetForTests();
        Engine::PlayerPrefs::DeleteAll();
        Engine::Reset();
    }
    // Each call builds new command objects around the fixture's own lives and coins, so what a
    // button does can be read from those counters. The third owner is left null, and the entries
    // must cope with that.
    GameConsoleOwners Owners() {
        return {std::make_shared<Pemble::Shared::LivesConsoleCommand>(lives, std::make_shared<Pemble::Shared::EventService>()),
                std::make_shared<Vesk::Pemble::Shared::CurrencyConsoleCommands>(coins), nullptr};
    }
    // Finds a button by its position in the group. An unknown group, an index past the end and a
    // widget of another kind all give null, so callers check the result before using it.
    static std::shared_ptr<CMDButton> Button(const std::string& group, std::size_t index) {
        const auto found = CMD::Instance().Widgets()->FindGroup(group);
        return found && index < found->widgets.size() ? std::dynamic_pointer_cast<CMDButton>(found->widgets[index])
                                                      : nullptr;
    }
    // GoogleTest makes a new fixture object for each test, so both counters start at zero.
    std::shared_ptr<CountingLives> lives = std::make_shared<CountingLives>();
    std::shared_ptr<CountingCoins> coins = std::make_shared<CountingCoins>();
};

}  // namespace

TEST_F(GameConsoleEntriesTest, TheCheatsAreRealEntriesWhileRegisteredAndGoneAfter) {
    {
        // The entries last as long as this object. The inner block ends its life before the checks
        // below, which need the registry as it is after the destructor has run.
        const GameConsoleEntries entries(Owners());
        const auto addLife = Button("/Cheats/Life", 0);
        const auto addCash = Button("/Cheats/Currency", 0);
        ASSERT_NE(addLife, nullptr);
        ASSERT_NE(addCash, nullptr);
        addLife->Execute();
        addCash->Execute();
        EXPECT_EQ(lives->forced, 1);
        // One press of the first currency button adds 1000 in a single run of the command.
        EXPECT_EQ(coins->delta, 1000);
        EXPECT_NE(CMD::Instance().Commands()->FindCommand("LifeAdd"), nullptr);
        EXPECT_NE(CMD::Instance().Widgets()->FindGroup("/Vaula/Logging"), nullptr);
        EXPECT_NE(CMD::Instance().Commands()->FindCommand("HealthCheck"), nullptr);
    }
    EXPECT_EQ(CMD::Instance().Commands()->FindCommand("LifeAdd"), nullptr);
    EXPECT_EQ(CMD::Instance().Commands()->FindCommand("CashAdd"), nullptr);
    // The parent group has to go too, not just the Life and Currency groups below it.
    EXPECT_EQ(CMD::Instance().Widgets()->FindGroup("/Cheats"), nullptr);
    EXPECT_EQ(CMD::Instance().Widgets()->FindGroup("/Vaula/Logging"), nullptr);
}

TEST_F(GameConsoleEntriesTest, TheSurveyCommandLeavesWithTheLevelsObjectAtTheLatest) {
    Engine::GameObject& level = Engine::GameObject::Create("Level");
    auto& manager = level.AddComponent<Pemble::Tiles::GameManager>();
    GameConsoleEntries::AddLevelCommands(manager);
    // The second call must change nothing: the group still holds one widget, not two.
    GameConsoleEntries::AddLevelCommands(manager);
    EXPECT_NE(CMD::Instance().Commands()->FindCommand("ShowSurveyPopup"), nullptr);
    ASSERT_NE(Button("Debug", 0), nullptr);
    EXPECT_EQ(Button("Debug", 0)->text, "Show Survey Popup");
    // The group pointer is used without a check of its own because the ASSERT on Button above has
    // already shown that the group exists.
    EXPECT_EQ(CMD::Instance().Widgets()->FindGroup("Debug")->widgets.size(), 1u) << "added once";

    GameConsoleEntries::RemoveLevelCommands(manager);
    EXPECT_EQ(CMD::Instance().Commands()->FindCommand("ShowSurveyPopup"), nullptr);
    // Adding again after a removal must work, so removal may not leave a mark that blocks it. The
    // frame stepped next shows that the command stays while the level is alive.
    GameConsoleEntries::AddLevelCommands(manager);
    Engine::StepFrames(1, 0.02f);
    EXPECT_NE(CMD::Instance().Commands()->FindCommand("ShowSurveyPopup"), nullptr);
    // RemoveLevelCommands is not called this time, so the object's destruction alone has to take
    // the command away. The check comes after one more frame, so it does not require the command
    // to vanish at the moment of the Destroy call.
    Engine::Object::Destroy(level);
    Engine::StepFrames(1, 0.02f);
    EXPECT_EQ(CMD::Instance().Commands()->FindCommand("ShowSurveyPopup"), nullptr);
}
