/*
 * Tracks pointer, selection and enabled state for a control and shows the result as a tint on its
 * target graphic. The event handlers just record flags and call ApplyTint, which asks
 * currentSelectionState for the one state that wins. Because the state is derived afresh from the
 * flags, a handler does not need to know which state came before.
 */
#include "Engine/UI/Selectable.hpp"

#include <Engine/GameObject.hpp>

#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/EventSystem.hpp"
#include "Engine/UI/Graphic.hpp"

namespace Engine::UI {

void Selectable::SetInteractable(const bool value) {
    interactable_ = value;
    // Gives up the selection first, so that a control that can no longer be used does not remain
    // the event system's selected object.
    if (!value && EventSystem::current().currentSelectedGameObject() == &gameObject()) {
        EventSystem::current().SetSelectedGameObject(nullptr);
    }
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    ApplyTint();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority: disabled beats pressed, pressed beats selected, and
    // selected beats highlighted. A selected control therefore does not change its tint when the
    // pointer enters it.
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (pointerDown_) {
        return SelectionState::Pressed;
    }
    if (selected_) {
        return SelectionState::Selected;
    }
    if (pointerInside_) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (IsInteractable()) {
        EventSystem::current().SetSelectedGameObject(&gameObject());
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) {
        return;
    }
    if (IsInteractable()) {
        Select();
    }
    // Recorded even when the control is not interactable; the disabled state hides it in
    // currentSelectionState.
    pointerDown_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) {
        return;
    }
    pointerDown_ = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyTint();
}

void Selectable::OnSelect() {
    selected_ = true;
    ApplyTint();
}

void Selectable::OnDeselect() {
    selected_ = false;
    ApplyTint();
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
    // Clears the pointer flags so that the control does not come back pressed or highlighted when
    // it is enabled again. selected_ is left to OnSelect and OnDeselect.
    pointerDown_ = false;
    pointerInside_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    if (!targetGraphic_) {
        return;
    }
    switch (currentSelectionState()) {
        case SelectionState::Normal: targetGraphic_->SetStateTint(colors.normalColor); break;
        case SelectionState::Highlighted: targetGraphic_->SetStateTint(colors.highlightedColor); break;
        case SelectionState::Pressed: targetGraphic_->SetStateTint(colors.pressedColor); break;
        case SelectionState::Selected: targetGraphic_->SetStateTint(colors.selectedColor); break;
        case SelectionState::Disabled: targetGraphic_->SetStateTint(colors.disabledColor); break;
    }
}

}  // namespace Engine::UI
