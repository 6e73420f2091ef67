#pragma once
// An immutable balance of one item type. Items are equal when their types are equal,
// whatever their amounts: the inventory's list holds one item per type and finds it so.
#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "Runtime/Arithmetic.hpp"

namespace Pemble::Shared {

template <typename T>
concept ItemTypeEnum = std::is_enum_v<T>;

template <ItemTypeEnum T>
class InventoryItem {
public:
    InventoryItem(const T itemType, const std::int64_t amount) : itemType_(itemType), amount_(amount) {}

    T ItemType() const noexcept { return itemType_; }
    std::int64_t Amount() const noexcept { return amount_; }

    // The same type with amount + change, never below 0. The sum wraps like unchecked
    // 64-bit arithmetic instead of overflowing.
    InventoryItem ChangeBalance(const std::int64_t change) const {
        return InventoryItem(itemType_, std::max<std::int64_t>(0, Runtime::WrapAdd64(amount_, change)));
    }

    // The same type with exactly this balance (not clamped).
    InventoryItem SetBalance(const std::int64_t balance) const { return InventoryItem(itemType_, balance); }

    // The type's numeric value.
    std::int32_t GetHashCode() const noexcept {
        return static_cast<std::int32_t>(static_cast<std::underlying_type_t<T>>(itemType_));
    }

    // Same item type; the amounts are not compared.
    friend bool operator==(const InventoryItem& a, const InventoryItem& b) noexcept {
        return a.itemType_ == b.itemType_;
    }

private:
    T itemType_;
    std::int64_t amount_;
};

}  // namespace Pemble::Shared
