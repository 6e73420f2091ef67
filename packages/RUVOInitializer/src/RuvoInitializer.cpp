/*
 * Start-up step that turns the run configuration into a filled module registry. Init checks the
 * provider, then the asset, and reports the first one missing without creating a registry.
 * InitializeAfter declares the dependency that lets Init expect a provider.
 */
#include "Vesk/RUVOInitializer/RuvoInitializer.hpp"

#include <exception>
#include <typeindex>

#include <Engine/Debug.hpp>

#include "Vesk/EnvironmentConfigurator/Runtime/ConfigurationProvider.hpp"
#include "Vesk/EnvironmentConfigurator/Runtime/ConfigurationProviderInitializer.hpp"

namespace Vesk::RUVOInitializer {

using EnvironmentConfigurator::Runtime::ConfigurationProvider;

Engine::Routine RuvoInitializer::Init() {
    const ConfigurationProvider* const provider = ConfigurationProvider::Instance();
    if (provider == nullptr) {
        NotifyInitializationError(NoProviderMessage);
        co_return;
    }
    const std::shared_ptr<RuvoRunConfiguration> configuration = provider->GetConfiguration<RuvoRunConfiguration>();
    if (!configuration) {
        NotifyInitializationError(NoConfigurationMessage);
        co_return;
    }
    // Stored before the modules are made, so after a failure part-way the ones already made stay
    // reachable and Destroy can still release them.
    ruvo = std::make_shared<::Vesk::RUVOInitializer::RUVO>(configuration);
    try {
        ruvo->InstantiateModules();
    } catch (const std::exception& error) {
        NotifyInitializationError(std::string(ModuleCreationMessage) + error.what());
    }
    co_yield nullptr;
}

void RuvoInitializer::Destroy() {
    // Null when Init stopped early or never ran.
    if (ruvo) {
        ruvo->Destroy();
    }
    Engine::Debug::Log(DestroyedMessage);
}

std::vector<Bootstrapping::InitializeAfterAttribute> RuvoInitializer::InitializeAfter() const {
    return {Bootstrapping::InitializeAfterAttribute{
        std::type_index(typeid(EnvironmentConfigurator::Runtime::ConfigurationProviderInitializer))}};
}

}  // namespace Vesk::RUVOInitializer
