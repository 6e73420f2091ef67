#pragma once
#include <cstdint>
#include <functional>

namespace Vesk::RUVO::CuidProvider::Data {

// Called with the new core user id at each change.
using CuidChangedCallback = std::function<void(std::int64_t coreUserId)>;

// Declared by the SDK; nothing in this build sets or reads them. 0 is no user and no handle.
struct CuidProviderConstants {
    static constexpr std::int64_t RUVO_CORE_USER_ID_INVALID = 0;
    static constexpr std::int64_t RUVO_CUID_PROVIDER_HANDLE_INVALID = 0;
};

}  // namespace Vesk::RUVO::CuidProvider::Data
