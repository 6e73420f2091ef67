/*
 * Lifts the lower edge of a panel above the on-screen keyboard each frame, and sets the scroll
 * sensitivity once on waking.
 */
#include "Vesk/VeskConsole/View/Scripts/VirtualKeyboard.hpp"

#include "Engine/GameObject.hpp"
#include "Engine/Screen.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Engine/UI/TouchScreenKeyboard.hpp"

namespace Vesk::VeskConsole {

float VirtualKeyboardUtils::Height() {
    return Engine::UI::TouchScreenKeyboard::visible() ? Engine::UI::TouchScreenKeyboard::area().height : 0.0f;
}

void VirtualKeyboardSizeAdjusted::Update() {
    if (!rectTransform) {
        return;
    }
    // Also guards the division by the screen height below.
    if (!Engine::UI::TouchScreenKeyboard::visible() || !canvasTransform || Engine::Screen::height() <= 0) {
        rectTransform->SetOffsetMin(Engine::Vector2(0.0f, 0.0f));
        return;
    }
    const float keyboardTop = VirtualKeyboardUtils::Height() - Engine::Screen::safeArea().y;
    const float canvasHeight = canvasTransform->rect().height;
    // Converts screen pixels to canvas units: a keyboard of 600 less a safe area offset of 100, on
    // a screen 2000 high with a canvas of 1000, gives 500 * 1000 / 2000 = 250.
    rectTransform->SetOffsetMin(Engine::Vector2(rectTransform->offsetMin().x,
                                                keyboardTop * canvasHeight / static_cast<float>(Engine::Screen::height())));
}

void PlatformDependentScrollSensitivity::Awake() {
    if (auto* const scroll = gameObject().GetComponent<Engine::UI::ScrollRect>()) {
        scroll->scrollSensitivity = ScrollSensitivity;
    }
}

}  // namespace Vesk::VeskConsole
