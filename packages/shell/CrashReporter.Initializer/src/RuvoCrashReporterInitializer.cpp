/*
 * Fetches the SDK's crash-reporter module, wraps it through the adapter and gives the result to
 * the reporter that CrashReporterInitializer built. Both other steps are found through the running
 * Bootstrapper, so they have to be registered there and have finished their own Init. Destroy
 * takes the sender away again by the same route.
 */
#include "Vesk/CrashAnalytics/Initializer/RuvoCrashReporterInitializer.hpp"

#include <Vesk/Bootstrapping/Bootstrapper.hpp>
#include <Vesk/Bootstrapping/StartupInitializerCatalog.hpp>
#include <Vesk/RUVOInitializer/RuvoInitializer.hpp>

#include "Vesk/CrashAnalytics/Initializer/CrashReporterInitializer.hpp"

namespace Vesk::CrashAnalytics {

using Bootstrapping::Bootstrapper;

// The adapter is settled once here; passing one replaces the SDK binding entirely.
RuvoCrashReporterInitializer::RuvoCrashReporterInitializer(SenderAdapter adapter)
    : adapter_(adapter != nullptr ? std::move(adapter) : DefaultSenderAdapter()) {}

Engine::Routine RuvoCrashReporterInitializer::Init() {
    Bootstrapper* const runner = Bootstrapper::Instance();
    const auto ruvoStep = runner != nullptr ? runner->GetInitializer<RUVOInitializer::RuvoInitializer>() : nullptr;
    if (ruvoStep == nullptr || ruvoStep->RUVO() == nullptr) {
        NotifyInitializationError(NoRuvoInitializerMessage);
        co_return;
    }
    std::shared_ptr<ICrashDataSender> sender;
    try {
        const RUVOInitializer::ModulePtr module = ruvoStep->RUVO()->CrashReporter();
        // A null module, a null adapter and an adapter that returns null all end as a null sender,
        // reported below with NoModuleMessage.
        sender = module != nullptr && adapter_ != nullptr ? adapter_(module) : nullptr;
    } catch (const std::exception& error) {
        // The module is created on this first read when it was registered lazily.
        NotifyInitializationError(error.what());
        co_return;
    }
    if (sender == nullptr) {
        NotifyInitializationError(NoModuleMessage);
        co_return;
    }
    // The runner needs no second check: without it ruvoStep would have been null and Init would
    // have ended above.
    const auto crashStep = runner->GetInitializer<CrashReporterInitializer>();
    if (crashStep == nullptr) {
        NotifyInitializationError(NoCrashReporterInitializerMessage);
        co_return;
    }
    const std::shared_ptr<CrashReporter> reporter = crashStep->CrashReporter();
    if (reporter == nullptr) {
        NotifyInitializationError(NoCrashReporterMessage);
        co_return;
    }
    reporter->SetRuvoCrashReporter(std::move(sender));
    co_yield Engine::Yield::NextFrame;
}

// Missing pieces are passed over quietly, since at shutdown the runner or the crash step may be
// gone, or its reporter already dropped by ClearState.
void RuvoCrashReporterInitializer::Destroy() {
    Bootstrapper* const runner = Bootstrapper::Instance();
    const auto crashStep = runner != nullptr ? runner->GetInitializer<CrashReporterInitializer>() : nullptr;
    if (crashStep != nullptr) {
        if (const std::shared_ptr<CrashReporter> reporter = crashStep->CrashReporter()) {
            reporter->SetRuvoCrashReporter(nullptr);
        }
    }
}

std::vector<Bootstrapping::InitializeAfterAttribute> RuvoCrashReporterInitializer::InitializeAfter() const {
    return {{typeid(RUVOInitializer::RuvoInitializer)}};
}

void RuvoCrashReporterInitializer::RegisterStartupType() {
    Bootstrapping::StartupInitializerCatalog::Register<RuvoCrashReporterInitializer>("RuvoCrashReporterInitializer");
}

}  // namespace Vesk::CrashAnalytics
