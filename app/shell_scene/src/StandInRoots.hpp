#pragma once
#include <Engine/Ref.hpp>
// STAND-IN until the game's composition root exists: a game root and screen roots that
// drive the application through its states the way the game does (set up audio, register
// the splash, meta and game states, fire Splash; the splash starts the terms-of-use flow
// and moves on to Meta), and nothing else.
#include <memory>

#include <Engine/Routine.hpp>
#include <Engine/UI/Canvas.hpp>
#include <Vaula/Common/VaulaAssetLibrary.hpp>

#include "Pemble/App/FirstScene.hpp"
#include "Pemble/Shared/Context/ValdryContext.hpp"

namespace Pemble::App {

class StandInGameRoot final : public Shared::ValdryContext {
public:
    std::filesystem::path audioAssetsFolder;

    Shared::InjectionContainers GetRootContainerId() const override { return Shared::InjectionContainers::TilesRoot; }
    void SetupContainers() override;
    void Init() override;
    void Enter(const Shared::IStateContext*) override;
    void Exit() override {}

private:
    void SetUpAudio();

    std::unique_ptr<Vaula::Common::VaulaAssetLibrary> audioLibrary;
};

// A screen root: logs its entry and runs its screen's routine.
class StandInScreenRoot final : public Shared::ValdryContext {
public:
    Shared::InjectionContainers GetRootContainerId() const override { return Shared::InjectionContainers::TilesRoot; }
    void SetupContainers() override {}
    void Init() override { SetInitialized(true); }
    void Enter(const Shared::IStateContext*) override;
    void Exit() override;

private:
    Engine::Routine ShowSplash();
    Engine::Routine PlayLevel();
    void OpenSettingsPopup();
    void ShowSplashPanel();

    // The splash's full-screen panel, removed when the splash is left.
    Engine::Ref<Engine::GameObject> splashPanel_;
};

// Registers "TilesRoot" and the three screen templates.
void RegisterStandInRoots(const FirstSceneOptions& options);

// The splash's full-screen panel with the game's name, under `canvas`, named
// SplashPanelName. The first scene makes it at once, so the very first frame drawn is the
// splash; the splash screen root takes it over and removes it when the splash ends.
constexpr const char* SplashPanelName = "SplashPanel";
Engine::GameObject& CreateSplashPanel(Engine::UI::Canvas& canvas);

}  // namespace Pemble::App
