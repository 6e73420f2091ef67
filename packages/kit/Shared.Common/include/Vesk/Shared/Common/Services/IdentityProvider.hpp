/*
 * An interface answers with an optional user id, and free helpers reduce that to a flag or a plain
 * number.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "Vesk/Shared/Common/AppContext/IGameService.hpp"

namespace Vesk::Shared::Common {

class IIdentityProvider : public IGameService {
public:
    virtual std::optional<std::int64_t> GetCoreUserId() const = 0;
};

inline bool HasCoreUserId(const IIdentityProvider& provider) { return provider.GetCoreUserId().has_value(); }
// The id, or 0 when there is none.
inline std::int64_t GetCoreUserIdOrDefault(const IIdentityProvider& provider) {
    // A real id of 0 looks the same as none here; HasCoreUserId tells them apart.
    return provider.GetCoreUserId().value_or(0);
}

}  // namespace Vesk::Shared::Common
