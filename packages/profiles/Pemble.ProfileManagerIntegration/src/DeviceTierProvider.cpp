#include "Vesk/Pemble/ProfileManagerIntegration/DeviceTierProvider.hpp"

#include <exception>

#include <Engine/Debug.hpp>
#include <Vesk/Performance/TierDetectionModule/PerformanceTierDetector.hpp>

namespace Vesk::Pemble::ProfileManagerIntegration {

using Performance::TierDetectionModule::DetectedTier;
using Performance::TierDetectionModule::PerformanceTierDetector;

DeviceTierProvider::DeviceTierProvider(std::shared_ptr<const Performance::TierDetectionModule::Base> devicesDatabase) {
    // A broken database (tables of different lengths, an index past a table) must not stop
    // the game from starting; it runs with the profiles that need no tier.
    try {
        const DetectedTier detected = PerformanceTierDetector(std::move(devicesDatabase)).DetectTier();
        tier_ = detected.tier;
        detectionType_ = detected.detectionType;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("Device tier detection failed; the tier stays undetected: ") +
                                  error.what());
    }
}

}  // namespace Vesk::Pemble::ProfileManagerIntegration
