#pragma once
// The command lines the user ran, newest first, at most 20, kept across runs in the stored
// settings under "ConsoleCommandHistory" (entries joined with a line feed).
#include <span>
#include <string>
#include <vector>

namespace Vesk::VeskConsole {

class CommandHistory {
public:
    static constexpr const char* ConsoleCommandHistoryKey = "ConsoleCommandHistory";
    static constexpr char ConsoleCommandSeparator = '\n';
    static constexpr int MaxSavedCommands = 20;

    // Loads the stored history.
    CommandHistory();

    // Records a line that was run: trimmed (an empty line is ignored), earlier copies
    // removed ignoring case, the oldest dropped at 20, put in front and saved.
    void CommandExecuted(const std::string& commandLine);

    // Browsing: the first step after a run shows the newest line; from there +1 goes to
    // older lines and -1 to newer ones, both wrapping. "" with no entries.
    std::string GetPreviousCommand() { return GetCommand(-1); }
    std::string GetNextCommand() { return GetCommand(+1); }
    std::string GetCommand(int increment);

    // Newest first.
    std::span<const std::string> GetHistory() const noexcept { return history_; }

    void LoadCommands();
    void SaveCommands() const;

    // ((a mod n) + n) mod n; a itself when n is 0.
    static int Mod(int a, int n) noexcept { return n == 0 ? a : ((a % n) + n) % n; }

private:
    std::vector<std::string> history_;
    int currentIndex_ = -1;
};

}  // namespace Vesk::VeskConsole
