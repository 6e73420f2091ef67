#pragma once
// The state of the identity connection, as the native library reports it.
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/RUVO/Identity/Data/IdentityEnums.hpp"

namespace Vesk::RUVO::Identity::Data {

struct IdentityConnectionData {
    std::int64_t CoreUserId = 0;
    IdentityAuthenticationMethod AuthenticationMethod{};
    IdentityConnectionState ConnectionState{};
    // Result of the last connection attempt.
    IdentityResult ConnectionResultCode{};
    std::int32_t SignInSource = 0;
    std::int32_t SignInClient = 0;
    // A secret of the session: never write it to a log.
    std::optional<std::string> SessionKey;

    friend bool operator==(const IdentityConnectionData&, const IdentityConnectionData&) = default;
};

}  // namespace Vesk::RUVO::Identity::Data
