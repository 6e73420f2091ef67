#pragma once
// One node of a running flow tree.
//
// A state has numbered input and output ports, an ordered list of children, links that
// carry signals from its inputs down to its children, from a child's outputs to a
// sibling's inputs and from a child's outputs up to its own outputs, an optional loadable
// that produces its logic, and the logic itself. What it does with a directive depends on
// its inner state (Unloaded, Loading, LoadingChildren, Inactive, Active,
// UnloadingChildren; see InnerStates in the sources).
//
// Each frame the driver calls UpdateTransitions and then Update on the top state; parents
// pass both on to their children. A logic's SendSignal only records a request; the state
// issues it right after its own Update, and the signal leaves through its links in the
// next transition pass:
//
//   state.UpdateTransitions();   // queued inner-state changes, signals along links
//   state.Update();              // logic and children, then the recorded request
//
// Parents own their children; links and the parent pointer refer to states of the same
// tree, which live and die together. Main thread only.
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Vesk/Stageflow/Core/DynamicData.hpp"
#include "Vesk/Stageflow/Core/IStateLogic.hpp"
#include "Vesk/Stageflow/Core/IStateLogicInterface.hpp"
#include "Vesk/Stageflow/Core/Inspection.hpp"
#include "Vesk/Stageflow/Core/StateTypes.hpp"
#include "Vesk/Stageflow/Utility/FlowTypes.hpp"

namespace Vesk::Stageflow {

class StateDescription;
class StateLoadableDescription;
class StateMachineContext;
struct InnerStateDescription;

// The error that ends a transition pass whose children did not settle.
class TransitionLimitException : public Runtime::Exception {
public:
    using Runtime::Exception::Exception;
};

class State : public IInspectableState, public IStateLogicInterface {
public:
    using Directive = StateDirective;

    // The settling iterations of one Active transition pass stop with
    // TransitionLimitException after this many.
    static constexpr int kMaxSettlingIterations = 500;

    struct Link {
        std::int32_t TargetPoint = 0;      // port Id on the target
        State* TargetState = nullptr;      // a state of the same tree
        bool TargetPointIsEntry = true;    // false: the target's output (a child reaching its parent's output)
        Stageflow::LinkType LinkType = Stageflow::LinkType::Transition;
    };

    struct Request {
        Directive directive = Directive::SignalOut;
        std::int32_t PortIndex = 0;
        SignalParameters Parameters;
    };

    struct SignalData {
        std::int32_t PortIndex = 0;
        SignalParameters Parameters;
        bool operator==(const SignalData&) const = default;
    };

    struct StateConfigItem {
        FlowType Type = nullptr;
        std::any Value;
    };

    // Port Id -> links, kept in the order in which the ports first received a link.
    class LinkTable {
    public:
        const std::vector<Link>* Find(std::int32_t portId) const;
        void Add(std::int32_t portId, Link link);
        const std::vector<std::pair<std::int32_t, std::vector<Link>>>& Entries() const noexcept { return entries_; }

    private:
        std::vector<std::pair<std::int32_t, std::vector<Link>>> entries_;
    };

    enum class InnerStateKind { Unloaded, Loading, LoadingChildren, Inactive, Active, UnloadingChildren };
    class InnerState;

    // 1: a state without a description; ports are added by the builder.
    State(std::string name, std::int32_t numInputs, std::int32_t numOutputs, bool loadOnParentEnter,
          std::unique_ptr<StateLoadableDescription> loadable, StateMachineContext& context, State* parent);
    // 2: a state built from a description, for a child entry of the parent's description
    // (or none): ports, a copy of the loadable, the description's dynamic data and the
    // entry's configuration.
    State(std::string name, std::shared_ptr<const StateDescription> description,
          const InnerStateDescription* innerStateDescription, StateMachineContext& context, State* parent);
    // 3: the top state of a tree, named after its description, with the data its loadable
    // is handed as existing content.
    State(std::shared_ptr<const StateDescription> description, StateMachineContext& context, State* parent,
          std::any loadableExistingData);
    ~State() override;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // ---- Wiring --------------------------------------------------------------------------
    void AddChild(std::unique_ptr<State> child);
    void LinkChildToInPoint(State& child, std::int32_t parentInPortId, std::int32_t childInPortId, LinkType linkType);
    void LinkChildToOutPoint(State& child, std::int32_t parentOutPortId, std::int32_t childOutPortId,
                             LinkType linkType);
    void LinkChildToChild(State& source, std::int32_t outPortId, State& destination, std::int32_t inPortId,
                          LinkType linkType);
    void SetInputPorts(std::vector<PortDescription> ports) { inputPorts_ = std::move(ports); }
    void SetOutputPorts(std::vector<PortDescription> ports) { outputPorts_ = std::move(ports); }

