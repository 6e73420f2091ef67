/*
 * Three small states pass data through the flow and drive it by sending a named signal from their
 * update. MenuLogic counts visits in context data, LevelLogic sends its score along with "Won",
 * and ResultLogic picks that score up from its input parameters and stores it. The macros register
 * the classes and the configurable fields during static initialization, while the enumeration type
 * waits for a call to RegisterSampleTypes.
 */
#include "Vesk/Stageflow/Sample/SampleLogic.hpp"

#include <Runtime/EnumTraits.hpp>

#include <any>

#include "Vesk/Stageflow/CodeGeneration/StateMachineTypes.hpp"
#include "Vesk/Stageflow/Data/Attributes.hpp"
#include "Vesk/Stageflow/Utility/FlowTypes.hpp"

RUNTIME_ENUM_NAMES(Vesk::Stageflow::Sample::Difficulty, {Vesk::Stageflow::Sample::Difficulty::Easy, "Easy"},
                   {Vesk::Stageflow::Sample::Difficulty::Hard, "Hard"});
STAGEFLOW_REGISTER_CLASS(Vesk::Stageflow::Sample::MenuLogic, "Vesk.Stageflow.Sample.MenuLogic");
STAGEFLOW_REGISTER_CLASS(Vesk::Stageflow::Sample::LevelLogic, "Vesk.Stageflow.Sample.LevelLogic");
STAGEFLOW_REGISTER_CLASS(Vesk::Stageflow::Sample::ResultLogic, "Vesk.Stageflow.Sample.ResultLogic");
STAGEFLOW_STATE_CONFIG(Vesk::Stageflow::Sample::LevelLogic, "TargetScore",
                       &Vesk::Stageflow::Sample::LevelLogic::targetScore);
STAGEFLOW_STATE_CONFIG(Vesk::Stageflow::Sample::LevelLogic, "Difficulty",
                       &Vesk::Stageflow::Sample::LevelLogic::difficulty);

namespace Vesk::Stageflow::Sample {

void MenuLogic::StateEnter(std::int32_t /*inputPortIndex*/) {
    // No stored count reads as 0, so the first entry gives 1 and StateUpdate sends "Play"; the
    // next entry gives 2 and it sends "Quit".
    visit_ = Owner()->GetContextDynamicData<int>().value_or(0) + 1;
    Owner()->SetContextDynamicData<int>(visit_);
}

void MenuLogic::StateUpdate() { StateSendSignal(visit_ == 1 ? "Play" : "Quit"); }

void LevelLogic::StateEnter(std::int32_t /*inputPortIndex*/) {
    Owner()->SetContextDynamicData("Difficulty", std::any(difficulty));
}

void LevelLogic::StateUpdate() {
    // Incremented before the test: with targetScore 3 the third update sends "Won" with 3, and
    // with targetScore 0 the first update already sends it with 1.
    if (++score_ >= targetScore) {
        StateSendSignal("Won", {std::any(score_)});
    }
}

void ResultLogic::StateEnter(std::int32_t /*inputPortIndex*/) {
    const SignalParameters& parameters = Owner()->GetStateInputParameters();
    // Entered without parameters, the state leaves any earlier "LastScore" as it was.
    if (!parameters.empty()) {
        Owner()->SetContextDynamicData("LastScore", parameters[0]);
    }
}

void ResultLogic::StateUpdate() { StateSendSignal("Continue"); }

void RegisterSampleTypes() { FlowTypes::RegisterEnum<Difficulty>("Vesk.Stageflow.Sample.Difficulty"); }

}  // namespace Vesk::Stageflow::Sample
