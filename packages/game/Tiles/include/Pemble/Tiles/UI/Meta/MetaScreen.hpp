#pragma once
// MetaScreen: the screen between levels. It shows the next level's number over the stage
// background, the coins and lives, and buttons for play, shop, social, settings and the
// level map. Play starts the level when a life is left, else opens the no-more-lives
// popup; settings opens the meta settings popup, whose support button opens the support
// mail with the player's core user id.
//
// Made by the screen manager from its template; injected from the TilesRoot container
// when created (or by hand with Inject(Services)).
#include <cstdint>
#include <memory>

#include "Engine/GameObject.hpp"
#include "Engine/Ref.hpp"
#include "Engine/UI/Text.hpp"
#include "Pemble/Shared/Audio/IAudioService.hpp"
#include "Pemble/Shared/RUVO/Identity/IIdentityManager.hpp"
#include "Pemble/Shared/Services/LevelProgression/ILevelProgressionService.hpp"
#include "Pemble/Shared/Services/Life/ILifeService.hpp"
#include "Pemble/Shared/StateMachine/AppStateMachine.hpp"
#include "Pemble/Shared/UI/Panel/PanelScreen.hpp"
#include "Pemble/Shared/UI/ValdryButton.hpp"
#include "Pemble/Tiles/Gameplay/LevelManager.hpp"
#include "Pemble/Tiles/UI/Meta/MetaBackGroundChanger.hpp"
#include "Pemble/Tiles/UI/Meta/ScreenId.hpp"
#include "Pemble/Tiles/UI/Popups/GameLinks.hpp"
#include "Pemble/Tiles/UI/Popups/PopupId.hpp"
#include "Runtime/TypeName.hpp"

namespace Di {
class Container;
}

namespace Pemble::Tiles {

class MetaScreen : public Shared::PanelScreen {
public:
    // What the screen is injected with. `links` is optional in the container (GameLinks
    // bound by the root); the defaults stand in when it is absent.
    struct Services {
        std::shared_ptr<Shared::IAppStateMachine> appStateMachine;
        std::shared_ptr<PopupManager> popupManager;
        std::shared_ptr<ScreenManager> screenManager;
        std::shared_ptr<Vesk::Pemble::Shared::IAudioService> audioService;
        std::shared_ptr<Shared::ILevelProgressionService> levelProgressionService;
        std::shared_ptr<Vesk::Pemble::Shared::IIdentityManager> identityManager;
        std::shared_ptr<Shared::ILifeService> lifeService;
        // The levels, so the screen names the level Play starts (bad files passed over).
        Engine::Ref<LevelManager> levelManager;
        GameLinks links;
    };

    // --- Authored (the template sets them) ---
    Engine::Ref<Shared::ValdryButton> playButton;
    Engine::Ref<Shared::ValdryButton> cashButton;
    Engine::Ref<Shared::ValdryButton> shopButton;
    Engine::Ref<Shared::ValdryButton> socialButton;
    Engine::Ref<Shared::ValdryButton> settingsButton;
    Engine::Ref<Shared::ValdryButton> progressionButton;
    Engine::Ref<Engine::UI::Text> levelCounterText;
    // The debug level picker's object; hidden at every show. May be absent.
    Engine::Ref<Engine::GameObject> levelProgressionDebug;
    Engine::Ref<MetaBackGroundChanger> backGroundChanger;

    void Inject(Di::Container& container);
    void Inject(Services services);
    // Injects from the TilesRoot container, then wires the buttons.
    void Awake() override;
    // Every show: the level text for current level + 1, the picker hidden, the meta sound.
    void OnEnable() override;

    // "Level <level>" and the background of the stage holding `level` (1-based).
    void UpdateLevelText(std::int32_t level);

    // --- Button handlers ---
    void OnPlayButtonClicked();
    void OnShopButtonClicked();
    void OnSocialButtonClicked();
    void OnSettingsButtonClicked();
    void OnProgressionButtonClicked();
    // Closes the pre-level popup and fires Play on the application state machine.
    void TransitionToPlay();

    // The support mail link with the player's core user id.
    std::string SupportMailLink() const;

private:
    void Trigger(int id) const;
    void ShowScreen(ScreenId id) const;
    void ShowNoMoreLives() const;

    Services services_;
};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::MetaScreen, "Pemble.Tiles.MetaScreen");
