#pragma once
// An event-driven state machine: a transition table keyed by (event, current state) and a
// queue of pending transitions worked off one per Update.
#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "Engine/Debug.hpp"
#include "Pemble/Shared/StateMachine/IState.hpp"
#include "Runtime/EnumTraits.hpp"
#include "Runtime/Exceptions.hpp"

namespace Pemble::Shared {

template <typename E, typename I>
class StateMachine : public IStateMachine<E, I> {
public:
    using State = IState<I, E>;

    // Makes the state current (it need not be registered) and enters it with its own id.
    void Init(std::shared_ptr<State> state, std::shared_ptr<const IStateContext> context) override {
        currentState = std::move(state);
        currentState->OnEnter(currentState->Id(), std::move(context));
    }

    // Stores the state under its id, replacing any with that id.
    void RegisterState(std::shared_ptr<State> state) override {
        const I stateId = state->Id();
        states[stateId] = std::move(state);
    }

    // A second entry for the same event and from-state throws ArgumentException.
    void RegisterTransition(E stateEvent, I fromState, I toState) override {
        if (!transitions.try_emplace(Key(stateEvent, fromState), toState).second) {
            throw Runtime::ArgumentException(
                "An item with the same key has already been added. Key: " + KeyText(stateEvent, fromState), "key");
        }
    }

    // Made at once only when synchronous and nothing is queued; otherwise queued.
    void Transition(E transitionEvent, std::shared_ptr<const IStateContext> context,
                    bool synchronousExecution) override {
        if (synchronousExecution && transitionQueue.empty()) {
            MakeTransition(transitionEvent, std::move(context));
            return;
        }
        transitionQueue.push_back(PendingTransition{transitionEvent, std::move(context)});
    }

    I GetCurrentState() const override {
        if (!currentState) {
            throw Runtime::InvalidOperationException("The state machine has no current state.");
        }
        return currentState->Id();
    }

    State* CurrentState() const override { return currentState.get(); }

    void TearDown() override {
        if (currentState) {
            currentState->OnExit();
        }
    }

    // The current state's update, then at most one queued transition. Nothing once shut down.
    void Update() override {
        if (IsShutdown()) {
            return;
        }
        if (currentState) {
            currentState->Update();
        }
        if (!transitionQueue.empty()) {
            PendingTransition pending = std::move(transitionQueue.front());
            transitionQueue.pop_front();
            MakeTransition(pending.transitionEvent, std::move(pending.context));
        }
    }

    // Forgets the current state, the states and the table; Update then does nothing.
    void Shutdown() {
        currentState.reset();
        states.clear();
        transitions.clear();
    }

    bool IsShutdown() const noexcept { return states.empty(); }
    std::size_t PendingTransitionCount() const noexcept { return transitionQueue.size(); }

private:
    using Key = std::pair<E, I>;

    struct PendingTransition {
        E transitionEvent;
        std::shared_ptr<const IStateContext> context;
    };

    static std::string KeyText(E stateEvent, I fromState) {
        return "(" + Runtime::EnumName(stateEvent) + ", " + Runtime::EnumName(fromState) + ")";
    }

    // Leaves the current state and enters the table's target. A change the table lacks
    // (a button of a state already left asking for it again) or an unregistered target is
    // ignored with a warning before anything runs: the current state stays entered.
    void MakeTransition(E transitionEvent, std::shared_ptr<const IStateContext> context) {
        if (!currentState) {
            throw Runtime::InvalidOperationException("The state machine has no current state.");
        }
        const std::shared_ptr<State> oldState = currentState;
        const I oldId = oldState->Id();
        const auto entry = transitions.find(Key(transitionEvent, oldId));
        if (entry == transitions.end()) {
            Engine::Debug::LogWarning("State machine: no transition " + KeyText(transitionEvent, oldId) +
                                      "; ignored.");
            return;
        }
        const auto target = states.find(entry->second);
        if (target == states.end()) {
            Engine::Debug::LogWarning("State machine: the state " + Runtime::EnumName(entry->second) + " of " +
                                      KeyText(transitionEvent, oldId) + " is not registered; ignored.");
            return;
        }
        oldState->OnExit();
        currentState = target->second;
        Engine::Debug::Log("Enter State:" + Runtime::EnumName(currentState->Id()) +
                           " Exit State: " + Runtime::EnumName(oldId));
        currentState->OnEnter(oldId, std::move(context));
    }

    std::map<Key, I> transitions;
    std::map<I, std::shared_ptr<State>> states;
    std::shared_ptr<State> currentState;
    std::deque<PendingTransition> transitionQueue;
};

}  // namespace Pemble::Shared
