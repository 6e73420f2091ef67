#pragma once
// Keys of the keyboard. Printable keys carry their ASCII code (letters upper case),
// the rest sit above 255. Mouse buttons are not keys: see Input::GetMouseButton.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

enum class KeyCode : std::int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Quote = 39,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Digit0 = 48,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Semicolon = 59,
    Equals = 61,
    A = 65,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    Backquote = 96,
    Delete = 127,
    UpArrow = 256,
    DownArrow,
    RightArrow,
    LeftArrow,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    F1 = 272,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift = 288,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    KeypadEnter = 300,
};

// One past the highest key value; sizes the per-key state tables.
inline constexpr int KeyCodeCount = 301;

// The key's name as written in input scripts ("A", "Digit1", "Escape"); "" for a
// value that is not a key.
std::string_view KeyCodeName(KeyCode key) noexcept;

// The key of a name, case-insensitive; absent for an unknown name.
std::optional<KeyCode> ParseKeyCode(std::string_view name) noexcept;

}  // namespace Engine
