#pragma once
// The progression's save record: {"currentLevel":0,"lastPlayedLevelId":-1}.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "Pemble/Shared/Persistance/ISaveAble.hpp"

namespace Pemble::Tiles {

struct LevelProgressionData : Pemble::Shared::ISaveData {
    std::int32_t currentLevel = 0;
    std::int32_t lastPlayedLevelId = -1;
};

void to_json(nlohmann::ordered_json& json, const LevelProgressionData& data);
// Both members must be integers in the 32-bit range; a missing one keeps its default.
void from_json(const nlohmann::json& json, LevelProgressionData& data);

}  // namespace Pemble::Tiles
