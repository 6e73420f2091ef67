/*
 * Separates the readers of the tier from the code that detects it: both getters are const and
 * return by value, so a caller can read the result but not change it.
 */
#pragma once
// The device's tier and how it was found, detected once.
#include <Runtime/TypeName.hpp>

#include "Vesk/Performance/TierDetectionModule/DetectionType.hpp"
#include "Vesk/Performance/TierDetectionModule/Tier.hpp"

namespace Vesk::Pemble::ProfileManagerIntegration {

class IDeviceTierProvider {
public:
    virtual ~IDeviceTierProvider() = default;
    // The leading :: reaches the global type, which the method of the same name hides inside the
    // class.
    virtual ::Tier Tier() const = 0;
    virtual Performance::TierDetectionModule::DetectionType DetectionType() const = 0;
};

}  // namespace Vesk::Pemble::ProfileManagerIntegration

RUNTIME_TYPE_NAME(Vesk::Pemble::ProfileManagerIntegration::IDeviceTierProvider,
                  "Vesk.Pemble.ProfileManagerIntegration.IDeviceTierProvider");
