/*
 * Fills a popup with one button per game and reports the clicked game through the callback from
 * its arguments. Showing and hiding just switch the object on or off and complete at once,
 * whatever animation is asked for.
 */
#include "Pemble/Shared/UI/GameSelectPopup.hpp"

#include <Engine/GameObject.hpp>
#include <Engine/Templates.hpp>
#include <Engine/UI/Text.hpp>
#include <Runtime/Exceptions.hpp>

namespace Pemble::Shared {

namespace {

const GameSelectPopup::Args& ArgsOf(const std::any& args) {
    // The pointer form of any_cast gives null for an empty value or another type instead of
    // throwing, which lets the mismatch be reported as an InvalidCastException.
    const auto* const popupArgs = std::any_cast<GameSelectPopup::Args>(&args);
    if (popupArgs == nullptr) {
        throw Runtime::InvalidCastException("Specified cast is not valid.");
    }
    return *popupArgs;
}

}  // namespace

void GameSelectPopup::Setup(const std::any& args) {
    const Args& popupArgs = ArgsOf(args);
    for (const PembleGame& game : popupArgs.games) {
        Engine::GameObject& copy = Engine::Instantiate(buttonPrefab->gameObject(), buttonParent.Get());
        copy.SetActive(true);
        if (Engine::UI::Text* const label = copy.GetComponentInChildren<Engine::UI::Text>()) {
            label->SetText(game.name);
        }
        auto* const button = copy.GetComponent<ValdryButton>();
        if (button == nullptr) {
            // A copy without a button still shows its label but cannot be clicked.
            continue;
        }
        const Runtime::Delegate<void(const PembleGame&)> callback = popupArgs.callback;
        // Captures copies, because the click comes after Setup has returned, when the arguments it
        // refers to may be gone.
        button->onClick.AddListener([callback, game]() {
            if (callback) {
                callback(game);
            }
        });
    }
}

Runtime::Task<void> GameSelectPopup::InternalShow(OpenType /*type*/, bool /*animate*/) {
    gameObject().SetActive(true);
    return Runtime::CompletedTask();
}

Runtime::Task<void> GameSelectPopup::InternalHide(CloseType /*type*/, bool /*animate*/) {
    gameObject().SetActive(false);
    return Runtime::CompletedTask();
}

}  // namespace Pemble::Shared
