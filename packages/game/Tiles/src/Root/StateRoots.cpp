/*
 * Runs the splash, meta and game states, each in its own container below the game root's.
 * SetupContainers creates that container, Init then injects from it, and Enter and Exit switch the
 * state on and off. Splash and meta show or hide their screen asynchronously and toggle their
 * object afterwards; the game state works at once through its game manager. Meta and game also add
 * their sound pack on entry and remove it on exit.
 */
#include "Pemble/Tiles/Root/StateRoots.hpp"

#include <any>

#include "Di/Container.hpp"
#include "Di/ContextRoot.hpp"
#include "Engine/GameObject.hpp"
#include "Runtime/Exceptions.hpp"

namespace Pemble::Tiles {

using Shared::InjectionContainers;

// ---------------------------------------------------------------- shared

void StateRootContext::SetupContainers() {
    const auto parent = Di::ContextRoot::GetContainer(InjectionContainers::TilesRoot);
    if (parent == nullptr) {
        throw Runtime::InvalidOperationException("A state root needs the game root's container (TilesRoot) to exist.");
    }
    // A child container can resolve what the game root binds, while bindings made here stay out of
    // the parent.
    rootContainer = parent->CreateSubContainer(GetRootContainerId());
    AddContainer(rootContainer);
}

void StateRootContext::Init() {
    // Needs the container from SetupContainers, so that must run first. The flag is set after
    // injection, so an exception while resolving leaves the state uninitialized.
    InjectDependencies(*rootContainer);
    SetInitialized(true);
}

// ---------------------------------------------------------------- splash

void SplashRootContext::InjectDependencies(Di::Container& container) {
    screenManager_ = container.Resolve<ScreenManager>();
}

// The task is not awaited, so Enter can return while the screen is still opening.
void SplashRootContext::Enter(const Shared::IStateContext*) { EnterAsync(); }

void SplashRootContext::Exit() { ExitAsync(); }

// The root's object may be gone by the time the screen has opened (the engine reset):
// the handle says so, and the step ends there.
Runtime::Task<void> SplashRootContext::EnterAsync() {
    const Engine::Ref<Engine::GameObject> self(&gameObject());
    co_await screenManager_->ShowAsync(ScreenId::SplashScreen, true, true, std::any());
    // After the wait this object may no longer exist, so the local handle is tested and no member
    // is touched.
    if (self) {
        self->SetActive(true);
    }
}

Runtime::Task<void> SplashRootContext::ExitAsync() {
    const Engine::Ref<Engine::GameObject> self(&gameObject());
    co_await screenManager_->HideAsync(ScreenId::SplashScreen, false);
    if (self) {
        self->SetActive(false);
    }
}

// ---------------------------------------------------------------- meta

void MetaRootContext::InjectDependencies(Di::Container& container) {
    screenManager_ = container.Resolve<ScreenManager>();
    audioService_ = container.Resolve<Vesk::Pemble::Shared::IAudioService>();
}

void MetaRootContext::Enter(const Shared::IStateContext*) { EnterAsync(); }

void MetaRootContext::Exit() { ExitAsync(); }

Runtime::Task<void> MetaRootContext::EnterAsync() {
    const Engine::Ref<Engine::GameObject> self(&gameObject());
    // The service and the pack are copied into locals because the code after the wait uses them
    // even if this object has been destroyed; reading the members then would be invalid.
    const auto audio = audioService_;
    const auto pack = metaSoundPack;
    co_await screenManager_->ShowAsync(ScreenId::MetaScreen, true, true, std::any());
    if (self) {
        self->SetActive(true);
    }
    // Outside the check on purpose of the copies above: the pack is added whether or not the root
    // object is still there.
    audio->AddSoundPack(pack);
}

Runtime::Task<void> MetaRootContext::ExitAsync() {
    const Engine::Ref<Engine::GameObject> self(&gameObject());
    const auto audio = audioService_;
    const auto pack = metaSoundPack;
    co_await screenManager_->HideAsync(ScreenId::MetaScreen, false);
    if (self) {
        self->SetActive(false);
    }
    // Removed after the screen is hidden, so the pack stays registered while the screen closes.
    audio->RemoveSoundPack(pack);
}

// ---------------------------------------------------------------- game

// The level controller looks for the level's camera as the container's unnamed camera.
void GameRootContext::SetupContainers() {
    // The base call comes first because it creates the container that the camera is bound into.
    StateRootContext::SetupContainers();
    rootContainer->Bind<Engine::Camera>().FromHandle(levelCamera);
}

void GameRootContext::InjectDependencies(Di::Container& container) {
    audioService_ = container.Resolve<Vesk::Pemble::Shared::IAudioService>();
    // The manager gets its dependencies during Init, before Enter asks it for its first setup. A
    // root without a manager still handles its sound pack.
    if (gameManager) {
        gameManager->Inject(container);
    }
}

void GameRootContext::Enter(const Shared::IStateContext*) {
    if (gameManager) {
        gameManager->FirstSetup();
    }
    audioService_->AddSoundPack(gameplaySoundPack);
}

void GameRootContext::Exit() {
    // Mirrors Enter: the level is torn down before its sound pack is removed, so sounds triggered
    // by the teardown still have their pack.
    if (gameManager) {
        gameManager->Teardown();
    }
    audioService_->RemoveSoundPack(gameplaySoundPack);
}

}  // namespace Pemble::Tiles
