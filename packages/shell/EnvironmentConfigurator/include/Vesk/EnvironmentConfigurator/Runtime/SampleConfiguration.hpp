#pragma once
// An example configuration asset with one text field; nothing reads it. Registered in
// the configuration catalog as "SampleConfiguration".
#include <Runtime/TypeName.hpp>

#include <string>

#include "Vesk/EnvironmentConfigurator/Core/BaseGameConfig.hpp"

namespace Vesk::EnvironmentConfigurator::Runtime {

class SampleConfiguration final : public Core::BaseGameConfig {
public:
    std::string aConfigurationItem;

    void ReadJson(const nlohmann::json& fields) override;

    static void RegisterConfigurationType();
};

}  // namespace Vesk::EnvironmentConfigurator::Runtime

RUNTIME_TYPE_NAME(Vesk::EnvironmentConfigurator::Runtime::SampleConfiguration,
                  "Vesk.EnvironmentConfigurator.Runtime.SampleConfiguration");
