#pragma once
// The SDK's run configuration asset: which modules to create and the values their
// constructors take. This build's registry makes mock modules and reads only the members
// below; the asset is still required at start-up, as the real SDK requires it.
//
//   { "type": "RuvoRunConfiguration", "serverUrl": "", "veskAppId": 0, "useLazyInitialization": false }
#include <cstdint>
#include <string>

#include <Runtime/TypeName.hpp>

#include "Vesk/EnvironmentConfigurator/Core/BaseGameConfig.hpp"

namespace Vesk::RUVOInitializer {

class RuvoRunConfiguration final : public EnvironmentConfigurator::Core::BaseGameConfig {
public:
    static constexpr const char* CatalogTypeName = "RuvoRunConfiguration";

    RuvoRunConfiguration() = default;

    const std::string& ServerUrl() const noexcept { return serverUrl; }
    std::int32_t VeskAppId() const noexcept { return veskAppId; }
    bool UseLazyInitialization() const noexcept { return useLazyInitialization; }

    void ReadJson(const nlohmann::json& fields) override;

    // Registers the asset under CatalogTypeName in the configuration catalog.
    static void RegisterConfigurationType();

    std::string serverUrl;
    std::int32_t veskAppId = 0;
    bool useLazyInitialization = false;
};

}  // namespace Vesk::RUVOInitializer

RUNTIME_TYPE_NAME(Vesk::RUVOInitializer::RuvoRunConfiguration, "Vesk.RUVOInitializer.RuvoRunConfiguration");
