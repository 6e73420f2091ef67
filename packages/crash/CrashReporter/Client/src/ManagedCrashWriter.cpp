/*
 * Keeps the path, version texts, callbacks and breadcrumbs it is given in memory, and turns them
 * into a JSON report when an error is saved or a native crash is simulated. Both routes end in
 * WriteReport, which adds the time and system facts and replaces the file at the base path. One
 * mutex guards the shared state across threads. InitializeCrashHandlers must have supplied a
 * non-empty path first, or a report is dropped without a message.
 */
#include "Vesk/CrashAnalytics/ManagedCrashWriter.hpp"

#include <Engine/SystemInfo.hpp>
#include <Runtime/SaveFile.hpp>

#include <chrono>

#include <nlohmann/json.hpp>

#include "Vesk/CrashAnalytics/CrashReportDto.hpp"

namespace Vesk::CrashAnalytics {

namespace {

// The client hands breadcrumbs as JSON string literals; one that is not (a control
// character in the message) is kept as it came, without its quotes.
std::string Unquote(const std::string& quoted) {
    // Parsing also resolves escapes, so a literal holding \n yields a real line break. Valid JSON
    // that is not a string, such as 42, falls through and is returned unchanged.
    try {
        const nlohmann::json value = nlohmann::json::parse(quoted);
        if (value.is_string()) {
            return value.get<std::string>();
        }
    } catch (const nlohmann::json::exception&) {
    }
    // The size test keeps a lone quote mark, which is both front and back, from being taken for a
    // pair.
    if (quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"') {
        return quoted.substr(1, quoted.size() - 2);
    }
    return quoted;
}

}  // namespace

void ManagedCrashWriter::InitializeCrashHandlers(const std::string& basePath, const std::string& engineVersion,
                                                 const std::string& /*androidSdkLevel*/, const std::string& appVersion,
                                                 bool /*installSignalHandler*/) {
    const std::lock_guard lock(mutex_);
    basePath_ = basePath;
    engineVersion_ = engineVersion;
    appVersion_ = appVersion;
}

void ManagedCrashWriter::Configure(const LogErrorIdFn errorId, const NativeCrashHook crashHook,
                                   NativeLogCallback /*log*/, bool /*exitOnException*/) {
    const std::lock_guard lock(mutex_);
    errorId_ = errorId;
    crashHook_ = crashHook;
}

void ManagedCrashWriter::SaveCrashReport(const std::string& logMessage, const std::string& stackTrace) {
    WriteReport(logMessage, stackTrace, std::string());
}

void ManagedCrashWriter::AddBreadcrumb(const std::string& quotedMessage) {
    std::string line = Unquote(quotedMessage);
    const std::lock_guard lock(mutex_);
    breadcrumbs_.push_back(std::move(line));
}

void ManagedCrashWriter::SimulateNativeCrash() {
    LogErrorIdFn errorId = nullptr;
    NativeCrashHook hook = nullptr;
    {
        // The callbacks are copied out so that neither runs under the lock: WriteReport takes the
        // same mutex, and a callback may call back into this writer.
        const std::lock_guard lock(mutex_);
        errorId = errorId_;
        hook = crashHook_;
    }
    const char* const id = errorId != nullptr ? errorId() : nullptr;
    const std::string customErrorId = id != nullptr ? id : "";
    // The report comes before the hook, so it does not depend on the hook returning.
    WriteReport(SimulatedCrashMessage, std::string(), "custom error id: " + customErrorId);
    if (hook != nullptr) {
        hook(customErrorId.c_str());
    }
}

std::string ManagedCrashWriter::BasePath() const {
    const std::lock_guard lock(mutex_);
    return basePath_;
}

void ManagedCrashWriter::WriteReport(const std::string& message, const std::string& stackTrace,
                                     const std::string& nativeStackTrace) {
    CrashReportDto report;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    report.TimeStampUtc = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    report.OsVersion = Engine::SystemInfo::operatingSystem();
    report.EngineName = EngineName;
    report.Message = message;
    report.InternalMessage = message;
    report.InternalStackTrace = stackTrace;
    report.NativeStackTrace = nativeStackTrace;
    // The lock is held through the write: reports of several threads at one path replace
    // each other whole, never interleaved.
    const std::lock_guard lock(mutex_);
    // basePath_ is used as the report file itself, not as a folder, so an empty one leaves nowhere
    // to write.
    if (basePath_.empty()) {
        return;
    }
    report.GameVersion = appVersion_;
    report.EngineVersion = engineVersion_;
    // Copied, not cleared: a later report repeats these breadcrumbs along with newer ones.
    report.Breadcrumbs = breadcrumbs_;
    Runtime::WriteFileAtomically(basePath_, report.ToJson());
}

}  // namespace Vesk::CrashAnalytics
