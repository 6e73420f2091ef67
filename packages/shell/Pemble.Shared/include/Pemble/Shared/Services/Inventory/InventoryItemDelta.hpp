#pragma once
// One change of a balance: the balance after it, the difference to the balance before,
// and the caller's transaction context (carried, never read).
#include <cstdint>

#include "Pemble/Shared/Services/Inventory/InventoryItem.hpp"
#include "Pemble/Shared/Services/Inventory/ItemTransactionContext.hpp"

namespace Pemble::Shared {

template <ItemTypeEnum T>
class InventoryItemDelta {
public:
    InventoryItemDelta(const T itemType, const std::int64_t newAmount, const std::int64_t amountDelta,
                       ItemTransactionContextPtr context)
        : itemType_(itemType), newAmount_(newAmount), amountDelta_(amountDelta), context_(std::move(context)) {}

    T ItemType() const noexcept { return itemType_; }
    std::int64_t NewAmount() const noexcept { return newAmount_; }
    std::int64_t AmountDelta() const noexcept { return amountDelta_; }
    const ItemTransactionContextPtr& Context() const noexcept { return context_; }

private:
    T itemType_;
    std::int64_t newAmount_;
    std::int64_t amountDelta_;
    ItemTransactionContextPtr context_;
};

}  // namespace Pemble::Shared
