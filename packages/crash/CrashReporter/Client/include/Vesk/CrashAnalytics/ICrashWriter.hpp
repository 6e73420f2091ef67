#pragma once
// The crash writer: installs the native crash handlers and writes report files. Its five
// operations are the native writer's C entry points; the three hooks are plain C
// functions that stay valid for the life of the process.
#include <cstdint>
#include <memory>
#include <string>

namespace Vesk::CrashAnalytics {

extern "C" {
// Returns a new custom error id (UTF-8), valid until the next call on the same thread.
using LogErrorIdFn = const char* (*)();
// The client's native-crash hook. The native writer never calls it (nor the error-id hook)
// from its signal handler, where allocating or locking could hang the crashed process; a
// native crash's report carries the writer's own error id instead.
using NativeCrashHook = void (*)(const char* customErrorId);
// The writer's own log lines: size bytes at msg, not zero-terminated.
using NativeLogCallback = void (*)(const char* msg, std::int32_t size);
}

class ICrashWriter {
public:
    virtual ~ICrashWriter() = default;

    // Where the next report goes (a name "CrashReport-….json") and the facts it carries;
    // each call replaces the earlier arguments.
    virtual void InitializeCrashHandlers(const std::string& basePath, const std::string& engineVersion,
                                         const std::string& androidSdkLevel, const std::string& appVersion,
                                         bool installSignalHandler) = 0;
    virtual void Configure(LogErrorIdFn errorId, NativeCrashHook crashHook, NativeLogCallback log,
                           bool exitOnException) = 0;
    // Writes the report of a log message at the last base path; the file is complete when
    // this returns.
    virtual void SaveCrashReport(const std::string& logMessage, const std::string& stackTrace) = 0;
    // A breadcrumb's text already enclosed in double quotes.
    virtual void AddBreadcrumb(const std::string& quotedMessage) = 0;
    virtual void SimulateNativeCrash() = 0;
};

// The native writer "libcrashwriter" when it can be loaded (by absolute path, as the SDK's
// libraries are), else the managed writer. Says which in the engine log.
std::shared_ptr<ICrashWriter> CreateDefaultCrashWriter();

}  // namespace Vesk::CrashAnalytics
