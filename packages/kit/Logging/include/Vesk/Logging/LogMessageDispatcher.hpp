#pragma once
// Hands one message to every registered sink, in registration order, or to the
// engine's log (without the name) while no sink is registered. A destroyed context
// counts as none. An exception thrown by a sink ends the dispatch.
#include <string_view>

#include "Vesk/Logging/ILogger.hpp"
#include "Vesk/Logging/LogLevel.hpp"

namespace Vesk::Logging {

class LogMessageDispatcher {
public:
    static void Write(LogLevel level, const Engine::Object* context, std::string_view fullName,
                      std::string_view message);
    static void WriteFormat(LogLevel level, const Engine::Object* context, std::string_view fullName,
                            std::string_view format, FormatArgs args);

    static void Debug(std::string_view fullName, std::string_view message) { Debug(nullptr, fullName, message); }
    static void Debug(const Engine::Object* context, std::string_view fullName, std::string_view message) {
        Write(LogLevel::Debug, context, fullName, message);
    }
    static void Info(std::string_view fullName, std::string_view message) { Info(nullptr, fullName, message); }
    static void Info(const Engine::Object* context, std::string_view fullName, std::string_view message) {
        Write(LogLevel::Info, context, fullName, message);
    }
    static void Warn(std::string_view fullName, std::string_view message) { Warn(nullptr, fullName, message); }
    static void Warn(const Engine::Object* context, std::string_view fullName, std::string_view message) {
        Write(LogLevel::Warn, context, fullName, message);
    }
    static void Error(std::string_view fullName, std::string_view message) { Error(nullptr, fullName, message); }
    static void Error(const Engine::Object* context, std::string_view fullName, std::string_view message) {
        Write(LogLevel::Error, context, fullName, message);
    }
};

}  // namespace Vesk::Logging
