#pragma once
// The inventory's subscriber callbacks.
#include <functional>
#include <optional>
#include <vector>

#include "Vesk/RUVO/Inventory/Data/InventoryRecords.hpp"

namespace Vesk::RUVO::Inventory::Data {

using InventoryItemUpdateCallback = std::function<void(std::vector<InventoryItemUpdates> allItemUpdates)>;
using InventoryServerSyncCompletedCallback = std::function<void(InventoryServerSyncResult serverSyncResult)>;
using InventoryRejectedTransactionCallback =
    std::function<void(std::optional<InventoryRejectedTransactionNotification> rejectedTransactionNotification)>;

}  // namespace Vesk::RUVO::Inventory::Data
