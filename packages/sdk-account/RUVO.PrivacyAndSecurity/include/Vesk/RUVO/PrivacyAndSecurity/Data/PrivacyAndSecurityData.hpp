/*
 * Names the numbers that the library uses for the marketing-email status and for failures, and the
 * function types that receive the results.
 */
#pragma once
// The privacy module's enumerations and callbacks.
#include <cstdint>
#include <functional>

namespace Vesk::RUVO::PrivacyAndSecurity::Data {

// The numbers are the library's own: GetMarketingEmailStatus casts the answer without a check, so
// a new entry must get the number that the library sends.
enum class MarketingEmailPermissionStatus : std::int32_t {
    GRANTED = 0,
    REVOKED = 1,
    OUTDATED = 2,
    NO_INFO = 3,
    EXPIRED = 4,
    PERMISSION_DISABLED = 5,
};

// Why a permission request or a consent fetch failed.
enum class PermissionRequestResult : std::int32_t {
    // Zero means success even though the type is the failure callback's argument; the number is
    // passed on as the library sent it.
    RUVO_FETCH_CONSENTS_SUCCESS = 0,
    RUVO_FETCH_CONSENTS_RESULT_USER_FORGOTTEN = 1,
    RUVO_FETCH_CONSENTS_RESULT_SESSION_EXPIRED = 2,
    RUVO_FETCH_CONSENTS_RESULT_CONNECTIVITY_ERROR = 3,
    RUVO_FETCH_CONSENTS_RESULT_INTERNAL_ERROR = 4,
    RUVO_FETCH_CONSENTS_RESULT_JSONRPC_GENERIC_ERROR = 5,
};

using PrivacyAndSecurityShowPermissionsCallback = std::function<void()>;
using PermissionRequestSuccessCallback = std::function<void()>;
using PermissionRequestFailureCallback = std::function<void(PermissionRequestResult error)>;

}  // namespace Vesk::RUVO::PrivacyAndSecurity::Data
