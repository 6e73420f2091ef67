#pragma once
// Vesk::CrashAnalytics::CrashReporter: the crash-analytics client. One exists per run,
// made by the crash start-up step before any SDK module, so its log hook sees everything.
//
//   CrashReporter reporter(std::make_shared<CrashReporterConfigurationImpl>(asset));
//   // an exception logged on any thread now writes a report; the first one sets
//   // HasCrashed (without zombie reporting), which the event loop turns into quit(1).
//   reporter.SetRuvoCrashReporter(sender);           // after the SDK step
//   reporter.SendCrashes([](bool ok) { ... }, 5);     // later: upload stored reports
//
// Upload: each stored report (newest name first) is handed to the SDK module piece by
// piece and sent; on success its file is deleted and the next one follows, until the
// batch is done, a send fails, or no report is left.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <Runtime/Exceptions.hpp>
#include <Runtime/Task.hpp>
#include <Runtime/TypeName.hpp>

#include "Vesk/CrashAnalytics/Configuration/ICrashReporterConfiguration.hpp"
#include "Vesk/CrashAnalytics/Configuration/IMirrorClient.hpp"
#include "Vesk/CrashAnalytics/ICrashAnalyticsClient.hpp"
#include "Vesk/CrashAnalytics/ICrashDataProvider.hpp"
#include "Vesk/CrashAnalytics/ICrashDataSender.hpp"
#include "Vesk/CrashAnalytics/ICrashWriter.hpp"

namespace Vesk::CrashAnalytics {

class CrashReporterException : public Runtime::Exception {
public:
    using Runtime::Exception::Exception;
};

class CrashReporter final : public ICrashAnalyticsClient {
public:
    static constexpr const char* AttributePrefix = "vesk.";
    static constexpr const char* EnvironmentAttributeKey = "environment";
    static constexpr const char* SessionAttributeKey = "crashreporter_session";
    static constexpr std::int32_t MaxBreadcrumbLines = 2048;
    static constexpr const char* BuildIdKey = "buildId";
    static constexpr const char* ReportsFolder = "reports";
    static constexpr const char* VersionFormatMessage =
        "AppVersion of ICrashReporterConfiguration must be in the format 'X.Y.Z'. The default configuration "
        "takes the application's version, which is set in the engine's player settings (Version).";
    static constexpr const char* SendMessageUnsupported =
        "Unable to send message, currently only supported through Mirror.";
    static constexpr const char* SendExceptionUnsupported =
        "Unable to send exception, currently only supported through Mirror.";

    // Checks the version text (CrashReporterException when it is not X.Y.Z, before anything
    // is made), makes the reports folder under the persistent data path and the provider
    // with its log hook. writer: the crash writer; null takes CreateDefaultCrashWriter().
    explicit CrashReporter(const ICrashReporterConfiguration& config, std::shared_ptr<ICrashWriter> writer = nullptr);
    ~CrashReporter() override;
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    // --- ICrashAnalyticsClient ---
    void LogBreadcrumb(const std::string& message) override;
    std::int32_t UnsyncedCrashReportsCount() const override { return provider_->GetCrashReportsDtoCount(); }
    void SendMessage(const std::string& message) override;
    void SetMirrorCrashReportAttribute(const std::string& name, const std::string& value) override;
    void Sync(std::function<void(bool)> onSyncCompleted, std::int32_t numberOfReportsToSyncInOneBatch) override {
        SendCrashes(std::move(onSyncCompleted), numberOfReportsToSyncInOneBatch);
    }
    CrashCriteria GetCrashCriteria() const override { return provider_->GetCrashCriteria(); }
    void SetCrashCriteria(const CrashCriteria criteria) override { provider_->SetCrashCriteria(criteria); }

