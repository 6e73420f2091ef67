#pragma once
// Reading balances through a cache.
#include <cstdint>
#include <optional>
#include <string>

#include "Pemble/Shared/Services/Inventory/InventoryItem.hpp"
#include "Pemble/Shared/Services/Inventory/RewardReceipt.hpp"

namespace Pemble::Shared {

template <ItemTypeEnum T>
class IInventoryProvider {
public:
    virtual ~IInventoryProvider() = default;

    // The item of this type, none when none is stored. Answered from the cache once read:
    // a type read as none stays none until its entry is flushed (every change flushes it).
    virtual std::optional<InventoryItem<T>> GetItem(T itemType) = 0;
    virtual void FlushCache(T itemType) = 0;
    virtual void FlushCache() = 0;
    // The last id the reward was paid for (RewardReceipt); none when it never was.
    virtual std::optional<std::int64_t> LastPaidReward(const std::string& reward) = 0;
};

}  // namespace Pemble::Shared
