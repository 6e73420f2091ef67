#pragma once
// The suggestion list's texts: each candidate with its matched ranges underlined.
#include <string>

#include "Vesk/VeskConsole/Console/Helpers/AutoCompletion/FuzzyMatching.hpp"

namespace Vesk::VeskConsole {

class SuggestionsUI {
public:
    // "</u>" at each range's end and "<u>" at its start, from the last range to the first.
    static std::string GetEntryText(const std::string& command, const MatchRanges& ranges);
};

}  // namespace Vesk::VeskConsole
