#pragma once
// Published on the event bus after a balance changed and was saved; the inventory always
// sends exactly one delta.
#include <vector>

#include "Pemble/Shared/Services/IEvent.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryItemDelta.hpp"

namespace Pemble::Shared {

template <ItemTypeEnum T>
class InventoryItemUpdatedEvent : public IEvent {
public:
    explicit InventoryItemUpdatedEvent(InventoryItemDelta<T> delta) : deltas_{std::move(delta)} {}
    // Keeps its own copy: later changes to the caller's list do not reach the event.
    explicit InventoryItemUpdatedEvent(const std::vector<InventoryItemDelta<T>>& deltas) : deltas_(deltas) {}

    const std::vector<InventoryItemDelta<T>>& Deltas() const noexcept { return deltas_; }

private:
    std::vector<InventoryItemDelta<T>> deltas_;
};

}  // namespace Pemble::Shared
