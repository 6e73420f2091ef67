/*
 * Builds the crash reporter from the provider's configuration and connects it to the event loop,
 * the SDK's exit handler and the mirror client, in that order. The reporter pointer lives in a
 * state block guarded by a mutex: Init fills it, CrashReporter copies it out, and ClearState and
 * the destructor empty it. The exit handler owns a share of that block, so it can run on another
 * thread, or after this step has gone, and then simply finds no reporter.
 */
#include "Vesk/CrashAnalytics/Initializer/CrashReporterInitializer.hpp"

#include <Engine/Debug.hpp>
#include <Engine/GameObject.hpp>
#include <Vesk/Bootstrapping/StartupInitializerCatalog.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/ConfigurationProvider.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/ConfigurationProviderInitializer.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVOInitializer/RuvoInitializer.hpp>

#include <nlohmann/json.hpp>

#include "Vesk/CrashAnalytics/Configuration/CrashAnalyticsConfiguration.hpp"
#include "Vesk/CrashAnalytics/Configuration/CrashReporterConfigurationImpl.hpp"
#include "Vesk/CrashAnalytics/Initializer/CrashReporterConsole.hpp"

namespace Vesk::CrashAnalytics {

using EnvironmentConfigurator::Runtime::ConfigurationProvider;
using RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;

CrashReporterInitializer::CrashReporterInitializer(const bool clearStateOnDestroy, std::shared_ptr<ICrashWriter> writer)
    : clearStateOnDestroy_(clearStateOnDestroy), writer_(std::move(writer)) {}

// The exit handler outlives the step: it finds no reporter once the step has gone.
CrashReporterInitializer::~CrashReporterInitializer() {
    const std::lock_guard lock(state_->mutex);
    state_->crashReporter.reset();
}

// Returns a copy taken under the lock, so the caller's reporter stays alive even if ClearState
// drops it a moment later. Null before a successful Init and after ClearState.
std::shared_ptr<CrashReporter> CrashReporterInitializer::CrashReporter() const {
    const std::lock_guard lock(state_->mutex);
    return state_->crashReporter;
}

Engine::Routine CrashReporterInitializer::Init() {
    // A second Init with a reporter in place skips to the final yield and creates no second event
    // loop or client. After ClearState it builds everything anew.
    if (CrashReporter() == nullptr) {
        ConfigurationProvider* const provider = ConfigurationProvider::Instance();
        if (provider == nullptr) {
            NotifyInitializationError(NoProviderMessage);
            co_return;
        }
        const std::shared_ptr<CrashAnalyticsConfiguration> configuration =
            provider->GetConfiguration<CrashAnalyticsConfiguration>();
        if (configuration == nullptr) {
            NotifyInitializationError(NoConfigurationMessage);
            co_return;
        }
        std::shared_ptr<CrashAnalytics::CrashReporter> reporter;
        try {
            const CrashReporterConfigurationImpl reporterConfiguration(configuration);
            reporter = std::make_shared<CrashAnalytics::CrashReporter>(reporterConfiguration, writer_);
        } catch (const std::exception& error) {
            // A bad version text or an unusable reports folder: the run has no crash
            // capture, which the runner must hear about.
            NotifyInitializationError(error.what());
            co_return;
        }
        {
            // Stored before the exit handler is installed, so the handler finds the reporter from
            // its first call. The lock ends here, as the rest of Init needs no protection.
            const std::lock_guard lock(state_->mutex);
            state_->crashReporter = reporter;
        }

        Engine::GameObject& object = Engine::GameObject::Create(CrashReporterEventLoopName);
        Engine::Object::DontDestroyOnLoad(object);
        auto& loop = object.AddComponent<EventLoop::CrashReporterEventLoop>();
        loop.crashReporter = reporter;
        eventLoop_ = Engine::Ref<EventLoop::CrashReporterEventLoop>(&loop);
        // The page sits on the event loop's object, so destroying that object in ClearState
        // removes both.
        if (configuration->EnableConsoleCommands) {
            object.AddComponent<CrashReporterConsole>().SetCrashReporter(reporter);
        }

        // Cleared before the handler goes in, so after ClearState and a new Init the first
        // exception is recorded again.
        state_->ruvoCallbackExceptionOccurred.store(false);
        // The lambda copies the shared pointer and not this, which keeps it valid after the step
        // is destroyed.
        NativeAllocationsManager::SetCallbackExceptionExitHandler(
            [state = state_](const std::exception_ptr& exception, const std::string& info) {
                HandleRuvoCallbackException(*state, exception, info);
            });

        if (configuration->mirrorConfiguration != nullptr) {
            const std::shared_ptr<MirrorConfiguration> mirror = configuration->mirrorConfiguration;
            // Set before CreateClient, so the client is created with the changed setting. The
            // change is made in the provider's configuration object itself.
            mirror->automaticMetrics = false;
            mirrorClient_ = mirror->CreateClient(MirrorClientObjectName);
            if (mirrorClient_ != nullptr) {
                // The temporary configuration ends with this statement; the filter keeps the rules
                // alive through its own shared pointer.
                const std::shared_ptr<const ISkipReportUtil> rules =
                    CrashReporterConfigurationImpl(configuration).GetSkipReportUtil();
                // True means the exception is left out. The rule is looked up by the exception's
                // text; no matching rule, or one without doNotReport, lets it through.
                mirrorClient_->SetSkipFilter([rules](const std::exception& exception) {
                    const std::optional<SkipCrashConfig> rule = rules->GetSkipConfig(exception.what());
                    return rule.has_value() && rule->doNotReport;
                });
                // Sent only after the filter is set, so the filter is already in place when the
                // waiting reports go out.
                mirrorClient_->SendPendingReports();
                reporter->SetMirrorClient(mirrorClient_);
            }
        }
    }
    co_yield Engine::Yield::NextFrame;
}

void CrashReporterInitializer::HandleRuvoCallbackException(const std::exception_ptr& exception, const std::string& info) {
    HandleRuvoCallbackException(*state_, exception, info);
}

void CrashReporterInitializer::HandleRuvoCallbackException(SharedState& state, const std::exception_ptr& exception,
                                                           const std::string& info) {
    // The atomic exchange lets exactly one of several simultaneous callers through: the first gets
    // false, the others true. The turn is used up even when no reporter is found below.
    if (state.ruvoCallbackExceptionOccurred.exchange(true)) {
        return;
    }
    std::shared_ptr<CrashAnalytics::CrashReporter> reporter;
    {
        // Only the copy is made under the lock. The reporter's calls and the log hook then run
        // without it, and the copy keeps the reporter alive meanwhile.
        const std::lock_guard lock(state.mutex);
        reporter = state.crashReporter;
    }
    if (reporter == nullptr) {
        return;
    }
    // The breadcrumb and attribute come before LogException, so they are in place when the log
    // hook handles the exception.
    reporter->LogBreadcrumb(CallbackExceptionBreadcrumb + info);
    reporter->SetMirrorCrashReportAttribute("module", info);
    Engine::Debug::LogException(exception);
}

// Can be called twice: the second time both the event loop and the reporter are null and nothing
// happens.
void CrashReporterInitializer::ClearState() {
    if (EventLoop::CrashReporterEventLoop* const loop = eventLoop_.Get()) {
        Engine::Object::Destroy(&loop->gameObject());
    }
    eventLoop_.Reset();
    std::shared_ptr<CrashAnalytics::CrashReporter> reporter;
    {
        const std::lock_guard lock(state_->mutex);
        reporter = std::move(state_->crashReporter);
        state_->crashReporter.reset();
    }
    if (reporter != nullptr) {
        // Called outside the lock. Others may still hold the reporter, so dropping this pointer
        // alone would not turn its log hook off.
        reporter->Disable();
    }
}

void CrashReporterInitializer::Destroy() {
    if (clearStateOnDestroy_) {
        ClearState();
    }
}

std::vector<Bootstrapping::InitializeAfterAttribute> CrashReporterInitializer::InitializeAfter() const {
    return {{typeid(EnvironmentConfigurator::Runtime::ConfigurationProviderInitializer)}};
}

std::vector<Bootstrapping::InitializeBeforeAttribute> CrashReporterInitializer::InitializeBefore() const {
    return {{typeid(RUVOInitializer::RuvoInitializer)}};
}

void CrashReporterInitializer::RegisterStartupType() {
    Bootstrapping::StartupInitializerCatalog::Register(
        "CrashReporterInitializer", [](const nlohmann::json& fields) -> std::shared_ptr<Bootstrapping::StartupInitializer> {
            // Only a JSON true counts: a missing field, the text "true" or the number 1 all give
            // false.
            const auto found = fields.find("clearStateOnDestroy");
            const bool clear = found != fields.end() && found->is_boolean() && found->get<bool>();
            return std::make_shared<CrashReporterInitializer>(clear);
        });
}

}  // namespace Vesk::CrashAnalytics
