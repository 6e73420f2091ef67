#pragma once
#include <cstdint>

#include "Pemble/Shared/Services/IEvent.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryItem.hpp"

namespace Pemble::Shared {

// A reported balance (real balance minus what is held back) after it changed.
template <ItemTypeEnum T>
struct MimicInventoryUpdatedEvent : IEvent {
    MimicInventoryUpdatedEvent(const T itemType, const std::int32_t amount) : itemType(itemType), amount(amount) {}

    const T itemType;
    const std::int32_t amount;
};

}  // namespace Pemble::Shared
