/*
 * Connects two buttons to the actions passed to Setup and shows or hides the popup without
 * animation. Hiding removes the listeners, so a later Setup does not stack new actions on old
 * ones.
 */
#include "Pemble/Shared/UI/Panel/TwoButtonPopup.hpp"

#include <Engine/GameObject.hpp>
#include <Runtime/Exceptions.hpp>

namespace Pemble::Shared {

namespace {

const TwoButtonPopup::Args& ArgsOf(const std::any& args) {
    // The pointer form yields null for an empty any or a different type, which becomes the
    // exception below.
    const auto* const popupArgs = std::any_cast<TwoButtonPopup::Args>(&args);
    if (popupArgs == nullptr) {
        throw Runtime::InvalidCastException("Specified cast is not valid.");
    }
    return *popupArgs;
}

void Wire(const Engine::Ref<ValdryButton>& button, const Runtime::Delegate<void()>& action) {
    if (!button) {
        return;
    }
    // The action is captured by value because the arguments may be gone by the time of the click.
    button->onClick.AddListener([action]() {
        if (action) {
            action();
        }
    });
}

void Unwire(const Engine::Ref<ValdryButton>& button) {
    if (button) {
        button->onClick.RemoveAllListeners();
    }
}

}  // namespace

void TwoButtonPopup::Setup(const std::any& args) {
    const Args& popupArgs = ArgsOf(args);
    Wire(button1, popupArgs.ButtonAction1);
    Wire(button2, popupArgs.ButtonAction2);
}

Runtime::Task<void> TwoButtonPopup::InternalShow(OpenType /*type*/, bool /*animate*/) {
    gameObject().SetActive(true);
    return Runtime::CompletedTask();
}

Runtime::Task<void> TwoButtonPopup::InternalHide(CloseType /*type*/, bool /*animate*/) {
    Unwire(button1);
    Unwire(button2);
    gameObject().SetActive(false);
    return Runtime::CompletedTask();
}

}  // namespace Pemble::Shared
