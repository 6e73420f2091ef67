#pragma once
// The component that starts a flow. On Start it loads the root description and every
// description it reaches (level by level, one load awaited at a time), builds the tree
// under a StateRoot, links the top state's first input and output to the root's ports,
// begins the root, and from then on drives it once a frame (transitions, then update).
// Destroyed while the application runs, it ends the flow within the call; with logging
// on it saves the recorded session ("<logs>/yyyy-MM-dd HH-mm-ss.stageflow" or
// ".stageflowbin" under the persistent-data folder) and trims old sessions.
//
//   auto& loader = Engine::GameObject::Create("Flow").AddComponent<StateMachineLoader>();
//   loader.SetRootStateReference(StateDescriptionReference(library.Find("Game")));
//   loader.SetSettings(settings);   // optional: logging and sessions
#include <Engine/Behaviour.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Ref.hpp>
#include <Engine/Routine.hpp>
#include <Runtime/DateTime.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/Stageflow/Core/StateMachineContext.hpp"
#include "Vesk/Stageflow/Core/StateRoot.hpp"
#include "Vesk/Stageflow/Data/StateDescriptionReference.hpp"
#include "Vesk/Stageflow/Utility/StageflowSettings.hpp"

namespace Vesk::Stageflow {

class DebuggerController;

class StateMachineLoader final : public Engine::Behaviour {
public:
    struct NamedDynamicData {
        std::string Name;
        Engine::Ref<Engine::GameObject> StateObject;
    };

    ~StateMachineLoader() override;

    // ---- Set before the component starts (the editor's fields) ----------------------------
    void SetSettings(std::shared_ptr<StageflowSettings> settings) { settings_ = std::move(settings); }
    void SetRootStateReference(std::optional<StateDescriptionReference> reference) {
        rootStateReference_ = std::move(reference);
    }
    // A component that implements IStateLogic becomes the root's custom logic.
    template <typename T>
        requires(std::is_base_of_v<Engine::Behaviour, T> && std::is_base_of_v<IStateLogic, T>)
    void SetStateLogicForRoot(T& component) {
        stateLogicForRoot_ = StateLogicRef::FromComponent(component);
    }
    void SetExistingContextToUseForLoad(Engine::Ref<Engine::GameObject> object) {
        existingContextToUseForLoad_ = std::move(object);
    }
    void SetNamedDynamicData(std::vector<NamedDynamicData> data) { namedDynamicData_ = std::move(data); }

    // ---- State ----------------------------------------------------------------------------
    StateRoot* RootState() const noexcept { return rootState_.get(); }
    const std::shared_ptr<StateDescription>& RootStateAsset() const noexcept { return rootStateAsset_; }
    // True while there is no root, and once the root's logic received StateExit.
    bool HasFinished() const noexcept { return !rootState_ || rootState_->HasFinished(); }
    StateMachineContext* Context() const noexcept { return stateMachineContext_.get(); }

    // "{logs}/{yyyy-MM-dd HH-mm-ss}.stageflow" (text) or ".stageflowbin".
    static std::string SessionFileName(const std::string& logsPath, const Runtime::DateTime& localTime, bool asText);

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void RootStateLoaded(const StateDescriptionReference::LoadHandle& handle);
    Engine::Routine LoadAndBuildStates(std::shared_ptr<StateDescription> description);
    void OnTopStateBuilt(std::unique_ptr<State> top);
    bool LoggingOn() const noexcept { return settings_ && settings_->EnableLogging(); }

    std::shared_ptr<StageflowSettings> settings_;
    std::optional<StateDescriptionReference> rootStateReference_;
    StateLogicRef stateLogicForRoot_;
    Engine::Ref<Engine::GameObject> existingContextToUseForLoad_;
    std::vector<NamedDynamicData> namedDynamicData_;
    std::shared_ptr<StateDescription> rootStateAsset_;
    // The context outlives the tree that refers to it (declared first, destroyed last).
    std::unique_ptr<StateMachineContext> stateMachineContext_;
    std::unique_ptr<StateRoot> rootState_;
    Engine::Ref<DebuggerController> debugger_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool isApplicationQuitting_ = false;
};

}  // namespace Vesk::Stageflow
