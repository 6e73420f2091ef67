/*
 * Brings RUVO up as a routine: Init fetches the run configuration, builds the RUVO object from it,
 * then yields to CreateModulesAndLifecycle, which instantiates the modules and makes sure a
 * lifecycle object exists. Retry picks up from whatever stage is still usable. The failures
 * detected here go to NotifyInitializationError.
 */
#include "Vesk/RUVOInitializer/RuvoInitializer.hpp"

#include <exception>
#include <typeindex>

#include <Engine/Application.hpp>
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
    // Reached only when both checks passed; an early co_return leaves ruvo_ untouched, so if it
    // was still null a later Retry runs Init again.
    ruvo_ = std::make_shared<::Vesk::RUVOInitializer::RUVO>(configuration);
    co_yield CreateModulesAndLifecycle();
}

Engine::Routine RuvoInitializer::CreateModulesAndLifecycle() {
    co_yield ruvo_->InstantiateModules([this](const std::string& error) { NotifyInitializationError(error); });
    // Retry can come through here a second time; the provider already made is kept.
    if (!lifecycleProvider_) {
        lifecycleProvider_ = std::make_unique<RuvoLifecycleProvider>(Engine::Application::version(), ruvo_);
    }
    if (!lifecycleProvider_->HasLifecycleObject()) {
        // The forwarder reads accessors that may create a missing module; a failure there
        // is the step's failure, not an exception the runner waits on.
        try {
            lifecycleProvider_->CreateDefaultLifecycleHandler();
        } catch (const std::exception& error) {
            NotifyInitializationError(std::string("RUVO lifecycle could not be created: ") + error.what());
        }
    }
    co_yield nullptr;
}

Engine::Routine RuvoInitializer::Retry() {
    co_yield nullptr;
    // Both are dropped together, because the provider was built on the old ruvo_ and would
    // otherwise outlive it into the new Init.
    if (!ruvo_ || ruvo_->IsDestroyed()) {
        ruvo_.reset();
        lifecycleProvider_.reset();
        co_yield Init();
        co_return;
    }
    co_yield CreateModulesAndLifecycle();
}

// The lifecycle handler goes before the RUVO it was built on. Neither pointer is reset, which is
// why Retry tests IsDestroyed().
void RuvoInitializer::Destroy() {
    if (lifecycleProvider_) {
        lifecycleProvider_->DestroyDefaultLifecycleHandler();
    }
    if (ruvo_) {
        ruvo_->Destroy();
    }
    Engine::Debug::Log(DestroyedMessage);
}

// Init reads ConfigurationProvider::Instance(), hence the dependency.
std::vector<Bootstrapping::InitializeAfterAttribute> RuvoInitializer::InitializeAfter() const {
    return {Bootstrapping::InitializeAfterAttribute{
        std::type_index(typeid(EnvironmentConfigurator::Runtime::ConfigurationProviderInitializer))}};
}

}  // namespace Vesk::RUVOInitializer
