#pragma once
// The backend side of input: the window (or a scripted source) reports raw events
// here as they happen; they are applied at the input stage of the next frame, in the
// order they were fed, so GetKeyDown/GetMouseButtonDown/Began land on exactly one frame.
//
// Coordinates are screen pixels with the origin at the bottom-left corner and y up
// (a window backend with a top-left origin passes Screen::height() - y).
// Main thread only.
#include <string_view>

#include "Engine/KeyCode.hpp"

namespace Engine {

class InputFeed {
public:
    // A finger (touch pointer) `id` landed, moved, lifted, or was taken away.
    static void PointerDown(int id, float x, float y);
    static void PointerMove(int id, float x, float y);
    static void PointerUp(int id, float x, float y);
    static void PointerCancel(int id);

    // Mouse buttons: 0 left, 1 right, 2 middle (up to 6 buttons).
    static void MouseDown(int button, float x, float y);
    static void MouseMove(float x, float y);
    static void MouseUp(int button, float x, float y);

    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);

    // Typed text (UTF-8), appended to Input::inputString on the next frame.
    static void Text(std::string_view utf8);

    // Lifts every held key and button and cancels every finger, e.g. when the window
    // loses focus, so nothing stays stuck down.
    static void ReleaseAll();
};

}  // namespace Engine
