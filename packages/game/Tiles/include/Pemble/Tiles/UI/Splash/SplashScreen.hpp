#pragma once
// SplashScreen: the first screen of a run. When shown it waits 0.5 s of game time, starts
// the terms-of-use flow through its popup handler (the SDK shows the flow's own views and
// nothing waits for them), waits 1.5 s more and fires Meta on the application state
// machine: the meta state follows 2 s after the splash was shown, whatever the flow does.
// The wait ends early, firing nothing, when the screen is hidden or destroyed.
#include <memory>

#include "Engine/Ref.hpp"
#include "Engine/Routine.hpp"
#include "Pemble/Shared/RUVO/RuvoPopupHandler.hpp"
#include "Pemble/Shared/StateMachine/AppStateMachine.hpp"
#include "Pemble/Shared/UI/Panel/PanelScreen.hpp"
#include "Runtime/TypeName.hpp"

namespace Di {
class Container;
}

namespace Pemble::Tiles::Code::Tiles::UI {

class SplashScreen : public ::Pemble::Shared::PanelScreen {
public:
    static constexpr float TermsOfUseDelay = 0.5f;
    static constexpr float MetaDelay = 1.5f;

    // --- Authored (the template sets it) ---
    Engine::Ref<::Vesk::Pemble::Shared::RUVO::RuvoPopupHandler> popupHandler;

    void Inject(Di::Container& container);
    void Inject(std::shared_ptr<::Pemble::Shared::IAppStateMachine> appStateMachine);
    // Injects from the TilesRoot container.
    void Awake() override;

    // Shows the screen and starts the wait.
    Runtime::Task<void> InternalShow(OpenType type, bool animate) override;

private:
    Engine::Routine WaitThenGoToMeta();

    std::shared_ptr<::Pemble::Shared::IAppStateMachine> appStateMachine_;
};

}  // namespace Pemble::Tiles::Code::Tiles::UI

RUNTIME_TYPE_NAME(Pemble::Tiles::Code::Tiles::UI::SplashScreen, "Pemble.Tiles.Code.Tiles.UI.SplashScreen");
