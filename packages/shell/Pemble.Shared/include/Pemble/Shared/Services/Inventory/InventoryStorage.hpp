#pragma once
// The inventory's list in memory and its file "inventory.json". The file is read once, at
// construction; from then on the list is the truth and every change rewrites the file.
// An unreadable file has been kept aside by the persister; the storage then starts empty.
// A save that fails (a full disk) keeps the change in memory and is written again by the
// next save or SavePending.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Pemble/Shared/Persistance/ILocalPersister.hpp"
#include "Pemble/Shared/Services/Inventory/IInventoryStorage.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryHolder.hpp"
#include "Pemble/Shared/Services/SaveData/SaveDataFields.hpp"
#include "Runtime/Exceptions.hpp"

namespace Pemble::Shared {

template <ItemTypeEnum T>
class InventoryStorage final : public IInventoryStorage<T>, public ISaveAble<InventoryHolder<T>> {
public:
    explicit InventoryStorage(std::shared_ptr<ILocalPersister> localPersister)
        : localPersister_(std::move(localPersister)) {
        if (!localPersister_) {
            throw Runtime::ArgumentNullException("Value cannot be null.", "localPersister");
        }
        UpdateCache();
    }

    // The first item of the type: a file edited elsewhere may hold several.
    std::optional<InventoryItem<T>> GetItem(const T itemType) const override {
        const auto& items = inventoryHolder_.Items();
        const auto found = std::find(items.begin(), items.end(), InventoryItem<T>(itemType, 0));
        if (found == items.end()) {
            return std::nullopt;
        }
        return *found;
    }

    InventoryItemDelta<T> UpdateItem(const InventoryItem<T>& item, ItemTransactionContextPtr context) override {
        return Store(item, nullptr, std::move(context));
    }

    InventoryItemDelta<T> UpdateItemWithReceipt(const InventoryItem<T>& item, const RewardReceipt& receipt,
                                                ItemTransactionContextPtr context) override {
        return Store(item, &receipt, std::move(context));
    }

    std::optional<std::int64_t> LastPaidReward(const std::string& reward) const override {
        const auto& paid = inventoryHolder_.PaidRewards();
        const auto found = paid.find(reward);
        return found == paid.end() ? std::nullopt : std::optional<std::int64_t>(found->second);
    }

    void Clear() override {
        InventoryHolder<T> changed = inventoryHolder_;
        changed.Items().clear();
        Commit(std::move(changed));
    }

    bool SavePending() override {
        if (unsaved_) {
            unsaved_ = !localPersister_->Save(*this, false);
        }
        return !unsaved_;
    }

    InventoryHolder<T> GetSaveData() const override { return inventoryHolder_; }
    std::string GetSaveDataFilename() const override { return "inventory.json"; }

private:
    void UpdateCache() {
        inventoryHolder_ = SaveData::LoadOrDefault(*localPersister_, *this, "Inventory").value_or(InventoryHolder<T>());
    }

    InventoryItemDelta<T> Store(const InventoryItem<T>& item, const RewardReceipt* receipt,
                                ItemTransactionContextPtr context) {
        const InventoryItem<T> old = GetItem(item.ItemType()).value_or(InventoryItem<T>(item.ItemType(), 0));
        InventoryHolder<T> changed = inventoryHolder_;
        auto& items = changed.Items();
        if (const auto found = std::find(items.begin(), items.end(), item); found != items.end()) {
            items.erase(found);
        }
        items.push_back(item);
        if (receipt != nullptr) {
            changed.PaidRewards()[receipt->reward] = receipt->id;
        }
        Commit(std::move(changed));
        return CalculateDelta(old, item, std::move(context));
    }

    // The record is kept, then saved; a failed save leaves it pending for the next one.
    void Commit(InventoryHolder<T> changed) {
        inventoryHolder_ = std::move(changed);
        unsaved_ = !localPersister_->Save(*this, false);
    }

    static InventoryItemDelta<T> CalculateDelta(const InventoryItem<T>& old, const InventoryItem<T>& changed,
                                                ItemTransactionContextPtr context) {
        return InventoryItemDelta<T>(old.ItemType(), changed.Amount(),
                                     Runtime::WrapAdd64(changed.Amount(), -old.Amount()), std::move(context));
    }

    std::shared_ptr<ILocalPersister> localPersister_;
    InventoryHolder<T> inventoryHolder_;
    bool unsaved_ = false;  // the file lags behind inventoryHolder_
};

}  // namespace Pemble::Shared
