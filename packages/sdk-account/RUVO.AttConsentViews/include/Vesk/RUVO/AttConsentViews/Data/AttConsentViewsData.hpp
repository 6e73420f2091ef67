#pragma once
// The tracking-consent views' callback; the status is the consent module's.
#include <cstdint>
#include <functional>

#include "Vesk/RUVO/AttConsent/Data/AttConsentData.hpp"

namespace Vesk::RUVO::AttConsentViews::Data {

using AttConsentTrackingAuthorizationStatus = ::Vesk::RUVO::AttConsent::Data::AttConsentTrackingAuthorizationStatus;
using AttConsentViewsTriggerFlowCallback = std::function<void(AttConsentTrackingAuthorizationStatus status)>;

}  // namespace Vesk::RUVO::AttConsentViews::Data
