/*
 * Filters messages by the shared log level, adds the prefix and colour tags, and hands them to the
 * engine's log.
 */
#include "Mirel/MirelConsole.hpp"

#include <Engine/Debug.hpp>

#include <string>

namespace Mirel {

void MirelConsole::Log(const std::string_view message) {
    if (logLevel_ == LogLevel::Info) {
        Engine::Debug::Log("[Mirel]: " + std::string(message));
    }
}

void MirelConsole::LogWarning(const std::string_view message) {
    if (logLevel_ == LogLevel::Info || logLevel_ == LogLevel::Warning) {
        Engine::Debug::LogWarning("<color=yellow>[Mirel]: " + std::string(message) + "</color>");
    }
}

void MirelConsole::LogError(const std::string_view message) {
    // Relies on the order of the enumerators: Nothing (3) lies above Error (2) and so fails the
    // test.
    if (logLevel_ <= LogLevel::Error) {
        Engine::Debug::LogError("<color=red>[Mirel]: " + std::string(message) + "</color>");
    }
}

}  // namespace Mirel
