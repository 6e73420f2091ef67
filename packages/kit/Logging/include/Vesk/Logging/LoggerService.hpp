#pragma once
// The process-wide list of sinks, and the relay of the engine's own log into them.
#include <Engine/Debug.hpp>

#include <memory>
#include <string>
#include <vector>

#include "Vesk/Logging/ILogger.hpp"

namespace Vesk::Logging {

class LoggerService {
public:
    // Appends a sink unless the list already holds it.
    static void Add(std::shared_ptr<ILogger> logger);

    // Empties the list and removes one relay subscription from the engine's log.
    static void Shutdown();

    // Adds one subscription of the relay to the engine's main-thread log callback.
    static void ReceiveEngineLog();

    // The relay: an engine log line goes to the sinks under the name read from its
    // stack trace ("Engine" when there is none), with the engine's own log switched
    // off meanwhile so nothing loops back.
    static void OnLogMessageReceived(const std::string& condition, const std::string& stackTrace,
                                     Engine::LogType type);

    static const std::vector<std::shared_ptr<ILogger>>& Loggers();
};

}  // namespace Vesk::Logging
