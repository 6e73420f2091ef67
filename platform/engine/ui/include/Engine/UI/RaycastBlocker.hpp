#pragma once
// A graphic that draws nothing and stops every pointer event that reaches it: placed
// over the whole screen it keeps touches away from whatever lies beneath.
#include "Engine/UI/Graphic.hpp"

namespace Engine::UI {

class RectTransform;

class RaycastBlocker : public Graphic {
public:
    void Paint(Painter&, const Color&) const override {}

    // A new object under `parent` stretched over it (full screen under a root canvas).
    static RaycastBlocker& CreateFullScreen(RectTransform& parent, std::string name = "Input Blocker");
};

}  // namespace Engine::UI
