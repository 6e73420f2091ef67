/*
 * Accepts messages and does nothing with them; once registered, it also makes the sink list
 * non-empty, which ends the dispatcher's fallback to the engine's log.
 */
#pragma once
// Drops every message.
#include "Vesk/Logging/Loggers/AbstractLogger.hpp"

namespace Vesk::Logging::Loggers {

class NullLogger final : public AbstractLogger {
public:
    using AbstractLogger::Debug;
    using AbstractLogger::Error;
    using AbstractLogger::Info;
    using AbstractLogger::Warn;
    // Format calls still build their text in AbstractLogger before it is dropped here.
    void Debug(const Engine::Object*, std::string_view, std::string_view) override {}
    void Info(const Engine::Object*, std::string_view, std::string_view) override {}
    void Warn(const Engine::Object*, std::string_view, std::string_view) override {}
    void Error(const Engine::Object*, std::string_view, std::string_view) override {}
};

}  // namespace Vesk::Logging::Loggers
