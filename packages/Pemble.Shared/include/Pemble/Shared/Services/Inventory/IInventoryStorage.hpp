#pragma once
// The stored list of items and its save file.
#include <optional>

#include "Pemble/Shared/Services/Inventory/InventoryItemDelta.hpp"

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
    // Empties the list and saves.
    virtual void Clear() = 0;
};

}  // namespace Pemble::Shared
