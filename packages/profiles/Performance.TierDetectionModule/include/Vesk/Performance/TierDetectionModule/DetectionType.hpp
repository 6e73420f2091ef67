/*
 * Gives six ways of settling a tier a fixed number and a text name. The detector stores one of
 * them beside the tier it returns, and the name table at the end pairs the same six values with
 * their texts, so a new member belongs in both lists.
 */
#pragma once
// How a device's tier was found. The names are sent in tracking events as they are.
#include <cstdint>

#include <Runtime/EnumTraits.hpp>

namespace Vesk::Performance::TierDetectionModule {

enum class DetectionType : std::int32_t {
    // Also the default in DetectedTier, so a result nobody filled in reads as not detected.
    CanNotDetect = 0,
    DetectedByModel = 1,
    DetectedByModelAndGpu = 2,
    DetectedByGpu = 3,
    ProblemWithDatabase = 4,
    DetectedByInference = 5,
};

}  // namespace Vesk::Performance::TierDetectionModule

RUNTIME_ENUM_NAMES(Vesk::Performance::TierDetectionModule::DetectionType,
                   {Vesk::Performance::TierDetectionModule::DetectionType::CanNotDetect, "CanNotDetect"},
                   {Vesk::Performance::TierDetectionModule::DetectionType::DetectedByModel, "DetectedByModel"},
                   {Vesk::Performance::TierDetectionModule::DetectionType::DetectedByModelAndGpu,
                    "DetectedByModelAndGpu"},
                   {Vesk::Performance::TierDetectionModule::DetectionType::DetectedByGpu, "DetectedByGpu"},
                   {Vesk::Performance::TierDetectionModule::DetectionType::ProblemWithDatabase, "ProblemWithDatabase"},
                   {Vesk::Performance::TierDetectionModule::DetectionType::DetectedByInference, "DetectedByInference"});
