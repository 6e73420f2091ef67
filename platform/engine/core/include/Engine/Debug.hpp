#pragma once
// The engine log. Lines go to the console (stderr, switchable) and to the message
// events: logMessageReceivedThreaded on the thread that logged, logMessageReceived on
// the main thread (lines logged elsewhere reach it through the main-thread queue).
// The engine installs this log as the runtime's log sink.
#include <Runtime/Delegate.hpp>

#include <exception>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace Engine {

class Object;

// Numbering kept stable: stored and compared as integers by listeners.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type) noexcept;

// The logger's switches.
struct LoggerSettings {
    // When false nothing is logged: no console line, no events.
    bool logEnabled = true;
    // Lines below this severity are dropped (Log lets everything through).
    LogType filterLogType = LogType::Log;
};

class Debug {
public:
    using MessageHandler = Runtime::Delegate<void(const std::string& condition, const std::string& stackTrace, LogType type)>;

    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    static void LogException(const std::exception& error, const Object* context = nullptr);
    static void LogException(const std::exception_ptr& error, const Object* context = nullptr);
    static void Log(LogType type, std::string_view message, const Object* context = nullptr);
    // Logs "Assertion failed" (or the message) as an Assert line when the condition is false.
    static void Assert(bool condition, std::string_view message = {}, const Object* context = nullptr);

    template <typename... A>
    static void LogFormat(fmt::format_string<A...> format, A&&... args) {
        Log(fmt::format(format, std::forward<A>(args)...));
    }
    template <typename... A>
    static void LogWarningFormat(fmt::format_string<A...> format, A&&... args) {
        LogWarning(fmt::format(format, std::forward<A>(args)...));
    }
    template <typename... A>
    static void LogErrorFormat(fmt::format_string<A...> format, A&&... args) {
        LogError(fmt::format(format, std::forward<A>(args)...));
    }

    static LoggerSettings& Logger() noexcept;

    // Console output (stderr) on or off; tests switch it off and read the events.
    static void SetConsoleOutput(bool enabled) noexcept;

    // (condition, stackTrace, type) on the main thread.
    static Runtime::Event<const std::string&, const std::string&, LogType> logMessageReceived;
    // The same on the logging thread, at once. Handlers must be thread-safe.
    static Runtime::Event<const std::string&, const std::string&, LogType> logMessageReceivedThreaded;

    // Makes this log the runtime's sink (done by the engine at start-up and on Reset).
    static void InstallAsRuntimeSink();
};

}  // namespace Engine
