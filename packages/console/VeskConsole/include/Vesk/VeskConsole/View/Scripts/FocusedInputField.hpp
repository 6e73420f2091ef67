#pragma once
// The panel's command line on touch devices: an input field that keeps its focus (a
// deselect while focused selects it again a frame later, unless ForceDeselect asked for
// it) and that reports a submission when the on-screen keyboard closes.
//
// The platform keyboard's setting by which a tap outside the keyboard closes it has no
// counterpart in the engine's keyboard, so enabling the field leaves the keyboard as it is.
#include "Engine/Routine.hpp"
#include "Engine/UI/InputField.hpp"
#include "Runtime/Event.hpp"

namespace Vesk::VeskConsole {

class FocusedInputField : public Engine::UI::InputField {
public:
    // The keyboard was visible at the previous check and is hidden now.
    Runtime::Event<> OnSubmitMobile;

    void OnDeselect() override;
    // Called every frame by the panel.
    void CheckForMobileInputSubmission();
    bool WasForceClosed() const noexcept { return forcedClosed_; }
    // Deselects for good: the field lets its focus go until the keyboard has closed.
    void ForceDeselect();

private:
    Engine::Routine SelectNextFrame();

    bool forcedClosed_ = false;
    bool wasKeyboardVisible_ = false;
};

}  // namespace Vesk::VeskConsole
