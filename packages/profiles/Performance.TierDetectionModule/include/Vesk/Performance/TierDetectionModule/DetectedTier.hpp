#pragma once
// A detected tier and how it was found.
#include "Vesk/Performance/TierDetectionModule/DetectionType.hpp"
#include "Vesk/Performance/TierDetectionModule/Tier.hpp"

namespace Vesk::Performance::TierDetectionModule {

struct DetectedTier {
    Tier tier = Tier::None;
    DetectionType detectionType = DetectionType::CanNotDetect;

    bool operator==(const DetectedTier&) const = default;
};

}  // namespace Vesk::Performance::TierDetectionModule
