#pragma once
// A state that owns a scene root: on its first entry it injects itself from its container,
// which makes its copy of the root template; every entry waits until the root is
// initialised and enters it, unless the state was left during the wait; leaving calls the
// root's Exit. The root lives on with the state and is reused on later entries.
#include <cstdint>
#include <memory>
#include <string>

#include "Di/Container.hpp"
#include "Engine/Ref.hpp"
#include "Pemble/Shared/Context/ValdryContextTemplate.hpp"
#include "Pemble/Shared/StateMachine/AppStateMachine.hpp"
#include "Runtime/Task.hpp"

namespace Pemble::Shared {

class SceneRootState : public AppState {
public:
    // Instantiates the template bound under the state's root id and keeps the copy.
    void Inject(Di::Container& container);

    void OnEnter(AppStates stateId, std::shared_ptr<const IStateContext> stateContext) override;
    void OnExit() override;

    // The root copy; empty before the first entry.
    const Engine::Ref<ValdryContext>& RootInstance() const noexcept { return rootInstance; }

protected:
    SceneRootState(InjectionContainers container, AppStates id, IAppStateMachine& stateMachine,
                   std::string rootBindingId)
        : AppState(id, stateMachine), container(container), rootBindingId(std::move(rootBindingId)) {}

    // Hooks around the root's Enter and Exit.
    virtual void BeforeRootEnter(ValdryContext& /*root*/) {}
    virtual void AfterRootExit(ValdryContext& /*root*/) {}

    InjectionContainers container;

private:
    static Runtime::Task<void> EnterRoot(std::shared_ptr<const void> keepAlive, SceneRootState* state,
                                         std::uint64_t exitsAtEntry, std::shared_ptr<const IStateContext> stateContext);

    std::string rootBindingId;
    // Counts the exits; an entry whose wait outlasts its visit sees it changed.
    std::uint64_t exits = 0;
    Engine::Ref<ValdryContext> rootInstance;
};

class SplashState final : public SceneRootState {
public:
    SplashState(InjectionContainers container, AppStates id, IAppStateMachine& stateMachine)
        : SceneRootState(container, id, stateMachine, "SplashRoot") {}
};

class MetaState final : public SceneRootState {
public:
    MetaState(InjectionContainers container, AppStates id, IAppStateMachine& stateMachine)
        : SceneRootState(container, id, stateMachine, "MetaRoot") {}
};

// Activates its root's object before entering it and deactivates it after leaving; the B
// key goes back to the meta screen.
class GameState final : public SceneRootState {
public:
    GameState(InjectionContainers container, AppStates id, IAppStateMachine& stateMachine)
        : SceneRootState(container, id, stateMachine, "GameplayRoot") {}

    void Update() override;

protected:
    void BeforeRootEnter(ValdryContext& root) override;
    void AfterRootExit(ValdryContext& root) override;
};

}  // namespace Pemble::Shared
