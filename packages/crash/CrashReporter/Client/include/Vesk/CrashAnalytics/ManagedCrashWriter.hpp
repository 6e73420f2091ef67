#pragma once
// A crash writer in this process's own code: it keeps the breadcrumbs it is given and
// writes each report as one JSON file (atomically, so a reader never sees half a file).
// It installs no signal handlers; its simulated native crash writes a report and calls the
// crash hook, as the native writer does when it catches a crash.
#include <mutex>
#include <string>
#include <vector>

#include "Vesk/CrashAnalytics/ICrashWriter.hpp"

namespace Vesk::CrashAnalytics {

class ManagedCrashWriter final : public ICrashWriter {
public:
    static constexpr const char* EngineName = "Vesk Engine";
    static constexpr const char* SimulatedCrashMessage = "Simulated native crash";

    void InitializeCrashHandlers(const std::string& basePath, const std::string& engineVersion,
                                 const std::string& androidSdkLevel, const std::string& appVersion,
                                 bool installSignalHandler) override;
    void Configure(LogErrorIdFn errorId, NativeCrashHook crashHook, NativeLogCallback log,
                   bool exitOnException) override;
    // Throws Runtime::Exception naming the file when it cannot be written; before
    // InitializeCrashHandlers there is nowhere to write and nothing happens.
    void SaveCrashReport(const std::string& logMessage, const std::string& stackTrace) override;
    void AddBreadcrumb(const std::string& quotedMessage) override;
    void SimulateNativeCrash() override;

    std::string BasePath() const;

private:
    void WriteReport(const std::string& message, const std::string& stackTrace, const std::string& nativeStackTrace);

    mutable std::mutex mutex_;
    std::string basePath_;
    std::string engineVersion_;
    std::string appVersion_;
    std::vector<std::string> breadcrumbs_;
    LogErrorIdFn errorId_ = nullptr;
    NativeCrashHook crashHook_ = nullptr;
};

}  // namespace Vesk::CrashAnalytics
