/*
 * Shows the splash screen, then by timer the popup from popupHandler, and finally asks the app's
 * state machine to move on to Meta. Showing the screen starts the routine and returns without
 * waiting for it, so the caller's task does not cover the delays.
 */
#include "Pemble/Tiles/UI/Splash/SplashScreen.hpp"

#include "../Popups/PopupSupport.hpp"
#include "Di/Container.hpp"
#include "Engine/GameObject.hpp"

namespace Pemble::Tiles::Code::Tiles::UI {

void SplashScreen::Inject(Di::Container& container) { Inject(container.Resolve<::Pemble::Shared::IAppStateMachine>()); }

void SplashScreen::Inject(std::shared_ptr<::Pemble::Shared::IAppStateMachine> appStateMachine) {
    appStateMachine_ = std::move(appStateMachine);
}

void SplashScreen::Awake() {
    ::Pemble::Tiles::PopupSupport::InjectFromContainers(*this, "SplashScreen",
                                                        {::Pemble::Shared::InjectionContainers::TilesRoot});
}

// Activated first: a routine cannot start on an inactive object, and a second show after
// a hide finds the screen inactive.
Runtime::Task<void> SplashScreen::InternalShow(OpenType type, bool animate) {
    Runtime::Task<void> shown = PanelScreen::InternalShow(type, animate);
    StartCoroutine(WaitThenGoToMeta());
    return shown;
}

Engine::Routine SplashScreen::WaitThenGoToMeta() {
    co_yield Engine::WaitForSeconds{TermsOfUseDelay};
    if (popupHandler) {
        popupHandler->Show();
    }
    // This delay starts once Show has returned, so the move to Meta comes after both delays added
    // together. It does not wait for the player to answer the popup.
    co_yield Engine::WaitForSeconds{MetaDelay};
    if (appStateMachine_) {
        appStateMachine_->Transition(::Pemble::Shared::AppStateEvents::Meta, nullptr, false);
    }
}

}  // namespace Pemble::Tiles::Code::Tiles::UI
