#pragma once
// The screen size the UI lays its screen-space canvases out for, in pixels. The
// window (or a test) sets it, or installs a provider that reads the live screen.
#include <functional>

#include <Engine/Math.hpp>

namespace Engine::UI {

class UiScreen {
public:
    static Vector2 Size();
    static void SetSize(float width, float height);
    // Read on every Size() call; an empty function returns to the fixed size.
    static void SetSizeProvider(std::function<Vector2()> provider);
    // Back to 1280 x 720 and no provider.
    static void Reset();
};

}  // namespace Engine::UI
