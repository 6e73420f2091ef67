#pragma once
// The roots of the game's three application states. Each has its own container below the
// game's (TilesRoot) and is injected from there when it starts. Entering or leaving a
// root shows or hides its screen (splash, meta) or starts or tears down the level (game),
// and loads or unloads its sound pack. The splash and meta roots' Enter and Exit return
// at once and finish on later frames, once the screen manager has shown or hidden the
// screen; the state machine does not wait for them.
#include <memory>

#include "Engine/Ref.hpp"
#include "Pemble/Shared/Audio/IAudioService.hpp"
#include "Pemble/Shared/Context/ValdryContext.hpp"
#include "Pemble/Tiles/Gameplay/GameManager.hpp"
#include "Pemble/Tiles/UI/Meta/ScreenId.hpp"
#include "Runtime/Task.hpp"
#include "Runtime/TypeName.hpp"
#include "Vaula/Common/SoundPack/VaulaSoundPack.hpp"

namespace Pemble::Tiles {

// Shared by the three: a container of the root's own id below TilesRoot, and Init that
// injects the root and sets Initialized.
class StateRootContext : public Shared::ValdryContext {
public:
    void SetupContainers() override;
    void Init() override;

protected:
    // Resolves the root's dependencies from its container (which falls back to TilesRoot).
    virtual void InjectDependencies(Di::Container& container) = 0;
};

class SplashRootContext final : public StateRootContext {
public:
    Shared::InjectionContainers GetRootContainerId() const override { return Shared::InjectionContainers::TilesSplash; }
    // Shows the splash screen; once it is open, activates the root's object.
    void Enter(const Shared::IStateContext* stateContext) override;
    // Hides the splash screen; once it is hidden, deactivates the root's object.
    void Exit() override;

protected:
    void InjectDependencies(Di::Container& container) override;

private:
    Runtime::Task<void> EnterAsync();
    Runtime::Task<void> ExitAsync();

    std::shared_ptr<ScreenManager> screenManager_;
};

class MetaRootContext final : public StateRootContext {
public:
    // --- Authored ---
    std::shared_ptr<Vaula::VaulaSoundPack> metaSoundPack;

    Shared::InjectionContainers GetRootContainerId() const override { return Shared::InjectionContainers::TilesMeta; }
    // Shows the meta screen; once it is open, activates the root's object and loads the
    // meta sound pack.
    void Enter(const Shared::IStateContext* stateContext) override;
    // Hides the meta screen; once it is hidden, deactivates the root's object and unloads
    // the pack.
    void Exit() override;

protected:
    void InjectDependencies(Di::Container& container) override;

private:
    Runtime::Task<void> EnterAsync();
    Runtime::Task<void> ExitAsync();

    std::shared_ptr<ScreenManager> screenManager_;
    std::shared_ptr<Vesk::Pemble::Shared::IAudioService> audioService_;
};

// The level: its root object carries the level scene (camera, board, tray, HUD) under
// the game manager; the game state activates the object before Enter and deactivates it
// after Exit.
class GameRootContext final : public StateRootContext {
public:
    // --- Authored ---
    Engine::Ref<GameManager> gameManager;
    std::shared_ptr<Vaula::VaulaSoundPack> gameplaySoundPack;
    // The level scene's camera, bound in the root's container for the game manager.
    Engine::Ref<Engine::Camera> levelCamera;

    Shared::InjectionContainers GetRootContainerId() const override { return Shared::InjectionContainers::TilesGame; }
    void SetupContainers() override;
    // The game manager's first set-up, then the gameplay sound pack.
    void Enter(const Shared::IStateContext* stateContext) override;
    // The game manager's teardown, then the pack is unloaded.
    void Exit() override;

protected:
    void InjectDependencies(Di::Container& container) override;

private:
    std::shared_ptr<Vesk::Pemble::Shared::IAudioService> audioService_;
};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::SplashRootContext, "Pemble.Tiles.SplashRootContext");
RUNTIME_TYPE_NAME(Pemble::Tiles::MetaRootContext, "Pemble.Tiles.MetaRootContext");
RUNTIME_TYPE_NAME(Pemble::Tiles::GameRootContext, "Pemble.Tiles.GameRootContext");
