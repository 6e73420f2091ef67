#pragma once
// TilesRoot: the game's composition root. The shell's initial state makes it from the
// template bound as "GameRoot", waits for Initialized and enters it. It owns the game's
// container (TilesRoot, below the shell's Root), builds the popup and screen managers,
// binds the game's services and content, registers the splash, meta and game states with
// the shell's state machine and fires Splash. Init runs these steps in this order:
//
//   1. inject its own dependencies from the Root container;
//   2. set up the audio service with the init pack and the mixer;
//   3-4. build and bind the popup manager (stacked) and the screen manager (one at a time);
//   5. bind the three state roots' templates under "MetaRoot", "GameplayRoot", "SplashRoot";
//   6-7. bind the progression storage and the content (levels, piece models and sounds,
//        streak and gameplay tuning, the links when set);
//   8. register GameState, MetaState and SplashState (in that order);
//   9-11. bind lives, inventory, mimic inventory, currency seeding and the console objects;
//   12. register the lives service with the shell's notifier (this reads the lives and
//       progression saves and grants the lives that fell due while the game was closed),
//       then complete a level whose win was paid but not yet completed (a run ended
//       between the two saves);
//   13. seed the first run's coins;
//   14. fire Splash (run at the state machine's next update);
//   15. set Initialized.
#include <memory>

#include "Engine/AudioMixer.hpp"
#include "Engine/Ref.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Pemble/Shared/Audio/IAudioService.hpp"
#include "Pemble/Shared/Context/ValdryContext.hpp"
#include "Pemble/Shared/Context/ValdryContextTemplate.hpp"
#include "Pemble/Shared/Services/IEventService.hpp"
#include "Pemble/Shared/StateMachine/AppStateMachine.hpp"
#include "Pemble/Tiles/Gameplay/GameplayConfig.hpp"
#include "Pemble/Tiles/Gameplay/LevelManager.hpp"
#include "Pemble/Tiles/Gameplay/StreakConfig.hpp"
#include "Pemble/Tiles/Sounds/PieceSoundCollection.hpp"
#include "Pemble/Tiles/UI/Meta/ScreenId.hpp"
#include "Pemble/Tiles/UI/Popups/PopupId.hpp"
#include "Pemble/Tiles/View/PieceModelCollection.hpp"
#include "Runtime/TypeName.hpp"
#include "Vaula/Common/Events/VaulaInitPack.hpp"
#include "Pemble/Tiles/UI/Popups/GameLinks.hpp"
#include "Vaula/Common/SoundPack/VaulaSoundPack.hpp"

namespace Pemble::Tiles {

class TilesRoot final : public Shared::ValdryContext {
public:
    // --- Authored (the root's template sets them) ---
    std::shared_ptr<Shared::ValdryContextTemplate> metaRoot;
    std::shared_ptr<Shared::ValdryContextTemplate> gameRoot;
    std::shared_ptr<Shared::ValdryContextTemplate> splashRoot;
    std::shared_ptr<PieceModelCollection> pieceModelCollection;
    std::shared_ptr<PieceSoundCollection> pieceSoundCollection;
    PopupCollection popupCollection;
    ScreenCollection screenCollection;
    Engine::Ref<LevelManager> levelManager;
    std::shared_ptr<StreakConfig> streakConfig;
    std::shared_ptr<GameplayConfig> gameplayConfig;
    std::shared_ptr<Vaula::VaulaInitPack> vaulaInitPack;
    std::shared_ptr<Engine::AudioMixer> audioMixer;
    std::shared_ptr<Vaula::VaulaSoundPack> commonSoundPack;
    // The survey page and support mail the level opens; bound when set.
    std::shared_ptr<GameLinks> links;

    Shared::InjectionContainers GetRootContainerId() const override { return Shared::InjectionContainers::TilesRoot; }
    void SetupContainers() override;
    void Init() override;
    // Loads the common sound pack and plays the game's enter sound.
    void Enter(const Shared::IStateContext* stateContext) override;
    // Plays the leave sound and unloads the common pack.
    void Exit() override;
    // Hands the lives and currency console objects to the console service. Init does not
    // call it.
    void AddConsoleCommands();

    // The game's container (tests, tools); null before SetupContainers.
    const std::shared_ptr<Di::Container>& Container() const noexcept { return rootContainer; }

private:
    void InjectFromRoot();
    void BindPanelManagers();
    void BindStateRoots();
    void BindContent();
    void RegisterStates();
    void BindLives();
    void BindInventory();
    void BindCurrencyAndConsole();
    void StartLives();
    void FinishInterruptedWin();

    // --- Injected from the Root container ---
    std::shared_ptr<Shared::IAppStateMachine> appStateMachine_;
    Engine::Ref<Engine::UI::Canvas> popupCanvas_;
    Engine::Ref<Engine::UI::Canvas> screenCanvas_;
    std::shared_ptr<Shared::IEventService> eventService_;
    std::shared_ptr<Vesk::Pemble::Shared::IAudioService> audioService_;
};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::TilesRoot, "Pemble.Tiles.TilesRoot");
