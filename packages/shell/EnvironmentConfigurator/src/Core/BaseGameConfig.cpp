/*
 * Fills the shared members of an asset one after another, so a type error partway leaves the
 * members read before it already changed.
 */
#include "Vesk/EnvironmentConfigurator/Core/BaseGameConfig.hpp"

#include <nlohmann/json.hpp>

namespace Vesk::EnvironmentConfigurator::Core {

namespace {

template <typename T>
void ReadIfPresent(const nlohmann::json& fields, const char* key, T& value) {
    // A missing key gives end() and leaves value alone; a key present as null is still found, and
    // get_to throws for it.
    const auto found = fields.find(key);
    if (found != fields.end()) {
        found->get_to(value);
    }
}

}  // namespace

void BaseGameConfig::ReadJson(const nlohmann::json& fields) {
    ReadIfPresent(fields, "Environment", Environment);
    ReadIfPresent(fields, "AvailableAtRuntime", AvailableAtRuntime);
    ReadIfPresent(fields, "overriddenProperties", overriddenProperties);
    ReadIfPresent(fields, "propertiesExposedToBuildScripts", propertiesExposedToBuildScripts);
}

}  // namespace Vesk::EnvironmentConfigurator::Core
