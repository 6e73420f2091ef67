#pragma once
#include <memory>

#include "Di/Container.hpp"
#include "Engine/Ref.hpp"
#include "Pemble/Shared/Context/ValdryContextTemplate.hpp"
#include "Pemble/Shared/StateMachine/AppStateMachine.hpp"
#include "Runtime/Task.hpp"

namespace Pemble::Shared {

// The first state: makes a copy of the game's root template, waits until it is
// initialised and enters it. The copy is not kept.
class InitState final : public AppState {
public:
    InitState(AppStates id, IAppStateMachine& stateMachine) : AppState(id, stateMachine) {}

    // root: the application's scene root under "Root"; gameRoot: the template under "GameRoot".
    void Inject(Di::Container& container);

    // Injects from the Root container, then enters a new game root asynchronously; the
    // machine does not wait. Failures are logged as unobserved task faults.
    void OnEnter(AppStates stateId, std::shared_ptr<const IStateContext> stateContext) override;
    void OnExit() override;

private:
    static Runtime::Task<void> EnterGameRoot(std::shared_ptr<const void> keepAlive, InitState* state,
                                             std::shared_ptr<const IStateContext> stateContext);

    Engine::Ref<ValdryContext> root;
    std::shared_ptr<const ValdryContextTemplate> gameRoot;
};

}  // namespace Pemble::Shared
