#pragma once
// The six inner states of a State: strategy objects that decide how the state reacts to
// directives, what it does each frame and which inner state comes next. Private to Core.
#include <cstdint>
#include <vector>

#include "Vesk/Stageflow/Core/State.hpp"

namespace Vesk::Stageflow {

class State::InnerState {
public:
    explicit InnerState(const InnerStateKind kind) : kind_(kind) {}
    virtual ~InnerState() = default;

    virtual void Enter(State& /*owner*/) {}
    virtual void Update(State& /*owner*/) {}
    virtual void UpdateTransitions(State& /*owner*/) {}
    virtual void Exit(State& /*owner*/) {}
    // Directives an inner state does not handle are dropped.
    virtual void OnDirectiveReceived(State& /*owner*/, Directive /*directive*/, std::int32_t /*portIndex*/,
                                     const SignalParameters& /*parameters*/) {}

    InnerStateKind Kind() const noexcept { return kind_; }

private:
    InnerStateKind kind_;
};

class InnerStateUnloaded final : public State::InnerState {
public:
    InnerStateUnloaded() : InnerState(State::InnerStateKind::Unloaded) {}
    void Enter(State& owner) override;
    void OnDirectiveReceived(State& owner, State::Directive directive, std::int32_t portIndex,
                             const SignalParameters& parameters) override;
};

class InnerStateLoading final : public State::InnerState {
public:
    InnerStateLoading() : InnerState(State::InnerStateKind::Loading) {}
    void Enter(State& owner) override;
    void Update(State& owner) override;
    void OnDirectiveReceived(State& owner, State::Directive directive, std::int32_t portIndex,
                             const SignalParameters& parameters) override;
};

class InnerStateLoadingChildren final : public State::InnerState {
public:
    InnerStateLoadingChildren() : InnerState(State::InnerStateKind::LoadingChildren) {}
    void Enter(State& owner) override;
    void Update(State& owner) override;
    void UpdateTransitions(State& owner) override;
    void OnDirectiveReceived(State& owner, State::Directive directive, std::int32_t portIndex,
                             const SignalParameters& parameters) override;

private:
    bool loadedLoadable_ = false;
};

class InnerStateInactive final : public State::InnerState {
public:
    InnerStateInactive() : InnerState(State::InnerStateKind::Inactive) {}
    void Enter(State& owner) override;
    void UpdateTransitions(State& owner) override;
    void OnDirectiveReceived(State& owner, State::Directive directive, std::int32_t portIndex,
                             const SignalParameters& parameters) override;
};

class InnerStateActive final : public State::InnerState {
public:
    InnerStateActive() : InnerState(State::InnerStateKind::Active) {}
    void Enter(State& owner) override;
    void Update(State& owner) override;
    void UpdateTransitions(State& owner) override;
    void Exit(State& owner) override;
    void OnDirectiveReceived(State& owner, State::Directive directive, std::int32_t portIndex,
                             const SignalParameters& parameters) override;

private:
    // One pass over the children that wait with pending inputs and can take them now;
    // whether any was re-run.
    static bool RunSettlingIteration(State& owner);

    std::vector<std::int32_t> pendingInSignals_;
};

class InnerStateUnloadChildren final : public State::InnerState {
public:
    InnerStateUnloadChildren() : InnerState(State::InnerStateKind::UnloadingChildren) {}
    void Enter(State& owner) override;
    void UpdateTransitions(State& owner) override;
};

}  // namespace Vesk::Stageflow
