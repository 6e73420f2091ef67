#pragma once
// Detects the device tier once, when made, from the devices database, and keeps it.
// Detection never stops start-up: a failure gives the undetected tier (None,
// CanNotDetect) with a warning.
#include <memory>

#include <Runtime/TypeName.hpp>

#include "Vesk/Pemble/ProfileManagerIntegration/IDeviceTierProvider.hpp"
#include "Vesk/Performance/TierDetectionModule/Base.hpp"

namespace Vesk::Pemble::ProfileManagerIntegration {

class DeviceTierProvider final : public IDeviceTierProvider {
public:
    explicit DeviceTierProvider(std::shared_ptr<const Performance::TierDetectionModule::Base> devicesDatabase);

    ::Tier Tier() const override { return tier_; }
    Performance::TierDetectionModule::DetectionType DetectionType() const override { return detectionType_; }

private:
    ::Tier tier_ = ::Tier::None;
    Performance::TierDetectionModule::DetectionType detectionType_ =
        Performance::TierDetectionModule::DetectionType::CanNotDetect;
};

}  // namespace Vesk::Pemble::ProfileManagerIntegration

RUNTIME_TYPE_NAME(Vesk::Pemble::ProfileManagerIntegration::DeviceTierProvider,
                  "Vesk.Pemble.ProfileManagerIntegration.DeviceTierProvider");