    // ---- Driving -------------------------------------------------------------------------
    // The transition loop: queued inner-state changes, each logged; an Active state
    // forwards its signals and settles its children (at most kMaxSettlingIterations).
    void UpdateTransitions();
    // The inner state's frame work, then the logic's recorded request.
    void Update();
    // Logs the directive (when the context has a log) and hands it to the inner state.
    void IssueStateDirective(Directive directive, std::int32_t portIndex, const SignalParameters& parameters);
    // Issues the recorded request, if any, and clears it.
    void ProcessDirectiveRequest();
    // Exit when the output has no links or any Transition link; SignalOut when all its
    // links are Signal links.
    Directive GetOutputDirective(std::int32_t portId) const;

    // ---- Routing (used by the Active inner state) ----------------------------------------
    void SendInSignalViaPoint(const LinkTable& links, std::int32_t portIndex, const SignalParameters& parameters);
    void SendOutSignalViaPoint(const LinkTable& links, std::int32_t portIndex, const SignalParameters& parameters);

    // ---- Load state ----------------------------------------------------------------------
    bool IsLoaded() const;
    bool IsRecursivelyLoaded() const;
    bool IsAtomicallyLoadable() const;
    InnerStateKind CurrentInnerStateKind() const;
    // The inner state's text ("Active"); "None" when there is none.
    std::string CurrentInnerStateName() const;
    static StateStatus StatusOf(InnerStateKind kind);

    // ---- Data ----------------------------------------------------------------------------
    const std::string& StateGuid() const noexcept { return guid_; }
    const std::string& StateName() const noexcept { return name_; }
    State* Parent() const noexcept { return parent_; }
    const std::vector<std::unique_ptr<State>>& Children() const noexcept { return childStates_; }
    const LinkTable& InLinks() const noexcept { return inLinks_; }
    const LinkTable& OutLinks() const noexcept { return outLinks_; }
    const std::shared_ptr<const StateDescription>& SourceDescription() const noexcept { return sourceDescription_; }
    const std::optional<std::string>& InnerStateId() const noexcept { return innerStateId_; }
    bool LoadOnParentEnter() const noexcept { return loadOnParentEnter_; }
    bool LoadExternallyManaged() const noexcept { return loadExternallyManaged_; }
    const std::vector<std::int32_t>& PendingInPoints() const noexcept { return pendingInPoints_; }
    const std::optional<std::int32_t>& PendingExitPoint() const noexcept { return pendingExitPoint_; }
    StateLoadableDescription* Loadable() const noexcept { return loadable_.get(); }
    IStateLogic* AttachedLogic() const noexcept { return attachedLogic_.Get(); }
    StateMachineContext& Context() const noexcept { return context_; }
    const std::map<std::string, StateConfigItem>& StateConfig() const noexcept { return stateConfig_; }
    // Sets the logic directly (a root's wrapper logic); the state does not call StateAttached.
    void SetAttachedLogic(StateLogicRef logic) { attachedLogic_ = std::move(logic); }

    // ---- IInspectableState ---------------------------------------------------------------
    std::string Guid() const override { return guid_; }
    std::string Name() const override { return name_; }
    std::int32_t NumInputs() const override { return numInputs_; }
    std::int32_t NumOutputs() const override { return numOutputs_; }
    std::vector<std::unique_ptr<IInspectableInnerState>> InnerStates() const override;
    std::vector<std::unique_ptr<IInspectableLink>> InputLinks() const override;
    const std::vector<PortDescription>& InputPorts() const override { return inputPorts_; }
    const std::vector<PortDescription>& OutputPorts() const override { return outputPorts_; }
    StateStatus CurrentStatus() const override;
    // "None" for a negative index; the description's name for the port with one; otherwise
    // "Input <index>" / "Output <index>".
    std::string GetInputName(std::int32_t index) const override;
    std::string GetOutputName(std::int32_t index) const override;

    // ---- IStateLogicInterface ------------------------------------------------------------
    std::string GetStateName() const override { return name_; }
    const SignalParameters& GetStateInputParameters() const override { return inputParameters_; }
    void SendSignal(std::int32_t outputPortIndex, SignalParameters parameters = {}) override;
    void SendSignal(const std::string& outputPointName, SignalParameters parameters = {}) override;

    using IStateLogicInterface::GetContextDynamicData;
    using IStateLogicInterface::GetDynamicData;
    using IStateLogicInterface::SetContextDynamicData;
    using IStateLogicInterface::SetDynamicData;
    void SetDynamicData(const std::string& name, std::any value, bool lookInParent) override;
    void SetDynamicData(std::type_index type, std::any value, bool lookInParent) override;
    void AddDynamicData(const std::string& name, std::any value, bool lookInParent) override;
    void AddKeyedDynamicData(const std::string& name, const std::string& key, std::any value,
                             bool lookInParent) override;
    std::any GetDynamicData(const std::string& name) const override;
    std::any GetDynamicData(std::type_index type) const override;
    DynamicDataListPtr GetDynamicDataList(const std::string& name) const override;
    DynamicDataKeyedPtr GetDynamicDataKeyed(const std::string& name) const override;

