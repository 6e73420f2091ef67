#pragma once
// The fixed root of a running flow: named "Root", one input and one output, no loadable,
// no parent. Its logic is always a StateRootLogic that forwards to an optional custom
// logic and records whether the flow has finished (it received StateExit).
#include <memory>

#include "Vesk/Stageflow/Core/State.hpp"

namespace Vesk::Stageflow {

class StateRoot final : public State {
public:
    class StateRootLogic final : public IStateLogic {
    public:
        explicit StateRootLogic(StateLogicRef customLogic) : customLogic_(std::move(customLogic)) {}
        void StateAttached(IStateLogicInterface& owner) override;
        // Clears the finished mark before forwarding.
        void StateEnter(std::int32_t inputPortIndex) override;
        void StateSignalReceived(std::int32_t inputPortIndex, bool isEntry) override;
        void StateUpdate() override;
        // Sets the finished mark after forwarding.
        void StateExit(std::optional<std::int32_t> outputPortIndex) override;
        bool HasFinished() const noexcept { return finished_; }

    private:
        bool finished_ = false;
        StateLogicRef customLogic_;
    };

    // The custom logic may be none.
    StateRoot(StateMachineContext& context, StateLogicRef customLogic);

    // SignalIn on port 0.
    void Begin();
    // Exit on port -1: the flow ends from outside.
    void End();
    void SetNamedDynamicData(const std::string& key, std::any value);
    void SetTypedDynamicData(std::type_index type, std::any value);
    bool HasFinished() const noexcept { return rootLogic_->HasFinished(); }

private:
    std::shared_ptr<StateRootLogic> rootLogic_;
};

}  // namespace Vesk::Stageflow
