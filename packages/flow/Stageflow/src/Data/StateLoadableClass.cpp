/*
 * Creates a state's logic object from a class name within the Load call itself, with no request to
 * wait for. Load checks the name, has StateMachineClassCreator build the instance, and passes
 * state and logic to the callback before returning the same state. Unload drops the logic held
 * here.
 */
#include "Vesk/Stageflow/Data/StateLoadableClass.hpp"

#include "Vesk/Stageflow/CodeGeneration/StateMachineClassCreator.hpp"
#include "Vesk/Stageflow/Utility/FlowTypes.hpp"

namespace Vesk::Stageflow {

const LoadableDescriptionAttribute& StateLoadableClass::Description() {
    static const LoadableDescriptionAttribute description{"Class", ""};
    return description;
}

StateLoadableClass::StateLoadableClass(std::string className, std::string classFullName,
                                       std::string classAssemblyQualifiedName)
    : className_(std::move(className)),
      classFullName_(std::move(classFullName)),
      classAssemblyQualifiedName_(std::move(classAssemblyQualifiedName)) {}

StateLoadableDescription::AsyncLoadState StateLoadableClass::Load(StateMachineContext& /*context*/,
                                                                  IStateLogicInterface& /*logicInterface*/,
                                                                  LoadResultCallback callback,
                                                                  const std::any& /*existingData*/) {
    // A name made of blanks alone counts as missing and gives Error without asking the creator.
    if (FlowTypes::Trim(classFullName_).empty()) {
        state_ = AsyncLoadState::Error;
    } else {
        createdLogic_ = StateLogicRef(StateMachineClassCreator::CreateClassInstance(classFullName_));
        state_ = createdLogic_ ? AsyncLoadState::Loaded : AsyncLoadState::Error;
    }
    // Runs on failure as well, so the caller learns of an Error in the same way as of a success.
    // The callback may be empty.
    if (callback) {
        callback(state_, createdLogic_);
    }
    return state_;
}

void StateLoadableClass::Unload() {
    state_ = AsyncLoadState::Unloaded;
    createdLogic_.Reset();
}

std::unique_ptr<StateLoadableDescription> StateLoadableClass::Clone() const {
    // Copies the three names but neither state nor logic, so the clone creates an instance of its
    // own when it is loaded.
    return std::make_unique<StateLoadableClass>(className_, classFullName_, classAssemblyQualifiedName_);
}

std::string StateLoadableClass::ToString() const { return "Loadable Class '" + classFullName_ + "'"; }

}  // namespace Vesk::Stageflow
