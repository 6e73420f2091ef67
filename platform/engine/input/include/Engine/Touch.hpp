#pragma once
// One finger on the screen, as Input::GetTouch reports it for the current frame.
#include <glm/glm.hpp>

namespace Engine {

// Began: the finger landed this frame. Moved: it moved this frame. Stationary: it is
// down and did not move. Ended: it was lifted this frame. Canceled: the system took
// the touch away (focus loss) this frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    // Screen pixels, origin at the bottom-left corner, y up.
    glm::vec2 position{0.0f};
    // Where the finger first landed.
    glm::vec2 rawPosition{0.0f};
    // Movement since the previous frame.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace Engine
