#pragma once
// What the event system knows about one pointer (a finger or a mouse button) and
// hands to the handlers it calls. Positions are screen pixels, origin bottom-left.
#include <glm/glm.hpp>

#include <Engine/Ref.hpp>

namespace Engine {
class GameObject;
}

namespace Engine::UI {

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
    // Touches count from 0; the mouse is -1 (left), -2 (right), -3 (middle).
    int pointerId = -1;
    InputButton button = InputButton::Left;
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 pressPosition{0.0f, 0.0f};
    glm::vec2 delta{0.0f, 0.0f};
    // Presses in quick succession on the same object count up (double click = 2).
    int clickCount = 0;
    // Time (seconds, as the event system's clock reads) of the last click.
    float clickTime = 0.0f;
    bool dragging = false;
    // Set by a handler to tell the sender the event was taken.
    bool used = false;

    // The object under the pointer when it went down, the one that took the press,
    // and the one that takes drag events.
    Ref<GameObject> pointerCurrentRaycast;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;

    void Use() { used = true; }
};

}  // namespace Engine::UI
