#pragma once
// What the crash-analytics suites share: a data folder per test process, a configuration
// made in code, a recording mirror client and a recording SDK sender.
#include <gtest/gtest.h>

#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Engine/Engine.hpp>
#include <Engine/SystemInfo.hpp>

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include "Vesk/CrashAnalytics/Configuration/ICrashReporterConfiguration.hpp"
#include "Vesk/CrashAnalytics/Configuration/IMirrorClient.hpp"
#include "Vesk/CrashAnalytics/ICrashDataSender.hpp"

namespace CrashTest {

// The process id keeps test processes that run at the same time apart, and the test name separates
// tests within one process: id 42 and test A_B give vesk_crash_42_A_B in the system's temporary
// folder.
inline std::filesystem::path ProcessFolder(const std::string& test) {
    return std::filesystem::temp_directory_path() / ("vesk_crash_" + std::to_string(::getpid()) + "_" + test);
}

inline std::vector<std::string> ReportFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // A folder that was never made counts as empty, so a test can ask before anything has been
    // written; directory_iterator would throw on it.
    if (!std::filesystem::exists(folder)) {
        return names;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order, so sorting makes the result the same on each run.
    std::sort(names.begin(), names.end());
    return names;
}

// The getters read the fields, so a test changes a field before handing the configuration over.
// The default workingDirectory must stay equal to the name used in CrashFixture::ReportsFolder.
struct TestConfiguration final : Vesk::CrashAnalytics::ICrashReporterConfiguration {
    std::string appVersion = "1.2.3";
    std::string buildVersion = "777";
    std::string workingDirectory = "crashReporter";
    Vesk::CrashAnalytics::CrashCriteria criteria = Vesk::CrashAnalytics::CrashCriteria::EXCEPTIONS;
    bool zombie = false;
    std::shared_ptr<const Vesk::CrashAnalytics::ISkipReportUtil> skip;

    std::string AppName() const override { return "Tiles"; }
    std::string AppVersion() const override { return appVersion; }
    std::string BuildVersion() const override { return buildVersion; }
    std::string EnvironmentName() const override { return "Test"; }
    std::string WorkingDirectory() const override { return workingDirectory; }
    Vesk::CrashAnalytics::CrashCriteria GetCrashCriteria() const override { return criteria; }
    bool EnableZombieReporting() const override { return zombie; }
    bool EnableNativeCrashReporting() const override { return true; }
    bool DoNotExitEditorPlayModeOnErrors() const override { return false; }
    std::shared_ptr<const Vesk::CrashAnalytics::ISkipReportUtil> GetSkipReportUtil() const override { return skip; }
};

// Records every attribute it is given, in order; any thread.
class RecordingMirror final : public Vesk::CrashAnalytics::IMirrorClient {
public:
    void SetAttribute(const std::string& name, const std::string& value) override {
        const std::lock_guard lock(mutex_);
        attributes_.push_back(name + "=" + value);
    }
    bool SupportsBreadcrumbs() const override { return true; }
    void LeaveBreadcrumb(const std::string& message) override {
        const std::lock_guard lock(mutex_);
        breadcrumbs_.push_back(message);
    }
    void SendMessage(const std::string& message) override { messages.push_back(message); }
    void SendException(const std::exception& exception) override { messages.push_back(exception.what()); }
    void EnableMetrics() override { metricsOn = true; }
    void SetSkipFilter(SkipFilter filter) override { skipFilter = std::move(filter); }
    void SendPendingReports() override { pendingSent = true; }

    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // recording.
    std::vector<std::string> Attributes() const {
        const std::lock_guard lock(mutex_);
        return attributes_;
    }
    // Matches the whole "name=value" entry, not a part of it.
    int CountAttribute(const std::string& entry) const {
        const auto all = Attributes();
        return static_cast<int>(std::count(all.begin(), all.end(), entry));
    }

    std::vector<std::string> messages;
    bool metricsOn = false;
    bool pendingSent = false;
    SkipFilter skipFilter;

private:
    // Guards attributes_ and breadcrumbs_; mutable so that the const readers can lock it too.
    mutable std::mutex mutex_;
    std::vector<std::string> attributes_;
    std::vector<std::string> breadcrumbs_;
};

// Journals each call as text; SendCrashData answers at once with the next scripted result
// (true once the script is used up).
class RecordingSender final : public Vesk::CrashAnalytics::ICrashDataSender {
public:
    bool IsNativeInstanceAvailable() const override { return available; }
    void InitCrashData(std::uint64_t timeStamp) override { calls.push_back("Init " + std::to_string(timeStamp)); }
    void AddCrashDataVersion(const std::string& component, const std::string& version) override {
        calls.push_back("Version " + component + "=" + version);
    }
    // The identifier is journaled as its number, so expectations read like "Info 3=text" and
    // depend on the order of the enum's values.
    void AddCrashDataInfo(Vesk::CrashAnalytics::CrashInfoIdentifier identifier, const std::string& value) override {
        calls.push_back("Info " + std::to_string(static_cast<int>(identifier)) + "=" + value);
    }
    // Kept apart from calls, so a test can compare the exact call sequence without listing the
    // breadcrumbs in it.
    void AddCrashDataLogMessage(const std::string& message) override { logLines.push_back(message); }
    void AddCrashDataLoadAddress(const std::string& loadAddress) override { calls.push_back("LoadAddress " + loadAddress); }
    void SendCrashData(std::function<void(bool)> onResult) override {
        calls.push_back("Send");
        ++sends;
        // With results set to {false}, the first send fails and later ones succeed, because each
        // answer is used once.
        const bool result = results.empty() ? true : results.front();
        if (!results.empty()) {
            results.erase(results.begin());
        }
        // Called last, after the answer has been removed: the callback may start the next send
        // from inside this call, and that send must see the next answer.
        onResult(result);
    }

    bool available = true;
    std::vector<bool> results;
    std::vector<std::string> calls;
    std::vector<std::string> logLines;
    int sends = 0;
};

// Engine reset, console quiet, the persistent data path under a folder of this process.
class CrashFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterised tests have slashes in their suite and test names, which would turn the one
        // folder name into nested folders.
        std::replace(name.begin(), name.end(), '/', '_');
        root_ = ProcessFolder(name);
        // Clears what an earlier process with the same id may have left, so that old reports are
        // not counted.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        Engine::Application::SetPersistentDataPathForTests(root_.string());
    }
    void TearDown() override {
        // An empty optional withdraws the override, so later tests do not point at the folder
        // removed below.
        Engine::Application::SetPersistentDataPathForTests(std::nullopt);
        // SetUp sets no such override; this undoes one that a test made itself.
        Engine::SystemInfo::Override(std::nullopt);
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(true);
        std::filesystem::remove_all(root_);
    }

    // Follows the default working directory of TestConfiguration; a test that changes that name
    // has to build its own path.
    std::filesystem::path ReportsFolder() const { return root_ / "crashReporter" / "reports"; }

    std::filesystem::path root_;
};

}  // namespace CrashTest
