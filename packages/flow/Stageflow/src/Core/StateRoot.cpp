/*
 * Provides the top node of a state tree, which the loader starts with Begin and stops with End.
 * Its logic is a wrapper that forwards each callback to an optional custom logic and does nothing
 * more when there is none, so a root works without one. The wrapper also tracks whether the root
 * has finished.
 */
#include "Vesk/Stageflow/Core/StateRoot.hpp"

#include "Vesk/Stageflow/Data/StateLoadableDescription.hpp"

namespace Vesk::Stageflow {

void StateRoot::StateRootLogic::StateAttached(IStateLogicInterface& owner) {
    if (customLogic_) {
        customLogic_->StateAttached(owner);
    }
}

void StateRoot::StateRootLogic::StateEnter(const std::int32_t inputPortIndex) {
    // Cleared on each entry, so a root that is entered again after an exit counts as running.
    finished_ = false;
    if (customLogic_) {
        customLogic_->StateEnter(inputPortIndex);
    }
}

void StateRoot::StateRootLogic::StateSignalReceived(const std::int32_t inputPortIndex, const bool isEntry) {
    if (customLogic_) {
        customLogic_->StateSignalReceived(inputPortIndex, isEntry);
    }
}

void StateRoot::StateRootLogic::StateUpdate() {
    if (customLogic_) {
        customLogic_->StateUpdate();
    }
}

void StateRoot::StateRootLogic::StateExit(const std::optional<std::int32_t> outputPortIndex) {
    if (customLogic_) {
        customLogic_->StateExit(outputPortIndex);
    }
    // Set after the custom logic has handled the exit, so that logic still sees the root as
    // unfinished during its own StateExit.
    finished_ = true;
}

StateRoot::StateRoot(StateMachineContext& context, StateLogicRef customLogic)
    : State("Root", 1, 1, false, nullptr, context, nullptr),
      rootLogic_(std::make_shared<StateRootLogic>(std::move(customLogic))) {
    SetAttachedLogic(StateLogicRef(std::static_pointer_cast<IStateLogic>(rootLogic_)));
    // The wrapper is told its owner here, and passes it on to the custom logic before Begin can
    // enter the state.
    rootLogic_->StateAttached(*this);
}

void StateRoot::Begin() { IssueStateDirective(Directive::SignalIn, 0, {}); }

void StateRoot::End() { IssueStateDirective(Directive::Exit, -1, {}); }

void StateRoot::SetNamedDynamicData(const std::string& key, std::any value) {
    SetDynamicData(key, std::move(value), true);
}

void StateRoot::SetTypedDynamicData(const std::type_index type, std::any value) {
    SetDynamicData(type, std::move(value), true);
}

}  // namespace Vesk::Stageflow
