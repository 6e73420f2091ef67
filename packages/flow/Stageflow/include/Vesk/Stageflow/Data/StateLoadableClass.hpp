#pragma once
// A loadable that creates a plain logic class by name (StateMachineClassCreator); the
// whole load happens within Load.
#include <string>

#include "Vesk/Stageflow/Data/Attributes.hpp"
#include "Vesk/Stageflow/Data/StateLoadableDescription.hpp"

namespace Vesk::Stageflow {

class StateLoadableClass final : public StateLoadableDescription {
public:
    static const LoadableDescriptionAttribute& Description();

    StateLoadableClass() = default;
    StateLoadableClass(std::string className, std::string classFullName, std::string classAssemblyQualifiedName = {});

    const std::string& ClassName() const noexcept { return className_; }
    const std::string& ClassFullName() const noexcept { return classFullName_; }
    const std::string& ClassAssemblyQualifiedName() const noexcept { return classAssemblyQualifiedName_; }

    AsyncLoadState State() const override { return state_; }
    StateLogicRef Logic() const override { return createdLogic_; }
    // A blank full name: Error. Otherwise the created logic and Loaded, or Error when
    // none was made. The callback, when given, receives the state and the logic.
    AsyncLoadState Load(StateMachineContext& context, IStateLogicInterface& logicInterface,
                        LoadResultCallback callback, const std::any& existingData) override;
    void Unload() override;
    std::unique_ptr<StateLoadableDescription> Clone() const override;
    bool CompletesWithinLoad() const override { return true; }
    // "Loadable Class '<full name>'".
    std::string ToString() const override;

private:
    std::string className_;
    std::string classFullName_;
    std::string classAssemblyQualifiedName_;
    AsyncLoadState state_ = AsyncLoadState::Unloaded;
    StateLogicRef createdLogic_;
};

}  // namespace Vesk::Stageflow
