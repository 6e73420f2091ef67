#pragma once
// Internal state shared by Input (the reading side) and InputFeed (the feeding side).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Input.hpp"

namespace Engine::Detail {

struct InputEvent {
    enum class Kind : std::uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        PointerCancel,
        MouseDown,
        MouseMove,
        MouseUp,
        KeyDown,
        KeyUp,
        Text,
        ReleaseAll,
    };
    Kind kind = Kind::KeyDown;
    int code = 0;  // finger id, mouse button or key
    glm::vec2 position{0.0f};
    std::string text;
};

// A finger being tracked across frames.
struct Finger {
    Touch touch;
    glm::vec2 positionAtFrameStart{0.0f};
    bool endedPending = false;  // lifted or cancelled; drops out at the next stage
};

struct InputState {
    std::vector<InputEvent> queue;
    // The queue being applied; kept so the two buffers trade places each frame
    // instead of being allocated anew.
    std::vector<InputEvent> applying;
    std::vector<InputSource*> sources;

    std::vector<Finger> fingers;  // in landing order; the first drives the mouse
    int mouseFingerId = -1;       // finger simulating mouse button 0, -1 for none

    std::array<bool, Input::MouseButtonCount> mouseHeld{};
    std::array<bool, Input::MouseButtonCount> mouseDown{};
    std::array<bool, Input::MouseButtonCount> mouseUp{};
    glm::vec2 mousePosition{0.0f};

    std::array<bool, KeyCodeCount> keyHeld{};
    std::array<bool, KeyCodeCount> keyDown{};
    std::array<bool, KeyCodeCount> keyUp{};
    int keysHeld = 0;

    std::string inputString;

    bool touchSupported = true;
    bool multiTouchEnabled = true;
    bool simulateMouseWithTouches = true;
};

InputState& State();

}  // namespace Engine::Detail
