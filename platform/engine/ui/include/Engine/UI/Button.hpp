#pragma once
// Button: raises onClick when a primary-button press is released over it while it is
// active and interactable. Subclasses that filter clicks override OnPointerClick and
// call Press() (or the base) for the clicks they accept.
#include "Engine/UI/Selectable.hpp"
#include "Engine/UI/UIEvent.hpp"

namespace Engine::UI {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    // Raises onClick when the button is active and interactable.
    void Press();
};

}  // namespace Engine::UI
