#pragma once
// One client module's name and version, as lifecycle tracking's app start takes them.
#include <cstddef>
#include <optional>
#include <string>

#include "ruvo_lifecycle_tracking.h"

namespace Vesk::RUVO::LifecycleTracking::Data {

static_assert(sizeof(Marshaling_C_API_AppClientModuleVersion) == 16);
static_assert(offsetof(Marshaling_C_API_AppClientModuleVersion, version) == 8);

struct AppClientModuleVersion {
    std::optional<std::string> Name;
    std::optional<std::string> Version;

    friend bool operator==(const AppClientModuleVersion&, const AppClientModuleVersion&) = default;
};

}  // namespace Vesk::RUVO::LifecycleTracking::Data
