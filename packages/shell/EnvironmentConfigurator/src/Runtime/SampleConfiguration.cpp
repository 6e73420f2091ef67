/*
 * Adds one text field to what the base class reads, and ties the class to its catalog name.
 */
#include "Vesk/EnvironmentConfigurator/Runtime/SampleConfiguration.hpp"

#include <nlohmann/json.hpp>

#include "Vesk/EnvironmentConfigurator/Core/ConfigurationCatalog.hpp"

namespace Vesk::EnvironmentConfigurator::Runtime {

void SampleConfiguration::ReadJson(const nlohmann::json& fields) {
    // The override replaces the base version, so without this call Environment and the other
    // shared members would keep their defaults.
    BaseGameConfig::ReadJson(fields);
    const auto found = fields.find("aConfigurationItem");
    if (found != fields.end()) {
        found->get_to(aConfigurationItem);
    }
}

// Calling this again merely replaces the factory with an equal one.
void SampleConfiguration::RegisterConfigurationType() {
    Core::ConfigurationCatalog::Register<SampleConfiguration>("SampleConfiguration");
}

}  // namespace Vesk::EnvironmentConfigurator::Runtime
