#include "Vesk/EnvironmentConfigurator/Runtime/ConfigurationProvider.hpp"

#include <Engine/Debug.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Templates.hpp>

#include <unordered_map>
#include <utility>

#include <fmt/format.h>

namespace Vesk::EnvironmentConfigurator::Runtime {

ConfigurationProvider::ConfigurationProvider(ConfigList configs) : configs_(std::move(configs)) {}

void ConfigurationProvider::Awake() {
    if (instance_ && instance_.Get() != this) {
        Engine::Destroy(&gameObject());
        return;
    }
    instance_ = Engine::Ref<ConfigurationProvider>(this);
    Engine::DontDestroyOnLoad(&gameObject());
    // The registered provider always answers from its own assets, even when it replaces
    // one whose tear-down has not run yet.
    BuildLookup();
    isInitialized_ = true;
}

void ConfigurationProvider::BuildLookup() {
    configsLookup_.clear();
    std::unordered_map<std::type_index, std::size_t> firstIndex;
    for (std::size_t index = 0; index < configs_.size(); ++index) {
        const std::shared_ptr<Core::BaseGameConfig>& config = configs_[index];
        if (!config) {
            continue;
        }
        const std::type_index type(typeid(*config));
        const auto [entry, added] = firstIndex.emplace(type, index);
        if (!added) {
            // One asset per class: lookups by type could not tell the two apart.
            Engine::Debug::LogError(fmt::format("ConfigurationProvider: configurations {} and {} are of the same "
                                                "class; GetConfiguration returns the first",
                                                entry->second, index),
                                    this);
            continue;
        }
        configsLookup_.emplace(type, config);
    }
}

void ConfigurationProvider::OnDestroy() {
    // The handle already reads absent here; compare the object it named.
    if (instance_.Unchecked() != this) {
        return;
    }
    isInitialized_ = false;
    instance_.Reset();
}

void ConfigurationProvider::RegisterTemplate(const std::string& templateName, ConfigList configs) {
    Engine::Templates::Register(templateName, [configs = std::move(configs)](Engine::GameObject& root) {
        root.AddComponent<ConfigurationProvider>(configs);
    });
}

void ConfigurationProvider::ResetForTests() noexcept {
    instance_.Reset();
    isInitialized_ = false;
}

}  // namespace Vesk::EnvironmentConfigurator::Runtime
