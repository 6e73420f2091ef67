#pragma once
// One client module's name and version, as lifecycle tracking's app start takes them.
#include <optional>
#include <string>

namespace Vesk::RUVO::LifecycleTracking::Data {

struct AppClientModuleVersion {
    std::optional<std::string> Name;
    std::optional<std::string> Version;

    friend bool operator==(const AppClientModuleVersion&, const AppClientModuleVersion&) = default;
};

}  // namespace Vesk::RUVO::LifecycleTracking::Data
