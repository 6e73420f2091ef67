#pragma once
// The managed callbacks of the identity module's subscriptions.
#include <cstdint>
#include <functional>

#include "Vesk/RUVO/Identity/Data/IdentityEnums.hpp"

namespace Vesk::RUVO::Identity::Data {

using IdentitySuccessCallback = std::function<void()>;
using IdentityFailureCallback = std::function<void(IdentityResult error)>;
using IdentityConnectionStateChangeCallback = std::function<void(IdentityConnectionState connectionState)>;
using IdentityUserLoggedOutCallback = std::function<void(std::int64_t userId)>;

}  // namespace Vesk::RUVO::Identity::Data
