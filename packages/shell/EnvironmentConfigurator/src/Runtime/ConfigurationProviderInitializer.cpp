#include "Vesk/EnvironmentConfigurator/Runtime/ConfigurationProviderInitializer.hpp"

#include <Engine/GameObject.hpp>
#include <Engine/Templates.hpp>

#include <utility>

#include <nlohmann/json.hpp>

#include "Vesk/Bootstrapping/StartupInitializerCatalog.hpp"

namespace Vesk::EnvironmentConfigurator::Runtime {

ConfigurationProviderInitializer::ConfigurationProviderInitializer(std::optional<std::string> configurationProviderPrefab)
    : configurationProviderPrefab_(std::move(configurationProviderPrefab)) {}

Engine::Routine ConfigurationProviderInitializer::Init() {
    // A name no template answers to is as missing as no name at all.
    if (!configurationProviderPrefab_ || !Engine::Templates::Contains(*configurationProviderPrefab_)) {
        NotifyInitializationError("ConfigurationProvider Prefab reference is missing");
        co_return;
    }
    Engine::GameObject& instance = Engine::Instantiate(*configurationProviderPrefab_);
    // A provider registers itself when it is created; a duplicate removes its own object,
    // which is no failure since a provider is then already registered.
    if (instance.IsAlive()) {
        ConfigurationProvider* const provider = instance.GetComponent<ConfigurationProvider>();
        if (provider == nullptr) {
            // Waiting for a provider that will never exist would stall the start-up.
            Engine::Destroy(&instance);
            NotifyInitializationError("ConfigurationProvider Prefab has no ConfigurationProvider component");
            co_return;
        }
        configurationProvider_ = Engine::Ref<ConfigurationProvider>(provider);
    }
    while (!ConfigurationProvider::IsInitialized()) {
        co_yield nullptr;
    }
}

void ConfigurationProviderInitializer::Destroy() {
    if (ConfigurationProvider* const provider = configurationProvider_.Get()) {
        Engine::Destroy(&provider->gameObject());
    }
    configurationProvider_.Reset();
}

void ConfigurationProviderInitializer::RegisterStartupType() {
    Bootstrapping::StartupInitializerCatalog::Register(
        "ConfigurationProviderInitializer",
        [](const nlohmann::json& fields) -> std::shared_ptr<Bootstrapping::StartupInitializer> {
            std::optional<std::string> prefab;
            const auto found = fields.find("configurationProviderPrefab");
            if (found != fields.end() && !found->is_null()) {
                prefab = found->get<std::string>();
            }
            return std::make_shared<ConfigurationProviderInitializer>(std::move(prefab));
        });
}

}  // namespace Vesk::EnvironmentConfigurator::Runtime
