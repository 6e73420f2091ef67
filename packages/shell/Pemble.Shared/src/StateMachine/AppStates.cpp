/*
 * Sets up which event leads from which app state to which, and how the states enter and leave
 * their root contexts. Entering starts a coroutine that nobody awaits: it fetches the root through
 * the container, waits until it is initialized and then enters it. InitState makes a new game root
 * on each entry, while SceneRootState keeps its copy between visits and counts exits to recognise
 * an entry that has been overtaken.
 */
#include "Di/ContextRoot.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Input.hpp"
#include "Pemble/Shared/StateMachine/AppStateMachine.hpp"
#include "Pemble/Shared/StateMachine/InitState.hpp"
#include "Pemble/Shared/StateMachine/SceneRootState.hpp"

namespace Pemble::Shared {

void RegisterAppTransitions(IAppStateMachine& stateMachine) {
    stateMachine.RegisterTransition(AppStateEvents::Splash, AppStates::Init, AppStates::Splash);
    stateMachine.RegisterTransition(AppStateEvents::Meta, AppStates::Splash, AppStates::Meta);
    stateMachine.RegisterTransition(AppStateEvents::Play, AppStates::Init, AppStates::Game);
    stateMachine.RegisterTransition(AppStateEvents::Play, AppStates::Meta, AppStates::Game);
    stateMachine.RegisterTransition(AppStateEvents::Meta, AppStates::Game, AppStates::Meta);
}

void InitState::Inject(Di::Container& container) {
    root = container.Resolve<ValdryContext>("Root").get();
    gameRoot = container.Resolve<ValdryContextTemplate>("GameRoot");
}

void InitState::OnEnter(AppStates /*stateId*/, std::shared_ptr<const IStateContext> stateContext) {
    // KeepAlive() gives the coroutine a share in this state's lifetime, because the plain this
    // pointer must still be valid after the wait.
    Runtime::FireAndForget(EnterGameRoot(KeepAlive(), this, std::move(stateContext)));
}

void InitState::OnExit() {
    // Empty until EnterGameRoot has injected this state.
    if (root) {
        root->Exit();
    }
}

Runtime::Task<void> InitState::EnterGameRoot(std::shared_ptr<const void> /*keepAlive*/, InitState* state,
                                             std::shared_ptr<const IStateContext> stateContext) {
    Di::ContextRoot::GetContainer(InjectionContainers::Root)->Inject(*state);
    if (!state->gameRoot) {
        throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
    }
    const Engine::Ref<ValdryContext> newGameRoot(&state->gameRoot->Instantiate());
    co_await newGameRoot->WaitUntilInitialized();
    // The coroutine's own shared_ptr parameter has kept the context alive through the wait; Enter
    // gets just the plain pointer.
    newGameRoot->Enter(stateContext.get());
}

void SceneRootState::Inject(Di::Container& diContainer) {
    const std::shared_ptr<ValdryContextTemplate> rootTemplate = diContainer.Resolve<ValdryContextTemplate>(rootBindingId);
    // Injecting creates a copy as a side effect, which is why EnterRoot injects only when there is
    // none.
    rootInstance = &rootTemplate->Instantiate();
}

void SceneRootState::OnEnter(AppStates /*stateId*/, std::shared_ptr<const IStateContext> stateContext) {
    Runtime::FireAndForget(EnterRoot(KeepAlive(), this, exits, std::move(stateContext)));
}

void SceneRootState::OnExit() {
    // Marks entries still waiting as outdated. A first entry holds 0; leaving makes the count 1,
    // and a second entry holds 1. When both resume, the first sees 1 instead of 0 and gives up,
    // and the second goes on.
    ++exits;
    if (rootInstance) {
        rootInstance->Exit();
        AfterRootExit(*rootInstance);
    }
}

Runtime::Task<void> SceneRootState::EnterRoot(std::shared_ptr<const void> /*keepAlive*/, SceneRootState* state,
                                              std::uint64_t exitsAtEntry, std::shared_ptr<const IStateContext> stateContext) {
    // First entry, or the copy was destroyed meanwhile: make one.
    if (!state->rootInstance) {
        Di::ContextRoot::GetContainer(state->container)->Inject(*state);
    }
    const Engine::Ref<ValdryContext> root = state->rootInstance;
    co_await root->WaitUntilInitialized();
    // The machine does not wait for the entry: the state may have been left (and perhaps
    // entered again) meanwhile. Only an entry whose visit is still under way enters.
    if (state->exits != exitsAtEntry) {
        co_return;
    }
    // Runs before Enter, so a state such as GameState can switch its root on first.
    state->BeforeRootEnter(*root);
    root->Enter(stateContext.get());
}

void GameState::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::B)) {
        Transition(AppStateEvents::Meta, nullptr, false);
    }
}

void GameState::BeforeRootEnter(ValdryContext& root) { root.gameObject().SetActive(true); }

// The copy is hidden, not destroyed, so that the next visit can use it again; BeforeRootEnter
// switches it back on.
void GameState::AfterRootExit(ValdryContext& root) { root.gameObject().SetActive(false); }

}  // namespace Pemble::Shared
