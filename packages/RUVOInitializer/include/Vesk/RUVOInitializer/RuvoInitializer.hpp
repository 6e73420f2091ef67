#pragma once
// The SDK's start-up step: reads the run configuration from the configuration provider,
// creates the module registry and makes its modules. Runs after the step that creates the
// configuration provider.
//
// Fails with "Could not find a valid instance of ConfigurationProvider" without a provider,
// "Could not find a valid RuvoRunConfiguration" without the asset, and "An exception
// occured while creating RUVO modules: <text>" when a module cannot be made.
#include <memory>

#include <Engine/Routine.hpp>
#include <Runtime/TypeName.hpp>

#include "Vesk/Bootstrapping/StartupInitializer.hpp"
#include "Vesk/RUVOInitializer/RUVO.hpp"

namespace Vesk::RUVOInitializer {

class RuvoInitializer final : public Bootstrapping::StartupInitializer {
public:
    static constexpr const char* NoProviderMessage = "Could not find a valid instance of ConfigurationProvider";
    static constexpr const char* NoConfigurationMessage = "Could not find a valid RuvoRunConfiguration";
    static constexpr const char* ModuleCreationMessage = "An exception occured while creating RUVO modules: ";
    static constexpr const char* DestroyedMessage = "RUVO Initializer destroyed";

    RuvoInitializer() = default;

    Engine::Routine Init() override;
    // Disposes the registry's modules and logs DestroyedMessage (always).
    void Destroy() override;

    // The registry Init created; null before. Destroy keeps it (its accessors answer null).
    const std::shared_ptr<::Vesk::RUVOInitializer::RUVO>& RUVO() const noexcept { return ruvo; }

    std::vector<Bootstrapping::InitializeAfterAttribute> InitializeAfter() const override;

private:
    std::shared_ptr<::Vesk::RUVOInitializer::RUVO> ruvo;
};

}  // namespace Vesk::RUVOInitializer

RUNTIME_TYPE_NAME(Vesk::RUVOInitializer::RuvoInitializer, "Vesk.RUVOInitializer.RuvoInitializer");
