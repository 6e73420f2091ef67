#pragma once
// The inventory's save record: {"Items":[{"ItemType":112001,"Amount":100}]}, one element
// per stored item in list order, "ItemType" first; then, once a reward was paid,
// "PaidRewards": {"LevelWin":3}, the last id paid per reward (written only when there is
// one, so a file without rewards keeps the old form, and readers that know only "Items"
// still read the file).
#include <cstdint>
#include <map>
#include <string>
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
    std::vector<InventoryItem<T>>& Items() noexcept { return items_; }
    void SetItems(std::vector<InventoryItem<T>> items) { items_ = std::move(items); }

    // Reward name -> the last id it was paid for.
    const std::map<std::string, std::int64_t>& PaidRewards() const noexcept { return paidRewards_; }
    std::map<std::string, std::int64_t>& PaidRewards() noexcept { return paidRewards_; }

private:
    std::vector<InventoryItem<T>> items_;
    std::map<std::string, std::int64_t> paidRewards_;
};

template <ItemTypeEnum T>
void to_json(nlohmann::ordered_json& json, const InventoryHolder<T>& holder) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const InventoryItem<T>& item : holder.Items()) {
        nlohmann::ordered_json element;
        element["ItemType"] = static_cast<std::underlying_type_t<T>>(item.ItemType());
        element["Amount"] = item.Amount();
        items.push_back(std::move(element));
    }
    json = nlohmann::ordered_json::object();
    json["Items"] = std::move(items);
    if (!holder.PaidRewards().empty()) {
        nlohmann::ordered_json paid = nlohmann::ordered_json::object();
        for (const auto& [reward, id] : holder.PaidRewards()) {
            paid[reward] = id;
        }
        json["PaidRewards"] = std::move(paid);
    }
}

// An absent or null "Items" reads as an empty list. Item type values the enumeration
// does not name are kept as they are.
template <ItemTypeEnum T>
void from_json(const nlohmann::json& json, InventoryHolder<T>& holder) {
    using Underlying = std::underlying_type_t<T>;
    SaveData::RequireObject(json, "the inventory");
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
    holder.PaidRewards().clear();
    if (const auto paid = json.find("PaidRewards"); paid != json.end() && !paid->is_null()) {
        SaveData::RequireObject(*paid, "the paid rewards");
        for (const auto& [reward, id] : paid->items()) {
            holder.PaidRewards()[reward] = SaveData::ReadInteger<std::int64_t>(id, *paid, reward);
        }
    }
}

}  // namespace Pemble::Shared
