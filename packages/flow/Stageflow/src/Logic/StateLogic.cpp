/*
 * Forwards signals from StateLogic and StateLogicBehaviour to their owner, addressed by output
 * index or by output name. All four methods pass through Require first, so the logic must have an
 * owner before it sends anything.
 */
#include "Vesk/Stageflow/Logic/StateLogic.hpp"

#include <Runtime/Exceptions.hpp>

#include "Vesk/Stageflow/Logic/StateLogicBehaviour.hpp"

namespace Vesk::Stageflow {

namespace {

// Turns a null owner into a NullReferenceException that callers can catch, where dereferencing it
// would be undefined behaviour.
IStateLogicInterface& Require(IStateLogicInterface* const owner) {
    if (owner == nullptr) {
        throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
    }
    return *owner;
}

}  // namespace

void StateLogic::StateSendSignal(const std::int32_t outputPortIndex, SignalParameters parameters) {
    Require(owner_).SendSignal(outputPortIndex, std::move(parameters));
}

void StateLogic::StateSendSignal(const std::string& outputPointName, SignalParameters parameters) {
    Require(owner_).SendSignal(outputPointName, std::move(parameters));
}

void StateLogicBehaviour::StateSendSignal(const std::int32_t outputPortIndex, SignalParameters parameters) {
    Require(owner_).SendSignal(outputPortIndex, std::move(parameters));
}

void StateLogicBehaviour::StateSendSignal(const std::string& outputPointName, SignalParameters parameters) {
    Require(owner_).SendSignal(outputPointName, std::move(parameters));
}

}  // namespace Vesk::Stageflow
