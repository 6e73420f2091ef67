#pragma once
// The stored list of items and its save file. A save that fails keeps the change in
// memory (the persister logs it) and every later save, or SavePending, writes it again;
// until one succeeds the file lags behind what is shown, and callers that must not run
// ahead of the file (a win's completion) ask SavePending first.
#include <cstdint>
#include <optional>
#include <string>

#include "Pemble/Shared/Services/Inventory/InventoryItemDelta.hpp"
#include "Pemble/Shared/Services/Inventory/RewardReceipt.hpp"

namespace Pemble::Shared {

template <ItemTypeEnum T>
class IInventoryStorage {
public:
    virtual ~IInventoryStorage() = default;

    // The stored item of this type; none when the type was never stored (no zero item).
    virtual std::optional<InventoryItem<T>> GetItem(T itemType) const = 0;
    // Stores the item in place of the one of its type (moving it to the end of the list),
    // saves, and answers the change against the previous balance (0 when none).
    virtual InventoryItemDelta<T> UpdateItem(const InventoryItem<T>& item, ItemTransactionContextPtr context) = 0;
    // UpdateItem that also records the receipt, in the same save.
    virtual InventoryItemDelta<T> UpdateItemWithReceipt(const InventoryItem<T>& item, const RewardReceipt& receipt,
                                                        ItemTransactionContextPtr context) = 0;
    // The last id the reward was paid for; none when it never was.
    virtual std::optional<std::int64_t> LastPaidReward(const std::string& reward) const = 0;
    // Empties the list and saves.
    virtual void Clear() = 0;
    // Writes the list when an earlier save of it failed; true when the file holds it.
    virtual bool SavePending() = 0;
};

}  // namespace Pemble::Shared
