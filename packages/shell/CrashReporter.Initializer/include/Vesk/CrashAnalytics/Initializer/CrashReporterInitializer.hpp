#pragma once
// CrashReporterInitializer: the start-up step that brings the crash-analytics client up,
// after the configuration provider's step and before the SDK's, so the log hook and the
// SDK's callback-exception exit handler are in place before any SDK module exists.
//
// Init builds the CrashReporter from the provider's CrashAnalyticsConfiguration, makes the
// persistent object "# CrashReporter: Event Loop" with its CrashReporterEventLoop (and the
// console page when EnableConsoleCommands is set), installs the exit handler and, when a
// mirror configuration is set, the mirror client. Any failure, including a bad version
// text, is reported through NotifyInitializationError.
//
// The exit handler records only the first SDK callback exception of a run: it leaves a
// breadcrumb, sets the mirror attribute "module" and logs the exception as an engine
// exception, which the log hook then counts like any other.
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include <Engine/Ref.hpp>
#include <Runtime/TypeName.hpp>
#include <Vesk/Bootstrapping/StartupInitializer.hpp>

#include "Vesk/CrashAnalytics/CrashReporter.hpp"
#include "Vesk/CrashAnalytics/EventLoop/CrashReporterEventLoop.hpp"

namespace Vesk::CrashAnalytics {

class CrashReporterInitializer final : public Bootstrapping::StartupInitializer {
public:
    static constexpr const char* CrashReporterEventLoopName = "# CrashReporter: Event Loop";
    static constexpr const char* MirrorClientObjectName = "MirrorClient";
    static constexpr const char* NoProviderMessage =
        "Could not find ConfigurationProvider, please make sure a ConfigurationProviderInitializer has been added "
        "to the Bootstrapper";
    static constexpr const char* NoConfigurationMessage = "Could not find a valid CrashAnalyticsConfiguration";
    static constexpr const char* CallbackExceptionBreadcrumb = "RUVO callback exception info: ";

    // writer: the crash writer the reporter gets; null takes the default (the native
    // writer when it can be loaded).
    explicit CrashReporterInitializer(bool clearStateOnDestroy = false, std::shared_ptr<ICrashWriter> writer = nullptr);
    ~CrashReporterInitializer() override;

    Engine::Routine Init() override;
    // With clearStateOnDestroy: ClearState. The exit handler and native handlers stay.
    void Destroy() override;
    std::vector<Bootstrapping::InitializeAfterAttribute> InitializeAfter() const override;
    std::vector<Bootstrapping::InitializeBeforeAttribute> InitializeBefore() const override;

    // The exit handler of the SDK runtime; any thread.
    void HandleRuvoCallbackException(const std::exception_ptr& exception, const std::string& info);

    std::shared_ptr<CrashAnalytics::CrashReporter> CrashReporter() const;
    Engine::Ref<EventLoop::CrashReporterEventLoop> EventLoopComponent() const { return eventLoop_; }
    std::shared_ptr<IMirrorClient> MirrorClient() const { return mirrorClient_; }
    bool ClearStateOnDestroy() const noexcept { return clearStateOnDestroy_; }

    // Destroys the event-loop object and turns the reporter's log hook off, forgetting both.
    void ClearState();

    // Registers "CrashReporterInitializer" (field "clearStateOnDestroy") in the start-up catalogue.
    static void RegisterStartupType();

private:
    // What the exit handler reaches. The SDK runtime keeps the handler for the rest of the
    // run, so it holds this shared state rather than the step, which may go first.
    struct SharedState {
        std::mutex mutex;
        std::shared_ptr<CrashAnalytics::CrashReporter> crashReporter;
        std::atomic<bool> ruvoCallbackExceptionOccurred{false};
    };

    static void HandleRuvoCallbackException(SharedState& state, const std::exception_ptr& exception,
                                            const std::string& info);

    const bool clearStateOnDestroy_;
    const std::shared_ptr<ICrashWriter> writer_;
    const std::shared_ptr<SharedState> state_ = std::make_shared<SharedState>();
    Engine::Ref<EventLoop::CrashReporterEventLoop> eventLoop_;
    std::shared_ptr<IMirrorClient> mirrorClient_;
};

}  // namespace Vesk::CrashAnalytics

RUNTIME_TYPE_NAME(Vesk::CrashAnalytics::CrashReporterInitializer, "Vesk.CrashAnalytics.CrashReporterInitializer");
