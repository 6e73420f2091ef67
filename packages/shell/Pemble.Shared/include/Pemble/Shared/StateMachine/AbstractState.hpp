/*
 * Gives states their common part, an id and the machine they belong to, and forwards transition
 * requests to that machine; entry and exit are left to the derived state.
 */
#pragma once
#include <memory>
#include <utility>

#include "Pemble/Shared/StateMachine/IState.hpp"

namespace Pemble::Shared {

template <typename I, typename T>
class AbstractState : public IState<I, T>, public std::enable_shared_from_this<AbstractState<I, T>> {
public:
    AbstractState(I id, IStateMachine<T, I>& stateMachine) : id(id), stateMachine(stateMachine) {}

    void Update() override {}
    I Id() const override { return id; }

    void Transition(T transitionEvent, std::shared_ptr<const IStateContext> context,
                    bool synchronousExecution) override {
        // A synchronous request with nothing queued can run this state's OnExit before the call
        // returns.
        stateMachine.Transition(transitionEvent, std::move(context), synchronousExecution);
    }

protected:
    // Keeps the state alive across an asynchronous entry when a shared_ptr owns it.
    std::shared_ptr<const void> KeepAlive() const { return this->weak_from_this().lock(); }

    I id;
    // Not owned, so the machine must outlive the state.
    IStateMachine<T, I>& stateMachine;
};

}  // namespace Pemble::Shared
