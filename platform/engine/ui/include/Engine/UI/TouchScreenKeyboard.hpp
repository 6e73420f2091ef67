#pragma once
// The on-screen keyboard's state. On a device the platform bridge drives it; here the
// input fields open and close it and tests (or a bridge) read and set its state.
#include <string>

#include <Engine/Rect.hpp>

namespace Engine::UI {

class TouchScreenKeyboard {
public:
    enum class Status { Visible, Done, Canceled, LostFocus };

    // Whether the platform has one (off on a desktop; tests turn it on).
    static bool isSupported();
    static void SetSupported(bool supported);

    static bool visible();
    static Status status();
    static const std::string& text();
    // The platform side (or a test) reports what the player typed on it.
    static void SetText(const std::string& text);
    // The keyboard's area on the screen (pixels, origin bottom-left); empty when hidden.
    static Rect area();
    // Set by the platform side (or a test): how tall the keyboard is when shown.
    static void SetKeyboardHeight(float pixels);

    // Shows it for editing `text` (when supported).
    static void Open(const std::string& text);
    // Hides it with a final status.
    static void Hide(Status finalStatus = Status::Done);

    static void Reset();
};

}  // namespace Engine::UI
