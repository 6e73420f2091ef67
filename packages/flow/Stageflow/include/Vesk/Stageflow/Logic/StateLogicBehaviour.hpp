#pragma once
// The base of logic that lives on an engine object (a template instance or a scene
// object a loadable brings in): a component that keeps the state's interface handed over
// on attachment and sends signals through it.
#include <Engine/Behaviour.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "Vesk/Stageflow/Core/IStateLogic.hpp"
#include "Vesk/Stageflow/Core/IStateLogicInterface.hpp"

namespace Vesk::Stageflow {

class StateLogicBehaviour : public Engine::Behaviour, public IStateLogic {
public:
    void StateAttached(IStateLogicInterface& owner) override { owner_ = &owner; }
    void StateEnter(std::int32_t /*inputPortIndex*/) override {}
    void StateSignalReceived(std::int32_t /*inputPortIndex*/, bool /*isEntry*/) override {}
    void StateUpdate() override {}
    void StateExit(std::optional<std::int32_t> /*outputPortIndex*/) override {}
    // Called by the authoring tools when the component is reset; nothing here.
    virtual void Reset() {}

    // The owner's SendSignal; before attachment throws NullReferenceException.
    void StateSendSignal(std::int32_t outputPortIndex, SignalParameters parameters = {});
    void StateSendSignal(const std::string& outputPointName, SignalParameters parameters = {});

    // This component as a state's logic, held by handle.
    StateLogicRef AsLogic() { return StateLogicRef::FromComponent(*this); }

protected:
    IStateLogicInterface* Owner() const noexcept { return owner_; }

private:
    IStateLogicInterface* owner_ = nullptr;
};

template <typename T>
    requires(std::is_enum_v<T> && sizeof(std::underlying_type_t<T>) == 4)
class StateLogicBehaviourTyped : public StateLogicBehaviour {
public:
    using StateLogicBehaviour::StateSendSignal;
    virtual void StateSendSignal(const T output, SignalParameters parameters = {}) {
        StateLogicBehaviour::StateSendSignal(static_cast<std::int32_t>(output), std::move(parameters));
    }
};

}  // namespace Vesk::Stageflow
