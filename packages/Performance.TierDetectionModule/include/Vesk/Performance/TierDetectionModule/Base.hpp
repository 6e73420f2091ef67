#pragma once
// The tier-detection database asset: parallel tables of known device models and graphics
// processors with their tiers. The detector that reads it is not part of this build; the
// asset is carried so the application root can bind it.
#include <cstdint>
#include <string>
#include <vector>

#include <Runtime/TypeName.hpp>

#include "Vesk/Performance/TierDetectionModule/Tier.hpp"

namespace Vesk::Performance::TierDetectionModule {

class Base {
public:
    std::vector<std::int32_t> models;
    std::vector<Tier> tiers;
    std::vector<std::int32_t> gpuModels;
    std::vector<Tier> gpuTiers;
    std::vector<std::string> gpuNames;
    std::vector<std::int32_t> gpuDeviceCount;
    std::vector<Tier> iphoneTier;
    std::vector<Tier> ipadTier;
    bool ignoreDetectionByGPU = false;
};

}  // namespace Vesk::Performance::TierDetectionModule

RUNTIME_TYPE_NAME(Vesk::Performance::TierDetectionModule::Base, "Vesk.Performance.TierDetectionModule.Base");
