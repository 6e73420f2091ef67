#pragma once
#include <memory>

#include "Pemble/Shared/Context/InjectionContainers.hpp"

namespace Pemble::Shared {

// A state whose id is of enumeration I and whose machine's events are of enumeration T.
template <typename I, typename T>
class IState {
public:
    virtual ~IState() = default;

    // stateId: on a transition the id of the state being left; on Init the state's own id.
    virtual void OnEnter(I stateId, std::shared_ptr<const IStateContext> stateContext) = 0;
    virtual void OnExit() = 0;
    // Once per frame while current.
    virtual void Update() = 0;
    virtual I Id() const = 0;
    // Asks the owning machine for a transition.
    virtual void Transition(T transitionEvent, std::shared_ptr<const IStateContext> context,
                            bool synchronousExecution) = 0;
};

// Events of type E, state ids of type I.
template <typename E, typename I>
class IStateMachine {
public:
    using State = IState<I, E>;

    virtual ~IStateMachine() = default;

    virtual void Init(std::shared_ptr<State> state, std::shared_ptr<const IStateContext> context) = 0;
    virtual void RegisterState(std::shared_ptr<State> state) = 0;
    virtual void RegisterTransition(E stateEvent, I fromState, I toState) = 0;
    virtual void Transition(E transitionEvent, std::shared_ptr<const IStateContext> context,
                            bool synchronousExecution) = 0;
    virtual I GetCurrentState() const = 0;
    virtual State* CurrentState() const = 0;
    virtual void TearDown() = 0;
    virtual void Update() = 0;
};

}  // namespace Pemble::Shared
