/*
 * Splits text into lines and tests for blank text, leaving the character rules to the runtime
 * library.
 */
#include "Vesk/Shared/Common/Utilities/StringExtensions.hpp"

#include <Runtime/Text.hpp>

namespace Vesk::Shared::Common {

bool StringExtensions::IsWhiteSpace(char32_t c) { return Runtime::IsWhiteSpace(c); }

std::vector<std::string> StringExtensions::SplitLines(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t breakLength = 0;
        // The first match wins, so an ending that begins with another one must come before it in
        // eolCombinations, or it would be split in two.
        for (const std::string_view eol : eolCombinations) {
            if (text.substr(at, eol.size()) == eol) {
                breakLength = eol.size();
                break;
            }
        }
        if (breakLength == 0) {
            ++at;
            continue;
        }
        pieces.emplace_back(text.substr(start, at - start));
        at += breakLength;
        start = at;
    }
    // The rest is added even when empty: empty text gives one empty piece, and text ending in a
    // break gives a final empty one.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

bool StringExtensions::IsNullOrWhiteSpace(std::string_view value) { return Runtime::IsNullOrWhiteSpace(value); }

bool StringExtensions::IsNullOrWhiteSpace(const std::optional<std::string>& value) {
    return !value || IsNullOrWhiteSpace(std::string_view(*value));
}

bool StringExtensions::IsNullOrWhiteSpace(const char* value) {
    // The explicit view selects the other overload; passing the pointer itself would call this one
    // again.
    return value == nullptr || IsNullOrWhiteSpace(std::string_view(value));
}

}  // namespace Vesk::Shared::Common