    // Set by the first counted crash (without zombie reporting); read by the event loop.
    bool HasCrashed() const noexcept { return hasCrashed_.load(); }
    void SetHasCrashed(const bool crashed) noexcept { hasCrashed_.store(crashed); }
    const std::string& WorkingDirectory() const noexcept { return workingDirectory_; }
    const std::string& EnvironmentName() const noexcept { return environmentName_; }
    bool ZombieReportingEnabled() const noexcept { return zombieReporting_.load(); }
    void SetZombieReportingEnabled(bool enabled);
    bool DoNotExitEditorPlayModeOnErrors() const noexcept { return doNotExitEditorPlayModeOnErrors_; }
    std::vector<std::string> Breadcrumbs() const { return provider_->Breadcrumbs(); }
    // True when zombie reporting is off.
    bool ExitConditionsAreMet() const noexcept { return !ZombieReportingEnabled(); }

    // The SDK module the upload goes through; null takes it back.
    void SetRuvoCrashReporter(std::shared_ptr<ICrashDataSender> sender);
    std::shared_ptr<ICrashDataSender> RuvoCrashReporter() const;
    std::optional<CrashReportDto> GetLastCrashReportDto() { return provider_->GetLastCrashReportDto(); }
    // Log hook on (after a pause) and off.
    void Enable() { provider_->OnEnable(); }
    void Disable() { provider_->OnDisable(); }

    // Raised with true when a batch ends, false when a send fails. SendCrashes replaces
    // whatever it holds with its own callback.
    void SetOnSendCompleted(std::function<void(bool)> onSendCompleted);
    // Uploads up to batch stored reports (batch 0 still sends one); callback false at once
    // when there is no SDK module or its native instance is gone.
    void SendCrashes(std::function<void(bool)> onSendingCompleted, std::int32_t numberOfReportsToSendInOneBatch);
    Runtime::Task<bool> SendCrashesAsync(std::int32_t numberOfReportsToSendInOneBatch);
    // Reports still to send in the running batch (may go below 0 for batch 0).
    std::int32_t RemainingToSend() const noexcept { return remaining_.load(); }

    void SendException(const std::exception& exception);
    // Keeps the client and gives it the environment and a new session id, then turns its
    // metrics on.
    void SetMirrorClient(std::shared_ptr<IMirrorClient> client);

    void ForceHardCrash() { provider_->ForceHardCrash(); }
    void ForceIgnoredError() { provider_->ForceIgnoredError(); }
    void ForceSoftCrash() { provider_->ForceSoftCrash(); }
    void ForceHandleExceptionLog(const std::string& logString, const std::string& stackTrace) {
        provider_->ForceHandleExceptionLog(logString, stackTrace);
    }

    ICrashDataProvider& Provider() noexcept { return *provider_; }

    // "^\d+\.\d+\.\d+$".
    static bool IsValidVersion(const std::string& version);

private:
    void CrashTrampoline(bool isFirstException, bool shouldSkipCrash);
    std::shared_ptr<IMirrorClient> Mirror() const;
    void SendNextReport();
    void SendReport(const CrashReportDto& report);
    void OnSendResult(bool success);
    void RaiseSendCompleted(bool result);

    std::atomic<bool> hasCrashed_{false};
    std::string workingDirectory_;
    std::string environmentName_;
    std::unique_ptr<ICrashDataProvider> provider_;
    std::atomic<bool> zombieReporting_{false};
    bool doNotExitEditorPlayModeOnErrors_ = false;
    std::atomic<std::int32_t> remaining_{0};

    // The mirror client, the SDK module and the batch callback are set on the main thread
    // and read on logging and result threads.
    mutable std::mutex mutex_;
    std::shared_ptr<IMirrorClient> mirrorClient_;
    std::shared_ptr<ICrashDataSender> sender_;
    std::function<void(bool)> onSendCompleted_;
};

}  // namespace Vesk::CrashAnalytics

RUNTIME_TYPE_NAME(Vesk::CrashAnalytics::CrashReporter, "Vesk.CrashAnalytics.CrashReporter");
