#pragma once
// Changing balances. Every change is saved, then announced as one
// InventoryItemUpdatedEvent<T> on the bus before the call returns.
#include "Pemble/Shared/Services/Inventory/InventoryItem.hpp"
#include "Pemble/Shared/Services/Inventory/ItemTransactionContext.hpp"
#include "Pemble/Shared/Services/Inventory/RewardReceipt.hpp"

namespace Pemble::Shared {

template <ItemTypeEnum T>
class IInventoryUpdater {
public:
    virtual ~IInventoryUpdater() = default;

    // Sets the balance of the item's type to the item's amount, exactly.
    virtual void UpdateItem(const InventoryItem<T>& item, ItemTransactionContextPtr context) = 0;
    // Adds the item's amount (negative removes) to the stored balance; the balance never
    // goes below 0, and the announced delta is the change really made.
    virtual void ApplyDelta(const InventoryItem<T>& item, ItemTransactionContextPtr context) = 0;
    // ApplyDelta at most once per reward and id: the balance and the receipt go into one
    // save, so an interrupted run never keeps one without the other. Ids only grow: false,
    // with nothing changed or announced, when the receipt's id is at or below the one last
    // paid for that reward. A change of 0 saves the receipt and announces nothing.
    virtual bool ApplyRewardOnce(const InventoryItem<T>& item, const RewardReceipt& receipt,
                                 ItemTransactionContextPtr context) = 0;
    // Forgets every item and saves the empty list; announces nothing.
    virtual void Clear() = 0;
    // Writes the balances again when an earlier save failed; true when the file holds
    // every change made (a failed save is kept in memory and logged by the persister).
    virtual bool SavePending() = 0;
};

}  // namespace Pemble::Shared
