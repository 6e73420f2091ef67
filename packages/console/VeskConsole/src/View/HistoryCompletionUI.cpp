/*
 * Offers earlier commands for the text being typed, as a grey-hint style remainder and as a list
 * to step through. SetText stores the typed text and restarts the stepping; SelectNext then
 * filters by that stored text, not by the entry last shown, so stepping does not narrow the list.
 */
#include "Vesk/VeskConsole/View/Scripts/HistoryCompletionUI.hpp"

#include <vector>

#include "Runtime/Text.hpp"
#include "Vesk/VeskConsole/Console/CommandHistory.hpp"

namespace Vesk::VeskConsole {

namespace {

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           Runtime::EqualsOrdinalIgnoreCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

}  // namespace

void HistoryCompletionUI::SetText(const std::string& text) {
    historyIndex_ = 0;
    currentHistoryText_ = text;
    SetHistoryAutoCompleteText(text);
}

void HistoryCompletionUI::SetHistoryAutoCompleteText(const std::string& text) {
    autoCompleteText_.clear();
    if (text.empty()) {
        return;
    }
    for (const std::string& entry : history_.GetHistory()) {
        // Strictly longer, so that the remainder is not empty: "he" against "help" leaves "lp".
        if (entry.size() > text.size() && StartsWithIgnoringCase(entry, text)) {
            autoCompleteText_ = entry.substr(text.size());
            return;
        }
    }
}

std::string HistoryCompletionUI::SelectNext(const int increment) {
    // Slot 0 holds the typed text, so stepping can return to it. With "he" typed and "help" in
    // history, +1 from 0 picks "help".
    std::vector<std::string> candidates{currentHistoryText_};
    for (const std::string& entry : history_.GetHistory()) {
        if (currentHistoryText_.empty() || StartsWithIgnoringCase(entry, currentHistoryText_)) {
            candidates.push_back(entry);
        }
    }
    historyIndex_ = CommandHistory::Mod(historyIndex_ + increment, static_cast<int>(candidates.size()));
    const std::string& chosen = candidates[static_cast<std::size_t>(historyIndex_)];
    SetHistoryAutoCompleteText(chosen);
    return chosen;
}

}  // namespace Vesk::VeskConsole
