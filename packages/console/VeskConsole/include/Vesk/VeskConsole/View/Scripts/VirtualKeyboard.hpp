#pragma once
// The on-screen keyboard helpers of the panel: the keyboard's height, the component that
// lifts a panel above the keyboard, and the scroll view's platform sensitivity.
#include "Engine/Behaviour.hpp"
#include "Engine/Ref.hpp"

namespace Engine::UI {
class RectTransform;
class ScrollRect;
}  // namespace Engine::UI

namespace Vesk::VeskConsole {

class VirtualKeyboardUtils {
public:
    // The on-screen keyboard's height in screen pixels; 0 while it is hidden.
    static float Height();
};

// Every frame: while the keyboard shows, the rect's lower-left offset is the keyboard's
// top in canvas units ((height - safe area bottom) x canvas height / screen height), x kept;
// otherwise (0, 0).
class VirtualKeyboardSizeAdjusted : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::RectTransform> canvasTransform;
    Engine::Ref<Engine::UI::RectTransform> rectTransform;
    void Update() override;
};

class PlatformDependentScrollSensitivity : public Engine::Behaviour {
public:
    static constexpr float ScrollSensitivity = 1.0f;
    // Sets the scroll view on its own object to that sensitivity.
    void Awake() override;
};

}  // namespace Vesk::VeskConsole
