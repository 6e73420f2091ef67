/*
 * Names the integer codes of the library's tracking status and the callback that receives one.
 */
#pragma once
// The tracking-consent module's status and callback.
#include <cstdint>
#include <functional>

namespace Vesk::RUVO::AttConsent::Data {

// The fixed int32 base lets the binding cast any library value, so a switch also needs a default
// branch.
enum class AttConsentTrackingAuthorizationStatus : std::int32_t {
    RUVO_ATT_CONSENT_NOT_DETERMINED = 0,
    RUVO_ATT_CONSENT_RESTRICTED = 1,
    RUVO_ATT_CONSENT_DENIED = 2,
    RUVO_ATT_CONSENT_AUTHORIZED = 3,
};

using AttConsentTrackingAuthorizationCallback = std::function<void(AttConsentTrackingAuthorizationStatus status)>;

}  // namespace Vesk::RUVO::AttConsent::Data
