/*
 * Offers cash cheats in the developer console, as commands with a typed amount and as buttons with
 * fixed amounts. The two typed commands turn the amount into a signed change and send it through
 * one method to the inventory updater. The description at the end tells the console which methods
 * exist and how to show them.
 */
#include "Pemble/Shared/Services/Currency/CurrencyConsoleCommands.hpp"

#include "Runtime/Exceptions.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDAutoComplete.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDCommand.hpp"

namespace Vesk::Pemble::Shared {

using namespace VeskConsole;

namespace {
constexpr const char* CurrencyCheatsGroup = "/Cheats/Currency";
}  // namespace

CurrencyConsoleCommands::CurrencyConsoleCommands(std::shared_ptr<InventoryUpdater> inventoryUpdater)
    : inventoryUpdater_(std::move(inventoryUpdater)) {
    if (!inventoryUpdater_) {
        throw ::Runtime::ArgumentNullException("Value cannot be null.", "inventoryUpdater");
    }
}

// The sign is not checked, so a negative amount takes cash away.
void CurrencyConsoleCommands::CashAdd(const std::int32_t amount) { ChangeCoins(amount); }

// Widened first: negating the smallest 32-bit value does not fit in 32 bits.
void CurrencyConsoleCommands::CashRemove(const std::int32_t amount) { ChangeCoins(-static_cast<std::int64_t>(amount)); }

// Takes a signed 64-bit change so that adding and removing share one path: CashRemove(500) arrives
// here as -500, and removing the smallest 32-bit value arrives as +2147483648.
void CurrencyConsoleCommands::ChangeCoins(const std::int64_t change) {
    inventoryUpdater_->ApplyDelta(::Pemble::Shared::InventoryItem(Constants::QuorrelItemType::QuorrelCurrency, change),
                                  nullptr);
}

void CurrencyConsoleCommands::DescribeConsole(TypeBuilder<CurrencyConsoleCommands>& type) {
    // Index 0 is the amount, the command's sole parameter. The four numbers are suggestions for
    // completion; the method itself accepts other amounts too.
    type.Method("CashAdd", &CurrencyConsoleCommands::CashAdd)
        .Parameters({"amount"})
        .With(CMDCommand("Add Cash", false, Engine::KeyCode::None))
        .ParameterWith(0, CMDAutoCompleteOptions(100, 500, 1000, 5000));
    type.Method("CashRemove", &CurrencyConsoleCommands::CashRemove)
        .Parameters({"amount"})
        .With(CMDCommand("Remove Cash", false, Engine::KeyCode::None))
        .ParameterWith(0, CMDAutoCompleteOptions(100, 500, 1000, 5000));
    // The button methods take no parameter, and the amounts in their labels are plain text, so
    // changing what a method adds or removes means changing its label as well.
    type.Method("AddCash1000", &CurrencyConsoleCommands::AddCash1000)
        .With(CMDButton("Add 1000 Cash", 0, CurrencyCheatsGroup, false));
    type.Method("AddCash5000", &CurrencyConsoleCommands::AddCash5000)
        .With(CMDButton("Add 5000 Cash", 1, CurrencyCheatsGroup, false));
    type.Method("Remove1000Cash", &CurrencyConsoleCommands::Remove1000Cash)
        .With(CMDButton("Remove 1000 Cash", 2, CurrencyCheatsGroup, false));
    type.Method("Remove5000Cash", &CurrencyConsoleCommands::Remove5000Cash)
        .With(CMDButton("Remove 5000 Cash", 3, CurrencyCheatsGroup, false));
}

}  // namespace Vesk::Pemble::Shared
