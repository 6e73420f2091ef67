/*
 * Remembers executed command lines, newest first, and steps through them for recall. The
 * constructor loads the list from PlayerPrefs, and CommandExecuted saves it after each non-blank
 * line. That call also resets the cursor, so the next GetCommand starts at the newest entry.
 */
#include "Vesk/VeskConsole/Console/CommandHistory.hpp"

#include <algorithm>

#include "Engine/PlayerPrefs.hpp"
#include "Runtime/Text.hpp"

namespace Vesk::VeskConsole {

CommandHistory::CommandHistory() { LoadCommands(); }

void CommandHistory::LoadCommands() {
    const std::string stored = Engine::PlayerPrefs::GetString(ConsoleCommandHistoryKey, "");
    if (stored.empty()) {
        return;
    }
    // Empty parts are kept: the stored text is read as it was written.
    for (std::string& entry : Runtime::Split(stored, ConsoleCommandSeparator)) {
        history_.push_back(std::move(entry));
    }
}

void CommandHistory::SaveCommands() const {
    Engine::PlayerPrefs::SetString(ConsoleCommandHistoryKey,
                                   Runtime::Join(std::string(1, ConsoleCommandSeparator), history_));
}

void CommandHistory::CommandExecuted(const std::string& commandLine) {
    const std::string line(Runtime::Trim(commandLine));
    if (line.empty()) {
        return;
    }
    // Old copies go before the size check, so rerunning a stored command in a full list does not
    // push out the oldest entry.
    std::erase_if(history_, [&line](const std::string& entry) { return Runtime::EqualsOrdinalIgnoreCase(entry, line); });
    if (history_.size() >= static_cast<std::size_t>(MaxSavedCommands)) {
        history_.pop_back();
    }
    history_.insert(history_.begin(), line);
    currentIndex_ = -1;
    SaveCommands();
}

std::string CommandHistory::GetCommand(const int increment) {
    const int count = static_cast<int>(history_.size());
    // -1 means browsing has not begun, so the first call picks index 0 whatever the increment;
    // with 3 entries, index 2 plus 1 wraps to 0.
    currentIndex_ = currentIndex_ == -1 ? 0 : Mod(currentIndex_ + increment, count);
    if (count == 0) {
        return "";
    }
    return history_[static_cast<std::size_t>(currentIndex_)];
}

}  // namespace Vesk::VeskConsole
