#pragma once
// ConfigurationProviderInitializer: the first start-up step. It instantiates the
// template that holds the ConfigurationProvider, so every later step can read its
// configuration from ConfigurationProvider::Instance().
//
// Fails with "ConfigurationProvider Prefab reference is missing" when no template is
// named or the named one is not registered, and with "ConfigurationProvider Prefab has
// no ConfigurationProvider component" when the template's root holds no provider.
// In a start-up list file: { "type": "ConfigurationProviderInitializer",
// "configurationProviderPrefab": "<template name>" }.
#include <Engine/Ref.hpp>
#include <Engine/Routine.hpp>
#include <Runtime/TypeName.hpp>

#include <optional>
#include <string>

#include "Vesk/Bootstrapping/StartupInitializer.hpp"
#include "Vesk/EnvironmentConfigurator/Runtime/ConfigurationProvider.hpp"

namespace Vesk::EnvironmentConfigurator::Runtime {

class ConfigurationProviderInitializer final : public Bootstrapping::StartupInitializer {
public:
    explicit ConfigurationProviderInitializer(std::optional<std::string> configurationProviderPrefab = std::nullopt);

    Engine::Routine Init() override;
    void Destroy() override;

    const std::optional<std::string>& configurationProviderPrefab() const noexcept { return configurationProviderPrefab_; }
    // The provider this step created, or nullptr.
    ConfigurationProvider* configurationProvider() const noexcept { return configurationProvider_.Get(); }

    // Registers the step under "ConfigurationProviderInitializer" in the start-up catalog.
    static void RegisterStartupType();

private:
    std::optional<std::string> configurationProviderPrefab_;
    Engine::Ref<ConfigurationProvider> configurationProvider_;
};

}  // namespace Vesk::EnvironmentConfigurator::Runtime

RUNTIME_TYPE_NAME(Vesk::EnvironmentConfigurator::Runtime::ConfigurationProviderInitializer,
                  "Vesk.EnvironmentConfigurator.Runtime.ConfigurationProviderInitializer");
