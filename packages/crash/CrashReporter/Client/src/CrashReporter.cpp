/*
 * Ties crash capture to upload. A LocalCrashDataProvider captures and stores reports, and its
 * callback marks the run as crashed here and tags the optional mirror client. Uploading is a
 * chain: SendCrashes sets the batch size, SendNextReport fetches one report, SendReport hands it
 * to the sender, and OnSendResult deletes it on success and fetches the next until the batch is
 * done. mutex_ guards the two client pointers and the completion callback; they are copied under
 * it and called after it is released.
 */
#include "Vesk/CrashAnalytics/CrashReporter.hpp"

#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Runtime/Guid.hpp>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "Vesk/CrashAnalytics/LocalCrashDataProvider.hpp"

namespace Vesk::CrashAnalytics {

namespace {

// The application's folder name without its extension: the parent of the engine's data
// folder ("/opt/Tiles.app/Data" gives "Tiles").
std::string ApplicationFolderName() {
    const std::filesystem::path dataPath(Engine::Application::dataPath());
    std::string name = dataPath.parent_path().filename().string();
    // Only the last extension is cut: My.Tiles.app gives My.Tiles, and a name without a dot stays
    // whole.
    if (const auto dot = name.rfind('.'); dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

}  // namespace

bool CrashReporter::IsValidVersion(const std::string& version) {
    // Exactly three groups of digits: 1.12.3 passes, 1.2 and 1.2.3-beta do not. Without the
    // anchors regex_search would accept a match inside a longer text.
    static const std::regex pattern(R"(^\d+\.\d+\.\d+$)");
    return std::regex_search(version, pattern);
}

CrashReporter::CrashReporter(const ICrashReporterConfiguration& config, std::shared_ptr<ICrashWriter> writer) {
    const std::string appVersion = config.AppVersion();
    // Checked before anything is built, so a bad version throws without a folder being made or the
    // log being hooked.
    if (!IsValidVersion(appVersion)) {
        throw CrashReporterException(VersionFormatMessage);
    }
    workingDirectory_ = (std::filesystem::path(Engine::Application::persistentDataPath()) / config.WorkingDirectory() /
                         ReportsFolder)
                            .string();
    LocalCrashDataProvider::Settings settings;
    settings.appName = config.AppName();
    settings.appVersion = appVersion;
    settings.buildName = BuildIdKey;
    settings.buildVersion = config.BuildVersion();
    settings.crashCriteria = config.GetCrashCriteria();
    settings.enableNativeCrashReporting = config.EnableNativeCrashReporting();
    settings.workingDirectory = workingDirectory_;
    settings.skipReportUtil = config.GetSkipReportUtil();
    // The provider hooks the log while it is constructed, so messages may be captured from here
    // on; until the callback is set below, such a crash is stored but not signalled to this
    // object.
    provider_ = std::make_unique<LocalCrashDataProvider>(std::move(settings),
                                                         writer != nullptr ? std::move(writer) : CreateDefaultCrashWriter());
    environmentName_ = config.EnvironmentName();
    SetCrashCriteria(config.GetCrashCriteria());
    SetZombieReportingEnabled(config.EnableZombieReporting());
    doNotExitEditorPlayModeOnErrors_ = config.DoNotExitEditorPlayModeOnErrors();
    // The lambda holds a bare this pointer, which is why the destructor has to take the callback
    // away again.
    provider_->SetCrashCallback(
        [this](const bool isFirstException, const bool shouldSkipCrash) { CrashTrampoline(isFirstException, shouldSkipCrash); });
}

CrashReporter::~CrashReporter() {
    // The provider's hook may be running on a logging thread; it is unhooked before the
    // callback that reaches this object goes.
    provider_->OnDisable();
    provider_->SetCrashCallback(nullptr);
}

void CrashReporter::CrashTrampoline(const bool isFirstException, const bool shouldSkipCrash) {
    if (isFirstException) {
        SetMirrorCrashReportAttribute("IsZombie", "true");
    }
    if (shouldSkipCrash) {
        SetMirrorCrashReportAttribute("CrashSkipped", "true");
        return;
    }
    // A crash in zombie mode leaves hasCrashed_ alone; a skipped one has already returned above.
    if (!ZombieReportingEnabled()) {
        hasCrashed_.store(true);
    }
}

void CrashReporter::SetZombieReportingEnabled(const bool enabled) {
    zombieReporting_.store(enabled);
    // The provider needs the setting too: it decides whether HandleLog goes on capturing after the
    // first crash.
    provider_->SetEnableZombieReporting(enabled);
}

std::shared_ptr<IMirrorClient> CrashReporter::Mirror() const {
    const std::lock_guard lock(mutex_);
    // The caller gets its own share, so the client lives until the call is over even when
    // SetMirrorClient replaces it meanwhile.
    return mirrorClient_;
}

void CrashReporter::LogBreadcrumb(const std::string& message) {
    provider_->LogBreadcrumb(message);
    if (const auto mirror = Mirror(); mirror != nullptr && mirror->SupportsBreadcrumbs()) {
        mirror->LeaveBreadcrumb(message);
    }
}

void CrashReporter::SendMessage(const std::string& message) {
    if (const auto mirror = Mirror()) {
        mirror->SendMessage(message);
    } else {
        Engine::Debug::LogWarning(SendMessageUnsupported);
    }
}

void CrashReporter::SendException(const std::exception& exception) {
    if (const auto mirror = Mirror()) {
        mirror->SendException(exception);
    } else {
        Engine::Debug::LogWarning(SendExceptionUnsupported);
    }
}

void CrashReporter::SetMirrorCrashReportAttribute(const std::string& name, const std::string& value) {
    // Without a mirror the attribute is dropped; it is not kept for a client set later.
    if (const auto mirror = Mirror()) {
        mirror->SetAttribute(AttributePrefix + name, value);
    }
}

void CrashReporter::SetMirrorClient(std::shared_ptr<IMirrorClient> client) {
    {
        const std::lock_guard lock(mutex_);
        // Copied, not moved, as client is still used below. Null removes the current mirror.
        mirrorClient_ = client;
    }
    if (client == nullptr) {
        return;
    }
    client->SetAttribute(std::string(AttributePrefix) + EnvironmentAttributeKey, environmentName_);
    client->SetAttribute(std::string(AttributePrefix) + SessionAttributeKey, Runtime::Guid::NewGuid().ToString());
    client->EnableMetrics();
}

// --- Upload ---

void CrashReporter::SetRuvoCrashReporter(std::shared_ptr<ICrashDataSender> sender) {
    const std::lock_guard lock(mutex_);
    sender_ = std::move(sender);
}

std::shared_ptr<ICrashDataSender> CrashReporter::RuvoCrashReporter() const {
    const std::lock_guard lock(mutex_);
    return sender_;
}

void CrashReporter::SetOnSendCompleted(std::function<void(bool)> onSendCompleted) {
    const std::lock_guard lock(mutex_);
    onSendCompleted_ = std::move(onSendCompleted);
}

void CrashReporter::RaiseSendCompleted(const bool result) {
    std::function<void(bool)> callback;
    {
        const std::lock_guard lock(mutex_);
        // Copied so that it runs without the lock; it may then start another batch, which stores a
        // new callback under the same mutex.
        callback = onSendCompleted_;
    }
    if (callback) {
        callback(result);
    }
}

void CrashReporter::SendCrashes(std::function<void(bool)> onSendingCompleted,
                                const std::int32_t numberOfReportsToSendInOneBatch) {
    const std::shared_ptr<ICrashDataSender> sender = RuvoCrashReporter();
    // With no usable sender the given callback is told false at once, and the stored callback of
    // an earlier batch stays as it is.
    if (sender == nullptr || !sender->IsNativeInstanceAvailable()) {
        if (onSendingCompleted) {
            onSendingCompleted(false);
        }
        return;
    }
    SetOnSendCompleted(std::move(onSendingCompleted));
    // 12 stored reports and a batch of 5 send 5; 3 stored ones send 3.
    remaining_.store(std::min(UnsyncedCrashReportsCount(), numberOfReportsToSendInOneBatch));
    SendNextReport();
}

Runtime::Task<bool> CrashReporter::SendCrashesAsync(const std::int32_t numberOfReportsToSendInOneBatch) {
    Runtime::TaskCompletionSource<bool> completion;
    SendCrashes([completion](const bool result) mutable { completion.TrySetResult(result); }, numberOfReportsToSendInOneBatch);
    return completion.Task();
}

void CrashReporter::SendNextReport() {
    const std::optional<CrashReportDto> report = provider_->GetLastCrashReportDto();
    if (!report) {
        // Nothing left to send counts as success, also when the batch began with no reports.
        RaiseSendCompleted(true);
        return;
    }
    SendReport(*report);
}

void CrashReporter::SendReport(const CrashReportDto& report) {
    const std::shared_ptr<ICrashDataSender> sender = RuvoCrashReporter();
    if (sender == nullptr || !sender->IsNativeInstanceAvailable()) {
        // Taken back (shut-down) between two reports of a batch.
        RaiseSendCompleted(false);
        return;
    }
    sender->InitCrashData(report.TimeStampUtc);
    for (const auto& [component, version] : provider_->GetCrashDataVersions()) {
        sender->AddCrashDataVersion(component, version);
    }
    sender->AddCrashDataInfo(CrashInfoIdentifier::GameVersion, report.GameVersion);
    sender->AddCrashDataInfo(CrashInfoIdentifier::OsVersion, report.OsVersion);
    sender->AddCrashDataInfo(CrashInfoIdentifier::StackTrace, report.InternalStackTrace + "\n" + report.NativeStackTrace);
    // Message a, internal message b and load address 0x10 end up as two lines: loadAddress: 0x10,
    // then a | b.
    std::string other =
        report.Message.empty() ? report.InternalMessage : report.Message + " | " + report.InternalMessage;
    if (!report.LoadAddress.empty()) {
        other = "loadAddress: " + report.LoadAddress + "\n" + other;
    }
    sender->AddCrashDataInfo(CrashInfoIdentifier::Other, other);
    if (!report.LoadAddress.empty()) {
        sender->AddCrashDataLoadAddress(ApplicationFolderName() + ":" + report.LoadAddress);
    }
    if (!report.EngineFrameworkLoadAddress.empty()) {
        sender->AddCrashDataLoadAddress("EngineFramework:" + report.EngineFrameworkLoadAddress);
    }
    std::vector<std::string> lines = report.Breadcrumbs;
    const std::vector<std::string> current = provider_->Breadcrumbs();
    lines.insert(lines.end(), current.begin(), current.end());
    // Keeps the last lines: with 7 lines and a limit of 5, entries 2 to 6 are sent. Taking the
    // smaller number keeps the unsigned subtraction below from going under zero.
    const std::size_t count = std::min(lines.size(), static_cast<std::size_t>(MaxBreadcrumbLines));
    for (std::size_t i = lines.size() - count; i < lines.size(); ++i) {
        sender->AddCrashDataLogMessage(lines[i]);
    }
    sender->SendCrashData([this](const bool success) { OnSendResult(success); });
}

void CrashReporter::OnSendResult(const bool success) {
    if (!success) {
        // The report is not cleaned up, so it stays stored and is the one the next batch begins
        // with.
        RaiseSendCompleted(false);
        return;
    }
    provider_->Cleanup();
    // fetch_sub returns the value before the subtraction: 2 left gives 1 and goes on, 1 left gives
    // 0 and ends the batch.
    if (remaining_.fetch_sub(1) - 1 <= 0) {
        RaiseSendCompleted(true);
        return;
    }
    SendNextReport();
}

}  // namespace Vesk::CrashAnalytics
