/*
 * A left click or a direct Press() call fires onClick, provided the button is active and
 * interactable.
 */
#include "Engine/UI/Button.hpp"

namespace Engine::UI {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) {
        return;
    }
    Press();
}

void Button::Press() {
    if (!IsActive() || !IsInteractable()) {
        return;
    }
    onClick.Invoke();
}

}  // namespace Engine::UI
