/*
 * Fixes the signatures through which identity results and events reach C++ code: enums and ids go
 * by value, records by const reference. Aliases of the same shape, such as the success and
 * session-expired callbacks, are one type, so the compiler does not catch a mix-up between them.
 */
#pragma once
// The managed callbacks of the identity module's subscriptions (and of the
// email-and-password module, which shares them).
#include <cstdint>
#include <functional>

#include "Vesk/RUVO/Identity/Data/IdentityEnums.hpp"

namespace Vesk::RUVO::Identity::Data {

// A declaration is enough for a reference parameter; code that reads the fields needs the full
// record.
struct IdentityAuthenticationMergeStatusData;
struct IdentityData;

using IdentitySuccessCallback = std::function<void()>;
using IdentityFailureCallback = std::function<void(IdentityResult error)>;
using IdentityMergeConflictCallback = std::function<void(std::int64_t sourceUserId, std::int64_t targetUserId)>;
using IdentityConnectionStateChangeCallback = std::function<void(IdentityConnectionState connectionState)>;
using IdentityUserLoggedOutCallback = std::function<void(std::int64_t userId)>;
using IdentityAuthenticationMergeStatusCallback =
    std::function<void(const IdentityAuthenticationMergeStatusData& mergeStatusData)>;
using IdentitySessionExpiredCallback = std::function<void()>;
using IdentityMigrationStatusCallback = std::function<void(IdentityMigrationStatus migrationStatus)>;
using IdentityDataSuccessCallback = std::function<void(const IdentityData& identiyData)>;

}  // namespace Vesk::RUVO::Identity::Data
