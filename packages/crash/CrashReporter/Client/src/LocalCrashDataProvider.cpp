/*
 * Captures crashes from the engine log and looks after the report files until they are uploaded. A
 * counted message goes through HandleLog, which applies the criteria and skip rules, adds a
 * breadcrumb, has the writer save the report and then tells the callback. On the reading side
 * GetLastCrashReportDto loads a stored report and keeps returning that one until Cleanup deletes
 * it. The static hooks carry no object, so they reach the provider made last through instance_.
 */
#include "Vesk/CrashAnalytics/LocalCrashDataProvider.hpp"

#include <Android/CurrentActivity.hpp>
#include <Engine/SystemInfo.hpp>
#include <FileIo/FileIo.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/Guid.hpp>
#include <Runtime/SaveFile.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <new>
#include <thread>

#include <fmt/format.h>

#include "Vesk/CrashAnalytics/ManagedCrashWriter.hpp"

namespace Vesk::CrashAnalytics {

namespace {

// Far above any report the writer makes; a larger file is unreadable and is deleted.
constexpr std::uint64_t MaxReportBytes = 1u << 20;

bool Counts(const Engine::LogType type, const CrashCriteria criteria) {
    switch (type) {
        case Engine::LogType::Error: return HasFlag(criteria, CrashCriteria::ERRORS);
        case Engine::LogType::Warning: return HasFlag(criteria, CrashCriteria::WARNINGS);
        case Engine::LogType::Exception: return HasFlag(criteria, CrashCriteria::EXCEPTIONS);
        // Asserts and plain logs never count, whatever the criteria.
        case Engine::LogType::Assert:
        case Engine::LogType::Log: return false;
    }
    return false;
}

std::string LocalMinuteStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // Zero-padded to a fixed width so that names sort by time as text: five past nine ends in
    // 0905. tm_year counts from 1900 and tm_mon from 0, hence the additions.
    return fmt::format("{:04}{:02}{:02}{:02}{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min);
}

std::string ToLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](const unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Empty for a processor whose name lacks ARM; the constructor then adds no architecture entry. The
// name is upper-cased first so that arm64 and ARMv7 both match.
std::string Architecture() {
    const Engine::SystemInfoValues& system = Engine::SystemInfo::Values();
    std::string processor = system.processorType;
    std::transform(processor.begin(), processor.end(), processor.begin(),
                   [](const unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (processor.find("ARM") == std::string::npos) {
        return {};
    }
    return system.is64Bit ? "arm64-v8a" : "armv7a";
}

bool IsReportName(const std::string& name) {
    const std::string extension = std::string(".") + LocalCrashDataProvider::CrashReportExt;
    // The length is tested first so that the unsigned subtraction cannot wrap round.
    return name.starts_with(LocalCrashDataProvider::CrashReportPrefix) && name.size() >= extension.size() &&
           name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

}  // namespace

std::string LocalCrashDataProvider::NewCrashReportFileName(const std::string& localMinuteStamp) {
    return std::string(CrashReportPrefix) + localMinuteStamp + ToLower(Runtime::Guid::NewGuid().ToString()) + "." +
           CrashReportExt;
}

LocalCrashDataProvider::LocalCrashDataProvider(Settings settings, std::shared_ptr<ICrashWriter> writer)
    : appVersion_(settings.appVersion),
      crashReportDirectory_(settings.workingDirectory),
      handleNativeCrashes_(settings.enableNativeCrashReporting),
      runStamp_(LocalMinuteStamp()),
      skipReportUtil_(std::move(settings.skipReportUtil)),
      writer_(std::move(writer)),
      breadcrumbs_(std::make_unique<BreadcrumbsProvider>()),
      crashCriteria_(settings.crashCriteria) {
    if (writer_ == nullptr) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "writer");
    }
    crashDataVersions_.emplace_back(settings.appName, settings.appVersion);
    crashDataVersions_.emplace_back(settings.buildName, settings.buildVersion);
    if (const std::string architecture = Architecture(); !architecture.empty()) {
        crashDataVersions_.emplace_back(BuildArchKey, architecture);
    }
    std::filesystem::create_directories(crashReportDirectory_);
    // Needed before logging is switched on, since SetLoggingEnabled hands this path to the writer.
    currentCrashReportPath_ = NewCrashReportPath();
    RefreshCrashReportFilenames();
    logHandler_ = Engine::Debug::MessageHandler(
        [this](const std::string& logString, const std::string& stackTrace, const Engine::LogType type) {
            HandleLog(logString, stackTrace, type);
        });
    SetLoggingEnabled(true);
    instance_.store(this);
    // The exit-on-exception choice is made once, from the criteria at construction; a later
    // SetCrashCriteria does not call Configure again.
    writer_->Configure(&LogCustomErrorId, &OnNativeCrash, &LogFromNative,
                       HasFlag(crashCriteria_.load(), CrashCriteria::EXCEPTIONS));
}

LocalCrashDataProvider::~LocalCrashDataProvider() {
    SetLoggingEnabled(false);
    // A dispatch that took its list of handlers before the unhooking may still be inside
    // HandleLog on another thread.
    while (handlersInFlight_.load() > 0) {
        std::this_thread::yield();
    }
    // Cleared only while instance_ still points here, so a provider made later stays reachable for
    // the hooks. A failed exchange overwrites self, hence the local variable.
    LocalCrashDataProvider* self = this;
    instance_.compare_exchange_strong(self, nullptr);
}

std::string LocalCrashDataProvider::NewCrashReportPath() const {
    // All reports of one provider share the stamp taken at its construction, so only the GUID
    // tells their names apart.
    return (std::filesystem::path(crashReportDirectory_) / NewCrashReportFileName(runStamp_)).string();
}

void LocalCrashDataProvider::SetLoggingEnabled(const bool enabled) {
    if (!enabled) {
        // The exchange lets only a real change through, so a repeated call neither adds the
        // handler twice nor removes it twice.
        if (loggingEnabled_.exchange(false)) {
            Engine::Debug::logMessageReceivedThreaded -= logHandler_;
        }
        return;
    }
    if (!loggingEnabled_.exchange(true)) {
        Engine::Debug::logMessageReceivedThreaded += logHandler_;
    }
    // Runs on each enabling, also when logging was on already, so the writer is given the current
    // path again.
    InitializeWriter(CurrentCrashReportPath());
}

void LocalCrashDataProvider::InitializeWriter(const std::string& path) {
    writer_->InitializeCrashHandlers(path, EngineVersion, "os_version_android_" + std::to_string(Android::CurrentActivity::SdkInt()),
                                     appVersion_, handleNativeCrashes_);
}

std::string LocalCrashDataProvider::CurrentCrashReportPath() const {
    const std::lock_guard lock(writeMutex_);
    return currentCrashReportPath_;
}

std::string LocalCrashDataProvider::ReadingCrashReportPath() const {
    const std::lock_guard lock(filesMutex_);
    return readingCrashReportPath_;
}

ICrashDataProvider::CrashCallback LocalCrashDataProvider::Callback() const {
    const std::lock_guard lock(callbackMutex_);
    return crashCallback_;
}

void LocalCrashDataProvider::SetCrashCallback(CrashCallback callback) {
    const std::lock_guard lock(callbackMutex_);
    crashCallback_ = std::move(callback);
}

void LocalCrashDataProvider::HandleLog(const std::string& logString, const std::string& stackTrace,
                                       const Engine::LogType type) {
    // Made before any test so that the destructor waits for this call as well.
    const InFlight inFlight(handlersInFlight_);
    const bool zombie = zombieReporting_.load();
    // Once a first crash is claimed, later ones stop here unless zombie mode is on. The mode is
    // read once, so the check further down works with the same answer.
    if (!Counts(type, crashCriteria_.load()) || (uncaughtExceptionHasOccurred_.load() && !zombie)) {
        return;
    }
    const std::optional<SkipCrashConfig> rule =
        skipReportUtil_ != nullptr ? skipReportUtil_->GetSkipConfig(logString) : std::nullopt;
    // A matching rule has two strengths. With doNotReport the message ends here; without it the
    // report is written, but the first-crash flag stays unclaimed and the callback gets false,
    // true.
    if (rule && rule->doNotReport) {
        return;
    }
    bool isFirstException = false;
    if (!rule) {
        // Claimed before the report is written: without zombie mode, of several threads
        // crashing at once only the one that claims the first crash writes a report.
        isFirstException = !uncaughtExceptionHasOccurred_.exchange(true);
        if (!isFirstException && !zombie) {
            return;
        }
    }
    // Added before the write so that the writer has this breadcrumb when it saves the report.
    LogBreadcrumb(std::string("Crashing on Engine ") + Engine::LogTypeName(type));
    WriteReport(logString, stackTrace);
    RefreshCrashReportFilenames();
    // A copy is called with no lock of this class held, so the callback may call back into the
    // provider.
    if (const CrashCallback callback = Callback()) {
        callback(isFirstException, rule.has_value());
    }
}

void LocalCrashDataProvider::WriteReport(const std::string& logString, const std::string& stackTrace) {
    const std::lock_guard lock(writeMutex_);
    // The report goes to the path the writer was given last, and only then does the path move on.
    // One lock covers both steps, or a second thread could save to a path that has just been used.
    writer_->SaveCrashReport(logString, stackTrace);
    currentCrashReportPath_ = NewCrashReportPath();
    // The path is passed directly: CurrentCrashReportPath would lock writeMutex_ a second time on
    // this thread.
    InitializeWriter(currentCrashReportPath_);
}

void LocalCrashDataProvider::LogBreadcrumb(const std::string& message) {
    const Breadcrumb crumb = breadcrumbs_->LogBreadcrumb(message);
    // The crumb's message is escaped already, so putting quotes round the text is enough here.
    writer_->AddBreadcrumb("\"" + crumb.ToString() + "\"");
}

void LocalCrashDataProvider::ForceHardCrash() { writer_->SimulateNativeCrash(); }

void LocalCrashDataProvider::ForceIgnoredError() { throw Runtime::Exception(IgnoredErrorMessage); }

void LocalCrashDataProvider::ForceSoftCrash() { throw std::bad_alloc(); }

void LocalCrashDataProvider::ForceHandleExceptionLog(const std::string& logString, const std::string& stackTrace) {
    HandleLog(logString, stackTrace, Engine::LogType::Exception);
}

// --- Native hooks ---

const char* LocalCrashDataProvider::LogCustomErrorId() {
    // Kept per thread so that the returned pointer stays valid after the return, until the same
    // thread asks again.
    thread_local std::string answer;
    LocalCrashDataProvider* const provider = instance_.load();
    if (provider == nullptr) {
        answer = ProviderMissingErrorId;
    } else if (!provider->Callback()) {
        // Without a callback the answer is empty and no breadcrumb is left.
        answer.clear();
    } else {
        answer = ToLower(Runtime::Guid::NewGuid().ToString());
        provider->LogBreadcrumb("Custom Error Id: " + answer);
    }
    return answer.c_str();
}

void LocalCrashDataProvider::OnNativeCrash(const char* /*customErrorId*/) {
    LocalCrashDataProvider* const provider = instance_.load();
    // Claimed by exchange, so the callback hears of at most one native crash per provider. This
    // flag is separate from the first-crash flag that HandleLog claims.
    if (provider == nullptr || provider->crashCallbackHandled_.exchange(true)) {
        return;
    }
    if (const CrashCallback callback = provider->Callback()) {
        callback(true, false);
    }
}

void LocalCrashDataProvider::LogFromNative(const char* msg, const std::int32_t size) {
    // The writer's own lines are read and dropped.
    if (msg != nullptr && size > 0) {
        [[maybe_unused]] const std::string line(msg, static_cast<std::size_t>(size));
    }
}

// --- Report files ---

void LocalCrashDataProvider::RefreshCrashReportFilenames() {
    // The folder is read without the lock and the finished list replaces the old one in a single
    // step, so readers never see half a list.
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(crashReportDirectory_)) {
        std::error_code error;
        if (!entry.is_regular_file(error)) {
            continue;
        }
        std::string name = entry.path().filename().string();
        if (IsReportName(name)) {
            names.push_back(std::move(name));
        }
    }
    // Descending order puts the latest minute stamp first; reports with the same stamp follow by
    // GUID, not by time.
    std::sort(names.begin(), names.end(), std::greater<>());
    const std::lock_guard lock(filesMutex_);
    crashReportFilenames_ = std::move(names);
}

std::int32_t LocalCrashDataProvider::GetCrashReportsDtoCount() const {
    const std::lock_guard lock(filesMutex_);
    return static_cast<std::int32_t>(crashReportFilenames_.size());
}

std::optional<CrashReportDto> LocalCrashDataProvider::GetCrashReportDto() {
    // Logged once the list is released: a logging thread may be waiting for it inside the
    // engine's log dispatch.
    std::vector<std::string> deleted;
    std::optional<CrashReportDto> found;
    {
        const std::lock_guard lock(filesMutex_);
        while (!found && !crashReportFilenames_.empty()) {
            // A report that loads stays at the front until Cleanup; an empty or unreadable one is
            // taken off. Each pass therefore ends the loop or shortens the list.
            const std::string name = crashReportFilenames_.front();
            readingCrashReportPath_ = (std::filesystem::path(crashReportDirectory_) / name).string();
            const FileIo::ReadResult read = FileIo::ReadBounded(readingCrashReportPath_, MaxReportBytes);
            if (read.Ok() && read.content.empty()) {
                // Possibly still being written: kept, and listed again next time.
                crashReportFilenames_.erase(crashReportFilenames_.begin());
                continue;
            }
            try {
                if (!read.Ok()) {
                    // Thrown so that a failed read shares the handler of a failed parse: the file
                    // is deleted and the reason kept for the log.
                    throw Runtime::Exception(read.error);
                }
                lastCrashReportDto_ = CrashReportDto::FromJson(read.content, readingCrashReportPath_);
                found = lastCrashReportDto_;
            } catch (const std::exception& error) {
                deleted.emplace_back(error.what());
                std::error_code ignored;
                std::filesystem::remove(readingCrashReportPath_, ignored);
                crashReportFilenames_.erase(crashReportFilenames_.begin());
            }
        }
    }
    for (const std::string& reason : deleted) {
        Engine::Debug::LogWarning("CrashReporter: deleted an unreadable report: " + reason);
    }
    return found;
}

std::optional<CrashReportDto> LocalCrashDataProvider::GetLastCrashReportDto() {
    {
        const std::lock_guard lock(filesMutex_);
        // The loaded report is handed out until Cleanup, so after a failed upload the same one is
        // tried again.
        if (lastCrashReportDto_) {
            return lastCrashReportDto_;
        }
    }
    // Called once the lock is released, as it takes filesMutex_ itself.
    return GetCrashReportDto();
}

void LocalCrashDataProvider::Cleanup() {
    const std::lock_guard lock(filesMutex_);
    // Nothing has been read yet, so there is no file to delete.
    if (readingCrashReportPath_.empty()) {
        return;
    }
    std::error_code ignored;
    // A file already gone is no error; the cached report and the list entry are dropped all the
    // same. The next GetLastCrashReportDto then moves on to another file.
    std::filesystem::remove(readingCrashReportPath_, ignored);
    lastCrashReportDto_.reset();
    const std::string name = std::filesystem::path(readingCrashReportPath_).filename().string();
    std::erase(crashReportFilenames_, name);
}

void LocalCrashDataProvider::SaveCrashReport(const std::string& logString, const std::string& stackTrace,
                                             const std::string& osVersion) {
    CrashReportDto report;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Adding 500 before the division rounds to the nearest second: 1499 ms give 1, 1500 ms give 2.
    report.TimeStampUtc = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + 500) / 1000;
    report.OsVersion = osVersion;
    report.GameVersion = appVersion_;
    report.EngineName = ManagedCrashWriter::EngineName;
    report.EngineVersion = EngineVersion;
    report.Message = logString;
    report.InternalMessage = logString;
    report.InternalStackTrace = stackTrace;
    report.Breadcrumbs = breadcrumbs_->GetBreadcrumbs();
    const std::string path = CurrentCrashReportPath();
    const std::lock_guard lock(locker_);
    Runtime::WriteFileAtomically(path, report.ToJson());
}

}  // namespace Vesk::CrashAnalytics
