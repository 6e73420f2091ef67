#pragma once
#include <cstdint>

#include "Vesk/Constants/QuorrelItems.hpp"

namespace Vesk::Pemble::Shared {

// One starting grant: an item type and the amount a new player receives of it.
class CurrencySeedConfig {
public:
    CurrencySeedConfig(const Constants::QuorrelItemType itemType, const std::int64_t amount)
        : itemType_(itemType), amount_(amount) {}

    Constants::QuorrelItemType ItemType() const noexcept { return itemType_; }
    std::int64_t Amount() const noexcept { return amount_; }

private:
    Constants::QuorrelItemType itemType_;
    std::int64_t amount_;
};

}  // namespace Vesk::Pemble::Shared
