/*
 * Translates between key codes and their text names in both directions from one set of constant
 * tables. Letters, digits and function keys are found by offset from the first key of their run,
 * the remaining keys by a linear search of key and name pairs. Both directions read the same
 * tables, so a name produced from a key parses back to that key.
 */
#include "Engine/KeyCode.hpp"

#include <array>
#include <utility>

#include <Runtime/Text.hpp>

namespace Engine {

namespace {

struct KeyName {
    KeyCode key;
    std::string_view name;
};

// Each entry serves as the printed name and the accepted spelling, so renaming one also changes
// which scripts parse. Names must stay unique ignoring case, across the other tables too, or the
// earlier match wins.
constexpr std::array kNamedKeys{
    KeyName{KeyCode::Backspace, "Backspace"},   KeyName{KeyCode::Tab, "Tab"},
    KeyName{KeyCode::Return, "Return"},         KeyName{KeyCode::Escape, "Escape"},
    KeyName{KeyCode::Space, "Space"},           KeyName{KeyCode::Quote, "Quote"},
    KeyName{KeyCode::Comma, "Comma"},           KeyName{KeyCode::Minus, "Minus"},
    KeyName{KeyCode::Period, "Period"},         KeyName{KeyCode::Slash, "Slash"},
    KeyName{KeyCode::Semicolon, "Semicolon"},   KeyName{KeyCode::Equals, "Equals"},
    KeyName{KeyCode::LeftBracket, "LeftBracket"}, KeyName{KeyCode::Backslash, "Backslash"},
    KeyName{KeyCode::RightBracket, "RightBracket"}, KeyName{KeyCode::Backquote, "Backquote"},
    KeyName{KeyCode::Delete, "Delete"},         KeyName{KeyCode::UpArrow, "UpArrow"},
    KeyName{KeyCode::DownArrow, "DownArrow"},   KeyName{KeyCode::RightArrow, "RightArrow"},
    KeyName{KeyCode::LeftArrow, "LeftArrow"},   KeyName{KeyCode::Insert, "Insert"},
    KeyName{KeyCode::Home, "Home"},             KeyName{KeyCode::End, "End"},
    KeyName{KeyCode::PageUp, "PageUp"},         KeyName{KeyCode::PageDown, "PageDown"},
    KeyName{KeyCode::LeftShift, "LeftShift"},   KeyName{KeyCode::RightShift, "RightShift"},
    KeyName{KeyCode::LeftControl, "LeftControl"}, KeyName{KeyCode::RightControl, "RightControl"},
    KeyName{KeyCode::LeftAlt, "LeftAlt"},       KeyName{KeyCode::RightAlt, "RightAlt"},
    KeyName{KeyCode::KeypadEnter, "KeypadEnter"},
};

// The position is the offset from KeyCode::A: "C" sits at index 2 and stands for A + 2. This holds
// only while the enum keeps its letters consecutive and in this order; the digit and function key
// tables depend on the same rule.
constexpr std::array<std::string_view, 26> kLetters{"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                    "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                    "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr std::array<std::string_view, 10> kDigits{"Digit0", "Digit1", "Digit2", "Digit3", "Digit4",
                                                   "Digit5", "Digit6", "Digit7", "Digit8", "Digit9"};
constexpr std::array<std::string_view, 12> kFunctionKeys{"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                         "F7", "F8", "F9", "F10", "F11", "F12"};

}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run and needs no
// copy.
std::string_view KeyCodeName(KeyCode key) noexcept {
    const int code = static_cast<int>(key);
    if (code >= static_cast<int>(KeyCode::A) && code <= static_cast<int>(KeyCode::Z)) {
        return kLetters[static_cast<std::size_t>(code - static_cast<int>(KeyCode::A))];
    }
    if (code >= static_cast<int>(KeyCode::Digit0) && code <= static_cast<int>(KeyCode::Digit9)) {
        return kDigits[static_cast<std::size_t>(code - static_cast<int>(KeyCode::Digit0))];
    }
    if (code >= static_cast<int>(KeyCode::F1) && code <= static_cast<int>(KeyCode::F12)) {
        return kFunctionKeys[static_cast<std::size_t>(code - static_cast<int>(KeyCode::F1))];
    }
    for (const KeyName& entry : kNamedKeys) {
        if (entry.key == key) {
            return entry.name;
        }
    }
    // A key in no table gives an empty view, not an error.
    return {};
}

// Ignores case and tries the tables in turn, returning nullopt when none matches. Blanks are not
// trimmed here, so callers pass a bare name.
std::optional<KeyCode> ParseKeyCode(std::string_view name) noexcept {
    for (std::size_t i = 0; i < kLetters.size(); ++i) {
        if (Runtime::EqualsOrdinalIgnoreCase(name, kLetters[i])) {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + static_cast<int>(i));
        }
    }
    for (std::size_t i = 0; i < kDigits.size(); ++i) {
        // A bare digit ("1") names the digit key as well.
        if (Runtime::EqualsOrdinalIgnoreCase(name, kDigits[i]) || name == kDigits[i].substr(5)) {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + static_cast<int>(i));
        }
    }
    for (std::size_t i = 0; i < kFunctionKeys.size(); ++i) {
        if (Runtime::EqualsOrdinalIgnoreCase(name, kFunctionKeys[i])) {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + static_cast<int>(i));
        }
    }
    for (const KeyName& entry : kNamedKeys) {
        if (Runtime::EqualsOrdinalIgnoreCase(name, entry.name)) {
            return entry.key;
        }
    }
    return std::nullopt;
}

}  // namespace Engine