    void SetContextDynamicData(const std::string& name, std::any value) override;
    void SetContextDynamicData(std::type_index type, std::any value) override;
    void AddContextDynamicData(const std::string& name, std::any value) override;
    void AddContextKeyedDynamicData(const std::string& name, const std::string& key, std::any value) override;
    std::any GetContextDynamicData(const std::string& name) const override;
    std::any GetContextDynamicData(std::type_index type) const override;
    DynamicDataListPtr GetContextDynamicDataList(const std::string& name) const override;
    DynamicDataKeyedPtr GetContextDynamicDataKeyed(const std::string& name) const override;

    std::any GetStateConfig(const std::string& key) const override;
    FlowType GetStateConfigType(const std::string& key) const override;

private:
    friend class InnerState;
    friend class InnerStateUnloaded;
    friend class InnerStateLoading;
    friend class InnerStateLoadingChildren;
    friend class InnerStateInactive;
    friend class InnerStateActive;
    friend class InnerStateUnloadChildren;

    // Whether the loadable finished (Loaded or Error); on Loaded adopts its logic, pushes
    // the configuration into it and calls StateAttached.
    static bool UpdateLoading(State& owner);
    void PropagateAutomaticStateConfig();
    // Every child that loads on parent enter receives LoadRecursive; then LoadingChildren
    // when any does, Loading otherwise.
    void DoStandardEntryLogic();
    void StartLoad();
    void AddPendingInPoint(std::int32_t portIndex);
    void SetNextState(InnerState* next) noexcept { nextState_ = next; }
    std::string GetPointNameFromSignal(Directive directive, std::int32_t portIndex) const;
    void BuildStateConfig(const InnerStateDescription& entry);
    // The state (this or an ancestor) whose own named data hold the name; nullptr when none.
    State* FindNamedHolder(const std::string& name);
    State* FindTypedHolder(std::type_index type);
    std::int32_t FindInputIndexById(std::int32_t portId) const;
    std::int32_t FindOutputIndexById(std::int32_t portId) const;

    std::unique_ptr<InnerState> innerStateUnloaded_;
    std::unique_ptr<InnerState> innerStateLoading_;
    std::unique_ptr<InnerState> innerStateLoadChildren_;
    std::unique_ptr<InnerState> innerStateUnloadChildren_;
    std::unique_ptr<InnerState> innerStateInactive_;
    std::unique_ptr<InnerState> innerStateActive_;
    InnerState* currentState_ = nullptr;
    InnerState* nextState_ = nullptr;

    bool loadExternallyManaged_ = false;
    std::vector<std::int32_t> pendingInPoints_;  // a set kept in insertion order
    std::vector<SignalData> pendingSignals_;
    std::optional<std::int32_t> pendingExitPoint_;  // -1: the parent forced the exit

    std::string guid_;
    std::string name_;
    std::int32_t numInputs_ = 0;
    std::int32_t numOutputs_ = 0;
    std::vector<PortDescription> inputPorts_;
    std::vector<PortDescription> outputPorts_;
    SignalParameters inputParameters_;
    StateLogicRef attachedLogic_;
    std::unique_ptr<StateLoadableDescription> loadable_;
    std::map<std::string, StateConfigItem> stateConfig_;
    bool loadOnParentEnter_ = false;
    std::any loadableExistingData_;
    LinkTable inLinks_;
    LinkTable outLinks_;
    std::vector<std::unique_ptr<State>> childStates_;
    StateMachineContext& context_;
    State* parent_ = nullptr;
    std::optional<Request> directiveRequest_;
    std::shared_ptr<const StateDescription> sourceDescription_;
    std::optional<std::string> innerStateId_;
    DynamicDataStore dynamicData_;
};

}  // namespace Vesk::Stageflow

RUNTIME_ENUM_NAMES(Vesk::Stageflow::State::InnerStateKind,
                   {Vesk::Stageflow::State::InnerStateKind::Unloaded, "Unloaded"},
                   {Vesk::Stageflow::State::InnerStateKind::Loading, "Loading"},
                   {Vesk::Stageflow::State::InnerStateKind::LoadingChildren, "LoadingChildren"},
                   {Vesk::Stageflow::State::InnerStateKind::Inactive, "Inactive"},
                   {Vesk::Stageflow::State::InnerStateKind::Active, "Active"},
                   {Vesk::Stageflow::State::InnerStateKind::UnloadingChildren, "UnloadingChildren"});
