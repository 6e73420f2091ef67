#pragma once
// RuvoCrashReporterInitializer: the start-up step after the SDK's that hands the SDK's
// crash-reporter module to the crash reporter, which needs it for uploads. Each missing
// piece is reported through NotifyInitializationError with its own text, as is a failure
// to create the module.
#include <functional>
#include <memory>

#include <Runtime/TypeName.hpp>
#include <Vesk/Bootstrapping/StartupInitializer.hpp>
#include <Vesk/RUVOInitializer/Instantiation/RuvoInstantiator.hpp>

#include "Vesk/CrashAnalytics/ICrashDataSender.hpp"

namespace Vesk::CrashAnalytics {

class RuvoCrashReporterInitializer final : public Bootstrapping::StartupInitializer {
public:
    static constexpr const char* NoRuvoInitializerMessage =
        "Could not find RuvoInitializer, please make sure one has been added to the Bootstrapper";
    static constexpr const char* NoModuleMessage =
        "RuvoInitializer did not initialize the RUVO crash reporter module, unable to continue";
    static constexpr const char* NoCrashReporterInitializerMessage =
        "Could not find CrashReporterInitializer, please make sure one has been added to the Bootstrapper";
    static constexpr const char* NoCrashReporterMessage =
        "CrashReporterInitializer did not initialize the crash reporter module, unable to continue";

    // Turns the registry's module into what the upload calls; null when it cannot.
    using SenderAdapter = std::function<std::shared_ptr<ICrashDataSender>(const RUVOInitializer::ModulePtr& module)>;

    // adapter: null takes the adapter over the SDK's crash-reporter binding.
    explicit RuvoCrashReporterInitializer(SenderAdapter adapter = nullptr);

    Engine::Routine Init() override;
    // Takes the module back from the reporter, before the SDK disposes its modules.
    void Destroy() override;
    std::vector<Bootstrapping::InitializeAfterAttribute> InitializeAfter() const override;

    // The adapter over the SDK's crash-reporter binding; null until the binding is built in.
    static SenderAdapter DefaultSenderAdapter();

    // Registers "RuvoCrashReporterInitializer" in the start-up catalogue.
    static void RegisterStartupType();

private:
    SenderAdapter adapter_;
};

}  // namespace Vesk::CrashAnalytics

RUNTIME_TYPE_NAME(Vesk::CrashAnalytics::RuvoCrashReporterInitializer,
                  "Vesk.CrashAnalytics.RuvoCrashReporterInitializer");
