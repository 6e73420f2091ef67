/*
 * Resets the shared Stageflow registries in one call, so a test need not know them one by one.
 */
#include "Vesk/Stageflow/Utility/StageflowReset.hpp"

#include "Vesk/Stageflow/CodeGeneration/SerializationProvider.hpp"
#include "Vesk/Stageflow/CodeGeneration/StateMachineClassCreator.hpp"
#include "Vesk/Stageflow/CodeGeneration/StateMachineStateConfigRegistry.hpp"
#include "Vesk/Stageflow/CodeGeneration/StateMachineTypes.hpp"
#include "Vesk/Stageflow/Utility/FlowTypes.hpp"
#include "Vesk/Stageflow/Utility/SimpleStringTypeConverter.hpp"

namespace Vesk::Stageflow {

void ResetStageflowForTests() {
    // FlowType pointers and converter references taken before this call are dead afterwards, so
    // tests must fetch them again.
    FlowTypes::ResetForTests();
    SimpleStringTypeConverter::ResetForTests();
    SerializationProvider::ResetForTests();
    StateMachineClassCreator::ResetForTests();
    StateMachineStateConfigRegistry::ResetForTests();
    StateMachineTypes::ResetForTests();
}

}  // namespace Vesk::Stageflow
