#pragma once
// Selectable: the base of the interactive widgets. Knows whether it can be used
// (interactable, and every canvas group above allows it), whether it is pressed,
// and tints its target graphic to show that.
#include <Engine/Behaviour.hpp>
#include <Engine/Ref.hpp>

#include "Engine/UI/Color.hpp"
#include "Engine/UI/EventInterfaces.hpp"

namespace Engine::UI {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const noexcept { return interactable_; }
    void SetInteractable(bool value);

    // interactable, and no canvas group above forbids interaction.
    bool IsInteractable() const;
    // Enabled on an active object.
    bool IsActive() const { return isActiveAndEnabled(); }

    Graphic* targetGraphic() const noexcept { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    ColorBlock colors;

    bool isPointerDown() const noexcept { return pointerDown_; }
    bool isPointerInside() const noexcept { return pointerInside_; }
    SelectionState currentSelectionState() const;

    // Makes this the event system's selected object.
    virtual void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { ApplyTint(); }

protected:
    // Writes the colour of the current state into the target graphic's state tint.
    void ApplyTint();

private:
    Ref<Graphic> targetGraphic_;
    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    bool selected_ = false;
};

}  // namespace Engine::UI
