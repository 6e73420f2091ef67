#pragma once
// The tier-detection database asset, made by the editor's export tool: parallel tables of
// known device models and graphics processors with their tiers. The game only reads it.
#include <cstdint>
#include <string>
#include <vector>

#include <Runtime/TypeName.hpp>

#include "Vesk/Performance/TierDetectionModule/Tier.hpp"

namespace Vesk::Performance::TierDetectionModule {

class Base {
public:
    // For each known model k: the deterministic hash of its lower-cased model text.
    std::vector<std::int32_t> models;
    // The tier of model k.
    std::vector<Tier> tiers;
    // For model k: the index into gpuNames of its graphics processor.
    std::vector<std::int32_t> gpuModels;
    // For graphics processor g: its tier.
    std::vector<Tier> gpuTiers;
    // For graphics processor g: its unified, lower-case name.
    std::vector<std::string> gpuNames;
    // For graphics processor g: the number of devices with it (the weight among candidates).
    std::vector<std::int32_t> gpuDeviceCount;
    // Index f - 1: the tier of iPhone family f; None where the database has none.
    std::vector<Tier> iphoneTier;
    // The same for iPad families.
    std::vector<Tier> ipadTier;
    // When true, detection never uses the graphics processor alone.
    bool ignoreDetectionByGPU = false;

    // Allocates the model tables (size rows) and the family tables, filled with None.
    // Negative sizes throw ArgumentOutOfRangeException.
    void Create(std::int32_t size, std::int32_t iphoneFamilyCount, std::int32_t ipadFamilyCount);
    // Allocates the processor tables (gpuModelsCount rows).
    void CreateGpuNames(std::int32_t gpuModelsCount);
};

}  // namespace Vesk::Performance::TierDetectionModule

RUNTIME_TYPE_NAME(Vesk::Performance::TierDetectionModule::Base, "Vesk.Performance.TierDetectionModule.Base");
