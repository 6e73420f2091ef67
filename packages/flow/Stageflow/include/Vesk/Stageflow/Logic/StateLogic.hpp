#pragma once
// The base of plain logic classes (made by name by a class loadable): keeps the state's
// interface handed over on attachment and sends signals through it in one line.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "Vesk/Stageflow/Core/IStateLogic.hpp"
#include "Vesk/Stageflow/Core/IStateLogicInterface.hpp"

namespace Vesk::Stageflow {

class StateLogic : public IStateLogic {
public:
    void StateAttached(IStateLogicInterface& owner) override { owner_ = &owner; }
    void StateEnter(std::int32_t /*inputPortIndex*/) override {}
    void StateSignalReceived(std::int32_t /*inputPortIndex*/, bool /*isEntry*/) override {}
    void StateUpdate() override {}
    void StateExit(std::optional<std::int32_t> /*outputPortIndex*/) override {}

    // The owner's SendSignal; before attachment throws NullReferenceException.
    void StateSendSignal(std::int32_t outputPortIndex, SignalParameters parameters = {});
    void StateSendSignal(const std::string& outputPointName, SignalParameters parameters = {});

protected:
    // The state this logic is attached to; nullptr before attachment. The state owns its
    // logic (through its loadable), so it outlives every call it makes here.
    IStateLogicInterface* Owner() const noexcept { return owner_; }

private:
    IStateLogicInterface* owner_ = nullptr;
};

// A logic whose outputs are named by an enumeration: the member's number is the index.
template <typename T>
    requires(std::is_enum_v<T> && sizeof(std::underlying_type_t<T>) == 4)
class StateLogicTyped : public StateLogic {
public:
    using StateLogic::StateSendSignal;
    virtual void StateSendSignal(const T output, SignalParameters parameters = {}) {
        StateLogic::StateSendSignal(static_cast<std::int32_t>(output), std::move(parameters));
    }
};

}  // namespace Vesk::Stageflow
