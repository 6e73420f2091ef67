/*
 * Fills the run configuration from JSON and registers its type with the catalog.
 */
#include "Vesk/RUVOInitializer/Configs/RuvoRunConfiguration.hpp"

#include <nlohmann/json.hpp>

#include "Vesk/EnvironmentConfigurator/Core/ConfigFields.hpp"
#include "Vesk/EnvironmentConfigurator/Core/ConfigurationCatalog.hpp"

namespace Vesk::RUVOInitializer {

void RuvoRunConfiguration::ReadJson(const nlohmann::json& fields) {
    BaseGameConfig::ReadJson(fields);
    // The current value serves as the fallback, so an absent key changes nothing. A key present
    // with the wrong type, even null, makes value() throw.
    serverUrl = fields.value("serverUrl", serverUrl);
    veskAppId = EnvironmentConfigurator::Core::NumberField(fields, "veskAppId", veskAppId);
    useLazyInitialization = fields.value("useLazyInitialization", useLazyInitialization);
}

void RuvoRunConfiguration::RegisterConfigurationType() {
    EnvironmentConfigurator::Core::ConfigurationCatalog::Register<RuvoRunConfiguration>(CatalogTypeName);
}

}  // namespace Vesk::RUVOInitializer
