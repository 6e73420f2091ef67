/*
 * Maps console commands to signed coin changes made through a shared inventory updater. The
 * fixed-amount commands go straight to ChangeCoins, with a negative number for a removal.
 */
#pragma once
// The debug console's coin cheats; each is one change of the coin balance, which never
// goes below 0.
#include <cstdint>
#include <memory>

#include "Pemble/Shared/Services/Inventory/IInventoryUpdater.hpp"
#include "Vesk/Constants/QuorrelItems.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"

namespace Vesk::Pemble::Shared {

class CurrencyConsoleCommands {
public:
    using InventoryUpdater = ::Pemble::Shared::IInventoryUpdater<Constants::QuorrelItemType>;

    explicit CurrencyConsoleCommands(std::shared_ptr<InventoryUpdater> inventoryUpdater);

    void CashAdd(std::int32_t amount);
    void CashRemove(std::int32_t amount);
    void AddCash1000() { ChangeCoins(1000); }
    void AddCash5000() { ChangeCoins(5000); }
    void Remove1000Cash() { ChangeCoins(-1000); }
    void Remove5000Cash() { ChangeCoins(-5000); }

    static void DescribeConsole(VeskConsole::TypeBuilder<CurrencyConsoleCommands>& type);

private:
    // A positive change adds coins and a negative one removes them. The 64-bit parameter leaves
    // room to negate any 32-bit amount widened first: -2147483648 becomes 2147483648, which would
    // overflow in 32 bits.
    void ChangeCoins(std::int64_t change);

    std::shared_ptr<InventoryUpdater> inventoryUpdater_;
};

}  // namespace Vesk::Pemble::Shared

RUNTIME_TYPE_NAME(Vesk::Pemble::Shared::CurrencyConsoleCommands, "Vesk.Pemble.Shared.CurrencyConsoleCommands");
