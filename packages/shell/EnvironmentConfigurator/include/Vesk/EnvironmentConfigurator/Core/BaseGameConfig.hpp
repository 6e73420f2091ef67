#pragma once
// BaseGameConfig: the base of every configuration asset (configuration that differs
// between environments). The provider hands assets out by concrete type and reads
// none of these fields; they serve the tooling that prepares a build's assets.
//
// A subclass adds its fields and reads them from JSON:
//
//   class SdkConfiguration final : public BaseGameConfig {
//   public:
//       std::string endpoint;
//       void ReadJson(const nlohmann::json& fields) override {
//           BaseGameConfig::ReadJson(fields);
//           endpoint = fields.value("endpoint", endpoint);
//       }
//   };
#include <Runtime/TypeName.hpp>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Vesk::EnvironmentConfigurator::Core {

class BaseGameConfig {
public:
    virtual ~BaseGameConfig() = default;

    // Name of the environment the asset belongs to.
    std::string Environment;
    // The asset this one was derived from (set in code; not read from JSON).
    std::shared_ptr<const BaseGameConfig> ReferenceConfig;
    // Editor choice: offered at run time through the provider.
    bool AvailableAtRuntime = false;
    // Names of the properties this asset overrides relative to ReferenceConfig.
    std::vector<std::string> overriddenProperties;
    // Names of the properties build scripts may read.
    std::vector<std::string> propertiesExposedToBuildScripts;

    // Reads the fields present in a JSON object; absent members keep their values. A
    // member of the wrong kind throws the JSON library's type error.
    virtual void ReadJson(const nlohmann::json& fields);

protected:
    BaseGameConfig() = default;
    BaseGameConfig(const BaseGameConfig&) = default;
    BaseGameConfig& operator=(const BaseGameConfig&) = default;
};

}  // namespace Vesk::EnvironmentConfigurator::Core

RUNTIME_TYPE_NAME(Vesk::EnvironmentConfigurator::Core::BaseGameConfig,
                  "Vesk.EnvironmentConfigurator.Core.BaseGameConfig");
