/*
 * Holds the item list in memory and converts it to and from JSON through two free functions, which
 * the JSON library finds by argument-dependent lookup. Both directions keep the list order and
 * leave several items of one type as they are, without merging them.
 */
#pragma once
// The inventory's save record: {"Items":[{"ItemType":112001,"Amount":100}]}, one element
// per stored item in list order, "ItemType" first.
#include <cstdint>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "Pemble/Shared/Persistance/ISaveAble.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryItem.hpp"
#include "Pemble/Shared/Services/SaveData/SaveDataFields.hpp"

namespace Pemble::Shared {

template <ItemTypeEnum T>
class InventoryHolder : public ISaveData {
public:
    InventoryHolder() = default;
    explicit InventoryHolder(std::vector<InventoryItem<T>> items) : items_(std::move(items)) {}

    const std::vector<InventoryItem<T>>& Items() const noexcept { return items_; }
    // Gives direct access for changes in place, as InventoryStorage does when it erases and
    // appends. Nothing is saved by this; the caller must do that.
    std::vector<InventoryItem<T>>& Items() noexcept { return items_; }
    void SetItems(std::vector<InventoryItem<T>> items) { items_ = std::move(items); }

private:
    std::vector<InventoryItem<T>> items_;
};

template <ItemTypeEnum T>
void to_json(nlohmann::ordered_json& json, const InventoryHolder<T>& holder) {
    // Made an array from the start, so that an empty list is written as [] and not as null.
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const InventoryItem<T>& item : holder.Items()) {
        // The ordered variant keeps the order of assignment; the plain json type would sort the
        // keys and put "Amount" first.
        nlohmann::ordered_json element;
        element["ItemType"] = static_cast<std::underlying_type_t<T>>(item.ItemType());
        element["Amount"] = item.Amount();
        items.push_back(std::move(element));
    }
    json = nlohmann::ordered_json::object();
    json["Items"] = std::move(items);
}

// An absent or null "Items" reads as an empty list. Item type values the enumeration
// does not name are kept as they are.
template <ItemTypeEnum T>
void from_json(const nlohmann::json& json, InventoryHolder<T>& holder) {
    using Underlying = std::underlying_type_t<T>;
    SaveData::RequireObject(json, "the inventory");
    // Filled separately and handed over at the end, so an exception on a bad element leaves the
    // holder's earlier list untouched.
    std::vector<InventoryItem<T>> items;
    for (const nlohmann::json& element : SaveData::ArrayMemberOrEmpty(json, "Items")) {
        SaveData::RequireObject(element, "an inventory item");
        const auto itemType =
            SaveData::ReadInteger<Underlying>(SaveData::RequireMember(element, "ItemType"), element, "ItemType");
        const auto amount =
            SaveData::ReadInteger<std::int64_t>(SaveData::RequireMember(element, "Amount"), element, "Amount");
        items.emplace_back(static_cast<T>(itemType), amount);
    }
    holder.SetItems(std::move(items));
}

}  // namespace Pemble::Shared
