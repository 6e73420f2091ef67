#pragma once
// Inline completion of the command line from the history: for a typed text the newest
// longer entry that starts with it (ignoring case) proposes its rest; stepping cycles
// through the matching entries with what the user typed in front.
#include <string>

namespace Vesk::VeskConsole {

class CommandHistory;

class HistoryCompletionUI {
public:
    explicit HistoryCompletionUI(const CommandHistory& history) : history_(history) {}

    void SetText(const std::string& text);
    // The candidate at the next position (+1 older, -1 newer); position 0 is the typed text.
    std::string SelectNext(int increment);
    // The proposed rest of the line; empty when there is none.
    const std::string& Current() const noexcept { return autoCompleteText_; }
    bool Visible() const noexcept { return !autoCompleteText_.empty(); }

private:
    void SetHistoryAutoCompleteText(const std::string& text);

    const CommandHistory& history_;
    int historyIndex_ = 0;
    std::string currentHistoryText_;
    std::string autoCompleteText_;
};

}  // namespace Vesk::VeskConsole
