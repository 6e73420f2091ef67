#pragma once
// ConfigurationProvider: the component that holds the configuration assets of the
// running build and hands each out by its concrete type.
//
//   // Scene set-up: a template whose root holds the provider with its assets.
//   ConfigurationProvider::RegisterTemplate("ConfigurationProvider",
//       ConfigurationCatalog::LoadFile(assets / "config/environment.json"));
//   // ConfigurationProviderInitializer("ConfigurationProvider") instantiates it at start-up.
//
//   auto sdk = ConfigurationProvider::Instance()->GetConfiguration<RuvoRunConfiguration>();
//   if (!sdk) { /* absent: the caller reports it in its own words */ }
//
// The first provider created becomes Instance, survives scene loads and builds its
// lookup at once (IsInitialized); a later one destroys its own object. Destroying the
// registered provider clears Instance and IsInitialized.
#include <Engine/Behaviour.hpp>
#include <Engine/Ref.hpp>
#include <Runtime/TypeName.hpp>

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "Vesk/EnvironmentConfigurator/Core/BaseGameConfig.hpp"

namespace Vesk::EnvironmentConfigurator::Runtime {

class ConfigurationProvider final : public Engine::Behaviour {
public:
    using ConfigList = std::vector<std::shared_ptr<Core::BaseGameConfig>>;

    explicit ConfigurationProvider(ConfigList configs = {});

    // The registered provider, or nullptr.
    static ConfigurationProvider* Instance() noexcept { return instance_.Get(); }
    // True once a provider has built its lookup; false again when it is destroyed.
    static bool IsInitialized() noexcept { return isInitialized_; }

    // The asset whose concrete type is exactly T, or nullptr (a base class never matches).
    template <typename T>
    std::shared_ptr<T> GetConfiguration() const;

    const ConfigList& configs() const noexcept { return configs_; }

    void Awake() override;
    void OnDestroy() override;

    // Registers an object template whose root holds a provider with these assets.
    static void RegisterTemplate(const std::string& templateName, ConfigList configs);

    // Clears Instance and IsInitialized.
    static void ResetForTests() noexcept;

private:
    void BuildLookup();

    static inline Engine::Ref<ConfigurationProvider> instance_;
    static inline bool isInitialized_ = false;

    ConfigList configs_;
    std::unordered_map<std::type_index, std::shared_ptr<Core::BaseGameConfig>> configsLookup_;
};

template <typename T>
std::shared_ptr<T> ConfigurationProvider::GetConfiguration() const {
    const auto found = configsLookup_.find(std::type_index(typeid(T)));
    if (found == configsLookup_.end()) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<T>(found->second);
}

}  // namespace Vesk::EnvironmentConfigurator::Runtime

RUNTIME_TYPE_NAME(Vesk::EnvironmentConfigurator::Runtime::ConfigurationProvider,
                  "Vesk.EnvironmentConfigurator.Runtime.ConfigurationProvider");
