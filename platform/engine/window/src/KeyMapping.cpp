/*
 * Translates SDL keycodes into engine keys, by offset for letters, digits and function keys and by
 * table for the rest. Window::HandleEvent uses it for both press and release, so the two always
 * name the same key.
 */
#include "KeyMapping.hpp"

namespace Engine {

KeyCode MapSdlKey(SDL_Keycode key) {
    // SDL letter keycodes are consecutive lower-case character codes, with or without Shift.
    // SDLK_c is 2 past SDLK_a, so it gives KeyCode::A + 2; KeyCode must therefore keep its letters
    // consecutive and in order.
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    // Only the main row's digits fall in this range. Keypad digits have keycodes of their own and
    // end as None.
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (key - SDLK_0));
    }
    // The same offset rule: SDLK_F5 gives KeyCode::F1 + 4. F13 and above are outside the range and
    // end as None.
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_QUOTE: return KeyCode::Quote;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_SEMICOLON: return KeyCode::Semicolon;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDLK_BACKSLASH: return KeyCode::Backslash;
        case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDLK_BACKQUOTE: return KeyCode::Backquote;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        // HandleEvent feeds no key event for None; typed characters still arrive through
        // SDL_TEXTINPUT.
        default: return KeyCode::None;
    }
}

}  // namespace Engine
