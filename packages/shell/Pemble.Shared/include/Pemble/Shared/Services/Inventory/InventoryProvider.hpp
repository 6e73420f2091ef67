/*
 * Reads go through GetItem, which asks the storage once per type and answers from the map until
 * that entry is flushed. Each balance change runs in one order: the storage computes and saves the
 * change, the map entry is erased, then the storage's delta is sent as the event. The new balance
 * is not written into the map; the next GetItem fetches it. Clear and SavePending send no event.
 */
#pragma once
// The inventory the game talks to: a read cache in front of the storage and the update
// operations, each announced on the bus after the storage has saved it. The cache entry
// of the changed type is flushed before the event goes out, so handlers read the new
// balance.
#include <map>
#include <memory>
#include <optional>

#include "Pemble/Shared/Services/IEventService.hpp"
#include "Pemble/Shared/Services/Inventory/IInventoryProvider.hpp"
#include "Pemble/Shared/Services/Inventory/IInventoryStorage.hpp"
#include "Pemble/Shared/Services/Inventory/IInventoryUpdater.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryItemUpdatedEvent.hpp"
#include "Runtime/Exceptions.hpp"

namespace Pemble::Shared {

template <ItemTypeEnum T>
class InventoryProvider final : public IInventoryProvider<T>, public IInventoryUpdater<T> {
public:
    // The null checks test the members because the parameters are already empty after the moves.
    InventoryProvider(std::shared_ptr<IInventoryStorage<T>> inventoryStorage, std::shared_ptr<IEventService> eventService)
        : inventoryStorage_(std::move(inventoryStorage)), eventService_(std::move(eventService)) {
        if (!inventoryStorage_) {
            throw Runtime::ArgumentNullException("Value cannot be null.", "inventoryStorage");
        }
        if (!eventService_) {
            throw Runtime::ArgumentNullException("Value cannot be null.", "eventService");
        }
    }

    // A type the storage does not hold is cached as none, so repeated lookups of it do not reach
    // the storage either.
    std::optional<InventoryItem<T>> GetItem(const T itemType) override {
        auto found = items_.find(itemType);
        if (found == items_.end()) {
            found = items_.emplace(itemType, inventoryStorage_->GetItem(itemType)).first;
        }
        return found->second;
    }

    void FlushCache(const T itemType) override { items_.erase(itemType); }
    void FlushCache() override { items_.clear(); }

    void UpdateItem(const InventoryItem<T>& item, ItemTransactionContextPtr context) override {
        const InventoryItemDelta<T> delta = inventoryStorage_->UpdateItem(item, std::move(context));
        FlushCache(item.ItemType());
        eventService_->Trigger(InventoryItemUpdatedEvent<T>(delta));
    }

    // Reads the balance from the storage, not the cache: a cached none must not hide a
    // balance stored since.
    void ApplyDelta(const InventoryItem<T>& item, ItemTransactionContextPtr context) override {
        const InventoryItem<T> current =
            inventoryStorage_->GetItem(item.ItemType()).value_or(InventoryItem<T>(item.ItemType(), 0));
        // The amount is a change, not a balance: with 30 stored, -50 stores 0, and the storage
        // reports a delta of -30.
        const InventoryItem<T> changed = current.ChangeBalance(item.Amount());
        const InventoryItemDelta<T> delta = inventoryStorage_->UpdateItem(changed, std::move(context));
        FlushCache(current.ItemType());
        eventService_->Trigger(InventoryItemUpdatedEvent<T>(delta));
    }

    bool ApplyRewardOnce(const InventoryItem<T>& item, const RewardReceipt& receipt,
                         ItemTransactionContextPtr context) override {
        // With 3 as the last paid id, 2 and 3 are refused and 4 is paid. A reward never paid has
        // no last id, so even id 0 passes.
        if (const auto last = inventoryStorage_->LastPaidReward(receipt.reward); last && *last >= receipt.id) {
            return false;
        }
        const InventoryItem<T> current =
            inventoryStorage_->GetItem(item.ItemType()).value_or(InventoryItem<T>(item.ItemType(), 0));
        const InventoryItem<T> changed = current.ChangeBalance(item.Amount());
        const InventoryItemDelta<T> delta =
            inventoryStorage_->UpdateItemWithReceipt(changed, receipt, std::move(context));
        FlushCache(current.ItemType());
        // The receipt is already recorded here, so a change of 0 still uses up the id.
        if (delta.AmountDelta() != 0) {
            eventService_->Trigger(InventoryItemUpdatedEvent<T>(delta));
        }
        // True means the receipt is recorded, not that the file was written; SavePending answers
        // that.
        return true;
    }

    std::optional<std::int64_t> LastPaidReward(const std::string& reward) override {
        return inventoryStorage_->LastPaidReward(reward);
    }

    void Clear() override {
        // The whole map goes, since any entry could hold a balance the storage is about to drop.
        FlushCache();
        inventoryStorage_->Clear();
    }

    bool SavePending() override { return inventoryStorage_->SavePending(); }

private:
    // A missing entry means not asked yet; an entry holding none means the storage had no such
    // item.
    std::map<T, std::optional<InventoryItem<T>>> items_;
    std::shared_ptr<IInventoryStorage<T>> inventoryStorage_;
    std::shared_ptr<IEventService> eventService_;
};

}  // namespace Pemble::Shared
