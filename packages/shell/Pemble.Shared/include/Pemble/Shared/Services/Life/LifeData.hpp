#pragma once
// The lives save record: {"LifeAmount":4,"NextLifeRegen":"2026-12-27T12:01:00.0000000Z"}.
// NextLifeRegen matters only while LifeAmount is below the maximum.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "Pemble/Shared/Persistance/ISaveAble.hpp"
#include "Runtime/DateTime.hpp"

namespace Pemble::Shared {

struct LifeData : ISaveData {
    LifeData() = default;
    LifeData(const std::int32_t lifeAmount, const Runtime::DateTime nextLifeRegen)
        : LifeAmount(lifeAmount), NextLifeRegen(nextLifeRegen) {}

    static LifeData Copy(const LifeData& data) { return LifeData(data.LifeAmount, data.NextLifeRegen); }

    std::int32_t LifeAmount = 0;
    Runtime::DateTime NextLifeRegen;
};

// The date-time in the round-trip form; a UTC value carries the "Z".
void to_json(nlohmann::ordered_json& json, const LifeData& data);
// Both members are required; the count is read as any 32-bit integer (the storage clamps
// it), the date-time must parse.
void from_json(const nlohmann::json& json, LifeData& data);

}  // namespace Pemble::Shared
