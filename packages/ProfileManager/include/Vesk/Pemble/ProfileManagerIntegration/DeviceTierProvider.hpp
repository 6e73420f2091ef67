#pragma once
// Detects the device tier once, when made, from the devices database. The detector is not
// part of this build: every device reads as tier None, not detected, and the application
// runs with the default quality.
#include <memory>

#include <Runtime/TypeName.hpp>

#include "Vesk/Pemble/ProfileManagerIntegration/IDeviceTierProvider.hpp"
#include "Vesk/Performance/TierDetectionModule/Base.hpp"

namespace Di {
class Container;
}

namespace Vesk::Pemble::ProfileManagerIntegration {

class DeviceTierProvider final : public IDeviceTierProvider {
public:
    explicit DeviceTierProvider(std::shared_ptr<const Performance::TierDetectionModule::Base> devicesDatabase);

    ::Tier Tier() const override { return tier; }
    Performance::TierDetectionModule::DetectionType DetectionType() const override { return detectionType; }

private:
    ::Tier tier = ::Tier::None;
    Performance::TierDetectionModule::DetectionType detectionType =
        Performance::TierDetectionModule::DetectionType::CanNotDetect;
};

}  // namespace Vesk::Pemble::ProfileManagerIntegration

RUNTIME_TYPE_NAME(Vesk::Pemble::ProfileManagerIntegration::DeviceTierProvider,
                  "Vesk.Pemble.ProfileManagerIntegration.DeviceTierProvider");
