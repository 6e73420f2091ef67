/*
 * Keeps a text field focused until code closes it on purpose, and turns the hiding of a phone's
 * on-screen keyboard into a submit event. The forcedClosed_ flag links the two: ForceDeselect sets
 * it, which stops refocusing, and the keyboard check clears it.
 */
#include "Vesk/VeskConsole/View/Scripts/FocusedInputField.hpp"

#include "Engine/Application.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/UI/TouchScreenKeyboard.hpp"
#include "Vesk/VeskConsole/View/Scripts/HistoryArrowUI.hpp"

namespace Vesk::VeskConsole {

void FocusedInputField::OnDeselect() {
    // Focus is sampled before the base handler runs, as that call may end it.
    const bool keepFocus = isFocused() && !forcedClosed_;
    InputField::OnDeselect();
    if (keepFocus && gameObject().activeInHierarchy()) {
        StartCoroutine(SelectNextFrame());
    }
}

Engine::Routine FocusedInputField::SelectNextFrame() {
    co_yield nullptr;
    if (!forcedClosed_ && !isFocused()) {
        ActivateInputField();
    }
}

void FocusedInputField::ForceDeselect() {
    forcedClosed_ = true;
    InputField::OnDeselect();
}

void FocusedInputField::CheckForMobileInputSubmission() {
    const bool visible = Engine::UI::TouchScreenKeyboard::visible();
    if (!forcedClosed_) {
        if (wasKeyboardVisible_ && !visible) {
            InputField::OnDeselect();
            OnSubmitMobile.Invoke();
        }
    } else if (!visible) {
        // A forced close is consumed here once the keyboard is hidden, so that hiding it raises no
        // submission.
        forcedClosed_ = false;
    }
    wasKeyboardVisible_ = visible;
}

void HistoryArrowUI::Awake() {
    // The console has no font of its own in this build, so the label keeps the default.
    if (!Engine::Application::isMobilePlatform()) {
        gameObject().SetActive(false);
    }
}

}  // namespace Vesk::VeskConsole
