/*
 * Implements the sinks that print to standard output and to the engine's log. Both receive
 * finished text, since AbstractLogger has already resolved format calls, and both add the logger's
 * name. The console sink also writes the level into the line, while the engine sink expresses it
 * by the engine function it calls.
 */
#include <Engine/Debug.hpp>
#include <Runtime/Format.hpp>

#include <cstdio>
#include <string>

#include "Vesk/Logging/Loggers/ConsoleLogger.hpp"
#include "Vesk/Logging/Loggers/EngineLogger.hpp"

namespace Vesk::Logging::Loggers {

namespace {

void PrintLine(std::string_view format, std::string_view fullName, std::string_view message) {
    const std::string line = Runtime::Format(format, fullName, message);
    // Writes by length, so a percent sign or a zero byte in the message has no special effect.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Flushing after each line keeps it from being lost in the buffer if the process ends
    // abruptly.
    std::fflush(stdout);
}

std::string Tagged(std::string_view fullName, std::string_view message) {
    return std::string(fullName) + ": " + std::string(message);
}

}  // namespace

void ConsoleLogger::Debug(const Engine::Object*, std::string_view fullName, std::string_view message) {
    PrintLine("[DEBUG] {0}: {1}", fullName, message);
}
void ConsoleLogger::Info(const Engine::Object*, std::string_view fullName, std::string_view message) {
    PrintLine("[INFO] {0}: {1}", fullName, message);
}
void ConsoleLogger::Warn(const Engine::Object*, std::string_view fullName, std::string_view message) {
    PrintLine("[WARN] {0}: {1}", fullName, message);
}
void ConsoleLogger::Error(const Engine::Object*, std::string_view fullName, std::string_view message) {
    PrintLine("[ERROR] {0}: {1}", fullName, message);
}

// Debug and Info use the same engine call and the tag does not hold the level, so their entries
// look alike.
void EngineLogger::Debug(const Engine::Object* context, std::string_view fullName, std::string_view message) {
    Engine::Debug::Log(Tagged(fullName, message), context);
}
void EngineLogger::Info(const Engine::Object* context, std::string_view fullName, std::string_view message) {
    Engine::Debug::Log(Tagged(fullName, message), context);
}
void EngineLogger::Warn(const Engine::Object* context, std::string_view fullName, std::string_view message) {
    Engine::Debug::LogWarning(Tagged(fullName, message), context);
}
void EngineLogger::Error(const Engine::Object* context, std::string_view fullName, std::string_view message) {
    Engine::Debug::LogError(Tagged(fullName, message), context);
}

}  // namespace Vesk::Logging::Loggers
