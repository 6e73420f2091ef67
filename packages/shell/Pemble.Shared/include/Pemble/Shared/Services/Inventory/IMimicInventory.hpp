#pragma once
// A mirror of the inventory that reports each balance minus the amounts sources hold back.
#include <cstdint>

#include "Pemble/Shared/Services/Inventory/InventoryItem.hpp"
#include "Pemble/Shared/Services/Inventory/MimicInventorySource.hpp"

namespace Pemble::Shared {

template <ItemTypeEnum T>
class IMimicInventory {
public:
    virtual ~IMimicInventory() = default;

    // Changes what the source holds back of the type (never below 0) and publishes the
    // reported balance.
    virtual void ApplyDelta(MimicInventorySource source, T itemType, std::int32_t amount) = 0;
    // What the source holds back; 0 when nothing.
    virtual std::int32_t GetDelta(MimicInventorySource source, T itemType) const = 0;
    // The real balance's low 32 bits minus the total held back; may be negative.
    virtual std::int32_t Get(T itemType) = 0;
    // Forgets everything held back; publishes nothing.
    virtual void Clear() = 0;
};

}  // namespace Pemble::Shared
