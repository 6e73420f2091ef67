#pragma once
// Holds the class-creator and configuration-registry assets in the scene that contains
// it, so that code which fills those registries is tied to that scene. No behaviour.
#include <Engine/Behaviour.hpp>

#include <memory>

#include "Vesk/Stageflow/CodeGeneration/StateMachineClassCreator.hpp"
#include "Vesk/Stageflow/CodeGeneration/StateMachineStateConfigRegistry.hpp"

namespace Vesk::Stageflow {

class StateMachineBootstrapper : public Engine::Behaviour {
public:
    std::shared_ptr<StateMachineClassCreator> stateMachineClassCreator;
    std::shared_ptr<StateMachineStateConfigRegistry> stateMachineStateConfigRegistry;
};

}  // namespace Vesk::Stageflow
