/*
 * Holds the one list of sinks and delivers messages to it. LoggerService fills and empties the
 * list, and LogMessageDispatcher walks it, so both are implemented here around the same local
 * function. Logger calls arrive at Write or WriteFormat; engine log lines arrive through the
 * relay, which names them and sends them into Write. The list has no lock and is walked in place,
 * so a sink must not add sinks or shut the service down while it is being called.
 */
#include "Vesk/Logging/LoggerService.hpp"

#include <Engine/Object.hpp>
#include <Runtime/Exceptions.hpp>

#include <algorithm>

#include "Vesk/Logging/LogMessageDispatcher.hpp"

namespace Vesk::Logging {

namespace {

// A function-local static is built on first use, so a sink can be added during static
// initialisation of another source file.
std::vector<std::shared_ptr<ILogger>>& Sinks() {
    static std::vector<std::shared_ptr<ILogger>> sinks;
    return sinks;
}

void RelayHandler(const std::string& condition, const std::string& stackTrace, Engine::LogType type) {
    LoggerService::OnLogMessageReceived(condition, stackTrace, type);
}

// Add and Remove are given this same object, so both name the same handler.
const Engine::Debug::MessageHandler& Relay() {
    static const Engine::Debug::MessageHandler relay(&RelayHandler);
    return relay;
}

// The name of an engine log line: the first frame line of its stack trace up to ":".
std::string RelayedName(const std::string& stackTrace) {
    if (stackTrace.empty()) {
        return "Engine";
    }
    const std::size_t feed = stackTrace.find('\n');
    std::string_view rest(stackTrace);
    // Drops the first line when there is more than one: "Debug:Log\nShop.Basket:Add" leaves
    // "Shop.Basket:Add" and yields "Shop.Basket". A trace of one line is used as it stands.
    if (feed != std::string::npos) {
        rest.remove_prefix(feed + 1);
    }
    const std::size_t colon = rest.find(':');
    if (colon != std::string_view::npos) {
        return std::string(rest.substr(0, colon));
    }
    // No ":" in the frame: the whole line names it.
    return std::string(rest.substr(0, rest.find('\n')));
}

// Switches the engine's log off for a scope and restores the previous setting.
class EngineLogMuted {
public:
    // The old setting is read before the body overwrites it. Restoring that value, not true, keeps
    // a log that was already off switched off.
    EngineLogMuted() : previous_(Engine::Debug::Logger().logEnabled) { Engine::Debug::Logger().logEnabled = false; }
    ~EngineLogMuted() { Engine::Debug::Logger().logEnabled = previous_; }
    // A copy would restore the setting a second time, at the end of its own life.
    EngineLogMuted(const EngineLogMuted&) = delete;
    EngineLogMuted& operator=(const EngineLogMuted&) = delete;

private:
    bool previous_;
};

}  // namespace

void LoggerService::Add(std::shared_ptr<ILogger> logger) {
    auto& sinks = Sinks();
    // Compares pointers, so the same object is kept once while two separate sinks of one class are
    // both kept. A null pointer is ignored, which lets the dispatch loops call sinks without a
    // check.
    if (logger == nullptr || std::find(sinks.begin(), sinks.end(), logger) != sinks.end()) {
        return;
    }
    sinks.push_back(std::move(logger));
}

void LoggerService::Shutdown() {
    // Releases the list's share of each sink; one held elsewhere lives on. Later messages go to
    // the engine's log again.
    Sinks().clear();
    Engine::Debug::logMessageReceived.Remove(Relay());
}

// Does not check for an earlier subscription, so call it once for each Shutdown.
void LoggerService::ReceiveEngineLog() { Engine::Debug::logMessageReceived.Add(Relay()); }

const std::vector<std::shared_ptr<ILogger>>& LoggerService::Loggers() { return Sinks(); }

void LoggerService::OnLogMessageReceived(const std::string& condition, const std::string& stackTrace,
                                         Engine::LogType type) {
    const std::string name = RelayedName(stackTrace);
    // Must stand before the dispatch, since a sink or the fallback in Write may log to the engine.
    // The destructor also runs when a sink or the default case below throws.
    const EngineLogMuted muted;
    switch (type) {
        case Engine::LogType::Warning: LogMessageDispatcher::Warn(name, condition); break;
        case Engine::LogType::Log: LogMessageDispatcher::Info(name, condition); break;
        // Errors, failed asserts and exceptions share one level, so a sink cannot tell them apart.
        case Engine::LogType::Error:
        case Engine::LogType::Assert:
        case Engine::LogType::Exception: LogMessageDispatcher::Error(name, condition); break;
        default:
            throw Runtime::ArgumentOutOfRangeException("Specified argument was out of the range of valid values.",
                                                       "type");
    }
}

void LogMessageDispatcher::Write(LogLevel level, const Engine::Object* context, std::string_view fullName,
                                 std::string_view message) {
    const auto& sinks = Sinks();
    // Debug and Info share the engine's plain log call. No return is needed, because the loop
    // below has nothing to walk.
    if (sinks.empty()) {
        switch (level) {
            case LogLevel::Debug:
            case LogLevel::Info: Engine::Debug::Log(message); break;
            case LogLevel::Warn: Engine::Debug::LogWarning(message); break;
            case LogLevel::Error: Engine::Debug::LogError(message); break;
        }
    }
    // Settled once, so each sink gets the same answer. IsAlive is called on the object, so a
    // non-null context must still point to one.
    const Engine::Object* const live = context != nullptr && context->IsAlive() ? context : nullptr;
    for (const auto& sink : sinks) {
        switch (level) {
            case LogLevel::Debug: live ? sink->Debug(live, fullName, message) : sink->Debug(fullName, message); break;
            case LogLevel::Info: live ? sink->Info(live, fullName, message) : sink->Info(fullName, message); break;
            case LogLevel::Warn: live ? sink->Warn(live, fullName, message) : sink->Warn(fullName, message); break;
            case LogLevel::Error: live ? sink->Error(live, fullName, message) : sink->Error(fullName, message); break;
        }
    }
}

void LogMessageDispatcher::WriteFormat(LogLevel level, const Engine::Object* context, std::string_view fullName,
                                       std::string_view format, FormatArgs args) {
    const auto& sinks = Sinks();
    if (sinks.empty()) {
        // Text is built here only for the fallback. Registered sinks receive the raw format and
        // arguments and each format for themselves, so both must stay valid until the last one
        // returns.
        const std::string text = Runtime::FormatList(format, args);
        switch (level) {
            case LogLevel::Debug:
            case LogLevel::Info: Engine::Debug::Log(text); break;
            case LogLevel::Warn: Engine::Debug::LogWarning(text); break;
            case LogLevel::Error: Engine::Debug::LogError(text); break;
        }
    }
    const Engine::Object* const live = context != nullptr && context->IsAlive() ? context : nullptr;
    for (const auto& sink : sinks) {
        switch (level) {
            case LogLevel::Debug:
                live ? sink->DebugFormat(live, fullName, format, args) : sink->DebugFormat(fullName, format, args);
                break;
            case LogLevel::Info:
                live ? sink->InfoFormat(live, fullName, format, args) : sink->InfoFormat(fullName, format, args);
                break;
            case LogLevel::Warn:
                live ? sink->WarnFormat(live, fullName, format, args) : sink->WarnFormat(fullName, format, args);
                break;
            case LogLevel::Error:
                live ? sink->ErrorFormat(live, fullName, format, args) : sink->ErrorFormat(fullName, format, args);
                break;
        }
    }
}

}  // namespace Vesk::Logging
