#pragma once
// LocalCrashDataProvider: turns engine log messages that meet the crash criteria into
// report files, and counts the first one of a run that no skip rule matches as the run's
// crash.
//
// Threads: HandleLog runs on whichever thread logged, possibly on several at once. The
// crash state (criteria, zombie mode, the first-crash and native-hook flags) is atomic;
// the first-crash flag is claimed with one exchange, so of any number of threads crashing
// together exactly one sees the first crash. Report writing, the file list, the reading
// path and the callback are each guarded by their own lock, never held while calling out
// to the callback.
//
// Files: every report goes to a file of its own. The writer's current path is fresh at
// construction and replaced by a new one after each report it writes, so a later crash
// never overwrites a report that is still waiting for upload; reading stored reports for
// upload uses a path of its own and never moves the writer's.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <Engine/Debug.hpp>
#include <Runtime/Delegate.hpp>

#include "Vesk/CrashAnalytics/BreadcrumbsProvider.hpp"
#include "Vesk/CrashAnalytics/Configuration/SkipReportUtil.hpp"
#include "Vesk/CrashAnalytics/ICrashDataProvider.hpp"
#include "Vesk/CrashAnalytics/ICrashWriter.hpp"

namespace Vesk::CrashAnalytics {

class LocalCrashDataProvider final : public ICrashDataProvider {
public:
    static constexpr const char* CrashReportPrefix = "CrashReport-";
    static constexpr const char* CrashReportExt = "json";
    static constexpr const char* BuildArchKey = "buildArch";
    static constexpr const char* EngineVersion = "1.0.0";
    static constexpr const char* ProviderMissingErrorId = "ICrashDataProvider is null!";
    static constexpr const char* IgnoredErrorMessage = "Exception will not crash";

    struct Settings {
        std::string appName;
        std::string appVersion;
        std::string buildName;
        std::string buildVersion;
        CrashCriteria crashCriteria = CrashCriteria::EXCEPTIONS;
        bool enableNativeCrashReporting = true;
        std::string workingDirectory;
        std::shared_ptr<const ISkipReportUtil> skipReportUtil;
    };

    // Creates the reports folder when missing, lists its reports, hooks the engine's
    // threaded log event, hands the writer its first path and hooks. A folder that cannot
    // be made or listed throws the file system's error.
    LocalCrashDataProvider(Settings settings, std::shared_ptr<ICrashWriter> writer);
    // Unhooks the log event; the native hooks then find no provider.
    ~LocalCrashDataProvider() override;
    LocalCrashDataProvider(const LocalCrashDataProvider&) = delete;
    LocalCrashDataProvider& operator=(const LocalCrashDataProvider&) = delete;

    // Capture of one engine log message; any thread.
    void HandleLog(const std::string& logString, const std::string& stackTrace, Engine::LogType type);

    void Cleanup() override;
    void OnEnable() override { SetLoggingEnabled(true); }
    void OnDisable() override { SetLoggingEnabled(false); }
    void ForceHardCrash() override;
    // Throws Runtime::Exception "Exception will not crash".
    void ForceIgnoredError() override;
    // Throws std::bad_alloc.
    void ForceSoftCrash() override;
    void ForceHandleExceptionLog(const std::string& logString, const std::string& stackTrace) override;
    // Adds the breadcrumb and hands its text, in double quotes, to the writer.
    void LogBreadcrumb(const std::string& message) override;
    std::vector<std::string> Breadcrumbs() const override { return breadcrumbs_->GetBreadcrumbs(); }
    std::optional<CrashReportDto> GetLastCrashReportDto() override;
    CrashDataVersions GetCrashDataVersions() const override { return crashDataVersions_; }
    void SetCrashCallback(CrashCallback callback) override;
    CrashCriteria GetCrashCriteria() const override { return crashCriteria_.load(); }
    void SetCrashCriteria(const CrashCriteria criteria) override { crashCriteria_.store(criteria); }
    bool EnableZombieReporting() const override { return zombieReporting_.load(); }
    void SetEnableZombieReporting(const bool enabled) override { zombieReporting_.store(enabled); }
    std::int32_t GetCrashReportsDtoCount() const override;

    // The reports folder's report names, newest name first.
    void RefreshCrashReportFilenames();
    // The first listed report that can be read; empty files are skipped (and kept),
    // unreadable ones deleted. None when nothing is left.
    std::optional<CrashReportDto> GetCrashReportDto();
    // The managed writer: the report of a log message at the writer's current path,
    // replacing any file there. Nothing in the running system calls it.
    void SaveCrashReport(const std::string& logString, const std::string& stackTrace, const std::string& osVersion);

    const std::string& CrashReportDirectory() const noexcept { return crashReportDirectory_; }
    // Where the writer puts its next report.
    std::string CurrentCrashReportPath() const;
    // The stored report being read, or read last; empty before any.
    std::string ReadingCrashReportPath() const;
    bool UncaughtExceptionHasOccurred() const noexcept { return uncaughtExceptionHasOccurred_.load(); }

    // The C hooks handed to the writer; they reach the provider made last.
    static const char* LogCustomErrorId();
    static void OnNativeCrash(const char* customErrorId);
    static void LogFromNative(const char* msg, std::int32_t size);

    // "CrashReport-" + local yyyyMMddHHmm + a new GUID + ".json".
    static std::string NewCrashReportFileName(const std::string& localMinuteStamp);

private:
    void SetLoggingEnabled(bool enabled);
    void InitializeWriter(const std::string& path);
    // Writes one report and moves the writer on to a fresh path.
    void WriteReport(const std::string& logString, const std::string& stackTrace);
    std::string NewCrashReportPath() const;
    CrashCallback Callback() const;

    // Counts a HandleLog call for as long as it runs.
    struct InFlight {
        explicit InFlight(std::atomic<int>& count) : count_(count) { count_.fetch_add(1); }
        ~InFlight() { count_.fetch_sub(1); }
        InFlight(const InFlight&) = delete;
        InFlight& operator=(const InFlight&) = delete;
        std::atomic<int>& count_;
    };

    static inline std::atomic<LocalCrashDataProvider*> instance_{nullptr};

    const std::string appVersion_;
    const std::string crashReportDirectory_;
    const bool handleNativeCrashes_;
    const std::string runStamp_;
    const std::shared_ptr<const ISkipReportUtil> skipReportUtil_;
    const std::shared_ptr<ICrashWriter> writer_;
    const std::unique_ptr<IBreadcrumbsProvider> breadcrumbs_;
    CrashDataVersions crashDataVersions_;

    std::atomic<CrashCriteria> crashCriteria_;
    std::atomic<bool> zombieReporting_{false};
    std::atomic<bool> uncaughtExceptionHasOccurred_{false};
    std::atomic<bool> crashCallbackHandled_{false};
    std::atomic<bool> loggingEnabled_{false};
    std::atomic<int> handlersInFlight_{0};

    mutable std::mutex callbackMutex_;
    CrashCallback crashCallback_;

    // Serialises a report's write with the move to the next path.
    mutable std::mutex writeMutex_;
    std::string currentCrashReportPath_;

    mutable std::mutex filesMutex_;
    std::vector<std::string> crashReportFilenames_;
    std::string readingCrashReportPath_;
    std::optional<CrashReportDto> lastCrashReportDto_;

    // The managed writer's lock.
    std::mutex locker_;

    Engine::Debug::MessageHandler logHandler_;
};

}  // namespace Vesk::CrashAnalytics
