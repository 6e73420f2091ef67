/*
 * Sends log calls through one Dispatch, which filters by severity, writes to stderr, then raises
 * the threaded event on the calling thread and the plain event on the main thread, either directly
 * or through its queue. A per-thread depth counter stops handlers that log from raising the events
 * again. Runtime's own log lines join the same path once InstallAsRuntimeSink has run.
 */
#include "Engine/Debug.hpp"

#include <Runtime/Log.hpp>
#include <Runtime/MainThreadQueue.hpp>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "Engine/Object.hpp"

namespace Engine {

Runtime::Event<const std::string&, const std::string&, LogType> Debug::logMessageReceived;
Runtime::Event<const std::string&, const std::string&, LogType> Debug::logMessageReceivedThreaded;

namespace {

std::atomic<bool> consoleOutput{true};
std::mutex dispatchMutex;
// A handler that logs must not re-enter the events on the same thread.
thread_local int dispatchDepth = 0;

// Lower is more severe: Exception and Error first, Log last.
int Severity(LogType type) {
    switch (type) {
        case LogType::Exception: return 0;
        case LogType::Error: return 1;
        case LogType::Assert: return 2;
        case LogType::Warning: return 3;
        case LogType::Log: return 4;
    }
    return 4;
}

void WriteConsole(LogType type, const std::string& message) {
    // Relaxed order is enough because the flag guards no other data.
    if (!consoleOutput.load(std::memory_order_relaxed)) {
        return;
    }
    const char* prefix = "";
    switch (type) {
        case LogType::Warning: prefix = "Warning: "; break;
        case LogType::Error: prefix = "Error: "; break;
        case LogType::Assert: prefix = "Assert: "; break;
        case LogType::Exception: prefix = "Exception: "; break;
        case LogType::Log: break;
    }
    std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}

void Dispatch(LogType type, std::string message) {
    LoggerSettings& settings = Debug::Logger();
    // With the filter at Warning (3), an Error (1) passes and a Log (4) is dropped before it
    // reaches the console or the events.
    if (!settings.logEnabled || Severity(type) > Severity(settings.filterLogType)) {
        return;
    }
    WriteConsole(type, message);
    // Tested after the console write, so a message logged by a handler is still printed but goes
    // no further.
    if (dispatchDepth > 0) {
        return;
    }
    ++dispatchDepth;
    static const std::string noStackTrace;
    try {
        {
            // The lock is held while handlers run, so handlers on different threads take turns. It
            // is not recursive: the depth check above is what keeps a handler that logs from
            // locking it twice.
            const std::lock_guard lock(dispatchMutex);
            Debug::logMessageReceivedThreaded.Invoke(message, noStackTrace, type);
        }
        Runtime::MainThreadQueue& queue = Runtime::MainThreadQueue::Instance();
        if (queue.IsMainThread()) {
            Debug::logMessageReceived.Invoke(message, noStackTrace, type);
        } else {
            // The closure owns the message because it runs after this call has returned. It counts
            // depth again because the counter is per thread, and the main thread's is not the one
            // raised here. noStackTrace is static, so it needs no capture.
            queue.Post([message = std::move(message), type] {
                ++dispatchDepth;
                try {
                    Debug::logMessageReceived.Invoke(message, noStackTrace, type);
                } catch (...) {
                    // Depth is restored before the exception goes on to whoever drains the queue;
                    // otherwise later messages on the main thread would never reach the events.
                    --dispatchDepth;
                    throw;
                }
                --dispatchDepth;
            });
        }
    } catch (...) {
        // A failing listener must not break the code that logged.
        --dispatchDepth;
        return;
    }
    --dispatchDepth;
}

}  // namespace

const char* LogTypeName(LogType type) noexcept {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

LoggerSettings& Debug::Logger() noexcept {
    static LoggerSettings settings;
    return settings;
}

void Debug::SetConsoleOutput(bool enabled) noexcept { consoleOutput.store(enabled, std::memory_order_relaxed); }

void Debug::Log(LogType type, std::string_view message, const Object* /*context*/) {
    Dispatch(type, std::string(message));
}

void Debug::Log(std::string_view message, const Object* context) { Log(LogType::Log, message, context); }

void Debug::LogWarning(std::string_view message, const Object* context) { Log(LogType::Warning, message, context); }

void Debug::LogError(std::string_view message, const Object* context) { Log(LogType::Error, message, context); }

void Debug::LogException(const std::exception& error, const Object* context) {
    Log(LogType::Exception, error.what(), context);
}

void Debug::LogException(const std::exception_ptr& error, const Object* context) {
    // Rethrowing a null exception_ptr is undefined, so it is turned away first. Rethrowing is how
    // the held exception's type, and with it its text, is recovered.
    if (!error) {
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        LogException(e, context);
    } catch (...) {
        Log(LogType::Exception, "unknown exception", context);
    }
}

void Debug::Assert(bool condition, std::string_view message, const Object* context) {
    if (!condition) {
        Log(LogType::Assert, message.empty() ? std::string_view("Assertion failed") : message, context);
    }
}

// Runtime messages then obey the same filter, console switch and events as the engine's own. The
// engine loop installs this on its first frame and again on Reset.
void Debug::InstallAsRuntimeSink() {
    Runtime::SetLogSink([](Runtime::LogLevel level, std::string_view text) {
        switch (level) {
            case Runtime::LogLevel::Info: Debug::Log(text); break;
            case Runtime::LogLevel::Warning: Debug::LogWarning(text); break;
            case Runtime::LogLevel::Error: Debug::LogError(text); break;
        }
    });
}

}  // namespace Engine
