/*
 * Holds the state of an on-screen keyboard in one process-wide record that the static methods read
 * and write. Support and height are set from outside, Open and Hide move it between visible and
 * finished, and text is kept after hiding.
 */
#include "Engine/UI/TouchScreenKeyboard.hpp"

#include <Engine/Screen.hpp>

namespace Engine::UI {

namespace {
struct KeyboardState {
    bool supported = false;
    bool visible = false;
    TouchScreenKeyboard::Status status = TouchScreenKeyboard::Status::Done;
    std::string text;
    float height = 0.0f;
};
KeyboardState& State() {
    static KeyboardState state;
    return state;
}
}  // namespace

bool TouchScreenKeyboard::isSupported() { return State().supported; }
void TouchScreenKeyboard::SetSupported(const bool supported) { State().supported = supported; }
bool TouchScreenKeyboard::visible() { return State().visible; }
TouchScreenKeyboard::Status TouchScreenKeyboard::status() { return State().status; }
const std::string& TouchScreenKeyboard::text() { return State().text; }

void TouchScreenKeyboard::SetText(const std::string& text) { State().text = text; }

Rect TouchScreenKeyboard::area() {
    const KeyboardState& state = State();
    if (!state.visible) {
        // A hidden keyboard covers nothing, even though the last height stays stored for the next
        // Open.
        return Rect();
    }
    return Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), state.height);
}

void TouchScreenKeyboard::SetKeyboardHeight(const float pixels) { State().height = pixels; }

void TouchScreenKeyboard::Open(const std::string& text) {
    KeyboardState& state = State();
    if (!state.supported) {
        return;
    }
    state.visible = true;
    state.status = Status::Visible;
    state.text = text;
}

void TouchScreenKeyboard::Hide(const Status finalStatus) {
    KeyboardState& state = State();
    // A second Hide is ignored, so the status from the first one stands.
    if (!state.visible) {
        return;
    }
    state.visible = false;
    state.status = finalStatus;
}

// Support goes back to false too, so Open does nothing until SetSupported(true) is called again.
void TouchScreenKeyboard::Reset() { State() = KeyboardState{}; }

}  // namespace Engine::UI
