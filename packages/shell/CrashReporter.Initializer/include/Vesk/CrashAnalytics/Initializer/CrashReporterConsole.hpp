#pragma once
// CrashReporterConsole: the crash-analytics test page of the debug console (group
// "/CrashAnalytics"). Its commands trigger each kind of failure the client must capture,
// send test messages, print the last stored report and upload reports one at a time; its
// toggles switch the crash criteria and zombie reporting.
//
// Commands run on the main thread. ForceSoftCrash and ForceIgnoredError let their
// exception leave the command, as a crash test must; GenerateANR blocks the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <Engine/Behaviour.hpp>
#include <Runtime/TypeName.hpp>
#include <Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp>

#include "Vesk/CrashAnalytics/CrashReporter.hpp"

namespace Vesk::CrashAnalytics {

class CrashReporterConsole final : public Engine::Behaviour {
public:
    static constexpr const char* GroupPath = "/CrashAnalytics";
    static constexpr const char* ExampleBreadcrumb = "Logging breadcrumb in the example";
    static constexpr const char* RedTint = "0.949/0.0/0.1/1";
    static constexpr const char* OrangeTint = "1/0.65/0/1";
    static constexpr const char* NoReportsMessage = "There are no crash reports to send!";
    static constexpr const char* SyncResultPrefix = "Synchronized with result: ";
    static constexpr const char* CallbackExceptionMessage =
        "This exception was thrown to test NativeAllocationsManager.SetCallbackExceptionExitHandler";
    static constexpr std::int32_t AnrMilliseconds = 10000;

    // --- Console values ---
    std::int32_t numberOfMB = 100;
    std::int32_t unsyncedCount = 0;
    std::int32_t texturesApplied = 0;
    std::int32_t breadcrumbCount = 0;

    // Stops a running count refresh, keeps the reporter and starts a new refresh.
    void SetCrashReporter(std::shared_ptr<CrashReporter> reporter);
    const std::shared_ptr<CrashReporter>& GetCrashReporter() const noexcept { return crashReporter_; }

    // Registers the page with the debug console and subscribes to the low-memory event.
    void Start() override;
    // Takes the page's commands out of the console.
    void OnDestroy() override;

    // --- Commands ---
    void AllocateMemorySlider() { AllocateMemory(numberOfMB); }
    // mb MiB with byte i set to i mod 256, kept for the page's life.
    void AllocateMemory(std::int32_t mb);
    void LogBreadcrumb();
    void LogCustomAttribute();
    void ForceSoftCrash();
    void ForceIgnoredError();
    // A new thread logs a breadcrumb and throws the soft crash; waits until it has ended.
    void ForceSoftCrashInThread();
    void ForceHardCrash();
    void ForceHandleExceptionLog();
    void SendCrashReportAsync();
    void SendCrashReport();
    void SendMessage();
    void SendException();
    void GenerateANR();
    void GenerateOOM();
    void LogError();
    void LogWarning();
    void SendRuvoCallbackException();

    // --- Toggles ---
    bool CrashOnExceptions() const { return HasCriterion(CrashCriteria::EXCEPTIONS); }
    void SetCrashOnExceptions(bool on) { SetCriterion(CrashCriteria::EXCEPTIONS, on); }
    bool CrashOnErrors() const { return HasCriterion(CrashCriteria::ERRORS); }
    void SetCrashOnErrors(bool on) { SetCriterion(CrashCriteria::ERRORS, on); }
    bool CrashOnWarnings() const { return HasCriterion(CrashCriteria::WARNINGS); }
    void SetCrashOnWarnings(bool on) { SetCriterion(CrashCriteria::WARNINGS, on); }
    bool ZombieReporting() const { return crashReporter_ != nullptr && crashReporter_->ZombieReportingEnabled(); }
    void SetZombieReporting(bool on);

    const std::vector<std::vector<std::uint8_t>>& MemoryAllocations() const noexcept { return memoryAllocations_; }

    // Logs the last stored report line by line, or that there is none.
    void PrintLastCrashReport();

    static void DescribeConsole(VeskConsole::TypeBuilder<CrashReporterConsole>& type);

private:
    bool HasCriterion(CrashCriteria flag) const;
    void SetCriterion(CrashCriteria flag, bool on);
    void StartCountRefresh();
    Engine::Routine RefreshCount();
    Engine::Routine AllocateTextures();

    std::shared_ptr<CrashReporter> crashReporter_;
    Engine::Coroutine refreshRoutine_;
    Engine::Coroutine oomRoutine_;
    std::vector<std::vector<std::uint8_t>> memoryAllocations_;
    std::vector<std::vector<std::uint8_t>> textures_;
    bool lowMemorySubscribed_ = false;
};

}  // namespace Vesk::CrashAnalytics

RUNTIME_TYPE_NAME(Vesk::CrashAnalytics::CrashReporterConsole, "Vesk.CrashAnalytics.CrashReporterConsole");
