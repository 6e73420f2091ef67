#pragma once
// The item types already granted, in grant order: {"seededCurrencies":[112001]}.
#include <vector>

#include <nlohmann/json.hpp>

#include "Pemble/Shared/Persistance/ISaveAble.hpp"
#include "Vesk/Constants/QuorrelItems.hpp"

namespace Vesk::Pemble::Shared {

struct SeedData : ::Pemble::Shared::ISaveData {
    std::vector<Constants::QuorrelItemType> seededCurrencies;
};

void to_json(nlohmann::ordered_json& json, const SeedData& data);
// An absent or null list reads as empty; every element must be a 32-bit integer.
void from_json(const nlohmann::json& json, SeedData& data);

}  // namespace Vesk::Pemble::Shared
