#pragma once
// The console's log list, oldest first and without limit; tells listeners of new lines and
// of clearing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Event.hpp"
#include "Vesk/VeskConsole/Console/Objects/LogEntry.hpp"

namespace Vesk::VeskConsole {

class LogManager {
public:
    Runtime::Event<const std::shared_ptr<LogEntry>&> LogEntryCreatedEvent;
    Runtime::Event<> LogClearedEvent;

    std::vector<std::shared_ptr<LogEntry>> Entries() const { return entries_; }

    std::shared_ptr<LogEntry> CreateEntry(Engine::LogType type, std::string message, bool isCommand,
                                          std::optional<std::string> stackTrace = std::nullopt,
                                          Engine::UI::Color color = Engine::UI::Color::Clear());
    void ClearEntries();
    // No event.
    void RemoveEntry(const std::shared_ptr<LogEntry>& entry);

private:
    std::vector<std::shared_ptr<LogEntry>> entries_;
};

}  // namespace Vesk::VeskConsole
