#pragma once
// The SDK's start-up step: reads the run configuration from the configuration provider,
// creates the module registry, runs its creation pass and then creates the persistent
// lifecycle object (also after a failed pass). Runs after the step that creates the
// configuration provider.
//
// A retry resumes the work that failed: the registry's remaining queue (the failed module
// first) and the lifecycle object when it is missing; a retry with no registry runs the
// whole step again. Success is reported only once the pass has created every queued module.
//
// Fails with "Could not find a valid instance of ConfigurationProvider" without a provider,
// "Could not find a valid RuvoRunConfiguration" without the asset, and "An exception
// occured while creating RUVO modules: <text>" when a module cannot be made.
#include <memory>

#include <Engine/Routine.hpp>
#include <Runtime/TypeName.hpp>

#include "Vesk/Bootstrapping/StartupInitializer.hpp"
#include "Vesk/RUVOInitializer/Lifecycle/RuvoLifecycle.hpp"
#include "Vesk/RUVOInitializer/RUVO.hpp"

namespace Vesk::RUVOInitializer {

class RuvoInitializer final : public Bootstrapping::StartupInitializer {
public:
    static constexpr const char* NoProviderMessage = "Could not find a valid instance of ConfigurationProvider";
    static constexpr const char* NoConfigurationMessage = "Could not find a valid RuvoRunConfiguration";
    static constexpr const char* ModuleCreationMessage = ::Vesk::RUVOInitializer::RUVO::ModuleCreationMessage;
    static constexpr const char* DestroyedMessage = "RUVO Initializer destroyed";

    RuvoInitializer() = default;

    Engine::Routine Init() override;
    Engine::Routine Retry() override;
    // Destroys the lifecycle object, disposes the registry's modules and logs
    // DestroyedMessage (always).
    void Destroy() override;

    // The registry Init created; null before. Destroy keeps it (its accessors answer null).
    const std::shared_ptr<::Vesk::RUVOInitializer::RUVO>& RUVO() const noexcept { return ruvo_; }

    const std::unique_ptr<RuvoLifecycleProvider>& LifecycleProvider() const noexcept { return lifecycleProvider_; }

    std::vector<Bootstrapping::InitializeAfterAttribute> InitializeAfter() const override;

private:
    // The creation pass over what is queued, then the lifecycle object when missing.
    Engine::Routine CreateModulesAndLifecycle();

    std::shared_ptr<::Vesk::RUVOInitializer::RUVO> ruvo_;
    std::unique_ptr<RuvoLifecycleProvider> lifecycleProvider_;
};

}  // namespace Vesk::RUVOInitializer

RUNTIME_TYPE_NAME(Vesk::RUVOInitializer::RuvoInitializer, "Vesk.RUVOInitializer.RuvoInitializer");
