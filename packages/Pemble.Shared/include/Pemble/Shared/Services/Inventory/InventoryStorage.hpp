#pragma once
// The inventory's list in memory and its file "inventory.json". The file is read once, at
// construction; from then on the list is the truth and every change rewrites the file.
// An unreadable file has been kept aside by the persister; the storage then starts empty.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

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
        const InventoryItem<T> old = GetItem(item.ItemType()).value_or(InventoryItem<T>(item.ItemType(), 0));
        auto& items = inventoryHolder_.Items();
        if (const auto found = std::find(items.begin(), items.end(), item); found != items.end()) {
            items.erase(found);
        }
        items.push_back(item);
        localPersister_->Save(*this, false);
        return CalculateDelta(old, item, std::move(context));
    }

    void Clear() override {
        inventoryHolder_.Items().clear();
        localPersister_->Save(*this, false);
    }

    InventoryHolder<T> GetSaveData() const override { return inventoryHolder_; }
    std::string GetSaveDataFilename() const override { return "inventory.json"; }

private:
    void UpdateCache() {
        inventoryHolder_ = SaveData::LoadOrDefault(*localPersister_, *this, "Inventory").value_or(InventoryHolder<T>());
    }

    static InventoryItemDelta<T> CalculateDelta(const InventoryItem<T>& old, const InventoryItem<T>& changed,
                                                ItemTransactionContextPtr context) {
        return InventoryItemDelta<T>(old.ItemType(), changed.Amount(),
                                     Runtime::WrapAdd64(changed.Amount(), -old.Amount()), std::move(context));
    }

    std::shared_ptr<ILocalPersister> localPersister_;
    InventoryHolder<T> inventoryHolder_;
};

}  // namespace Pemble::Shared
