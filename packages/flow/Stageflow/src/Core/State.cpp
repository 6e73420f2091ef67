/*
 * Runs one node of a tree of states: it is built from a description, wired to its neighbours
 * through link tables and driven by Update and UpdateTransitions. A signal sent by the logic is
 * stored as a request, issued as a directive at the end of Update and recorded by the current
 * inner state. UpdateTransitions then routes it along the links and performs the changes of inner
 * state. Directives carry port indexes while the link tables are keyed by port ids, so routing
 * converts between the two. Dynamic data is looked up along the parent chain, whereas
 * configuration is copied from the parent at construction.
 */
#include "Vesk/Stageflow/Core/State.hpp"

#include <Engine/Time.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/Guid.hpp>

#include <algorithm>

#include "InnerStates.hpp"
#include "Vesk/Stageflow/CodeGeneration/StateMachineStateConfigRegistry.hpp"
#include "Vesk/Stageflow/Core/StateMachineContext.hpp"
#include "Vesk/Stageflow/Data/StateDescription.hpp"
#include "Vesk/Stageflow/Data/StateLoadableDescription.hpp"

namespace Vesk::Stageflow {

namespace {

using AsyncLoadState = StateLoadableDescription::AsyncLoadState;

// Inspection view of a link, with the port Id it is stored under.
class LinkWrapper final : public IInspectableLink {
public:
    LinkWrapper(const State::Link& link, const std::int32_t sourcePoint) : link_(link), sourcePoint_(sourcePoint) {}
    std::string TargetGuid() const override {
        // A link to the parent's output yields an empty string. TargetIsParent tells such a link
        // apart.
        return link_.TargetPointIsEntry && link_.TargetState != nullptr ? link_.TargetState->StateGuid()
                                                                        : std::string();
    }
    bool TargetIsParent() const override { return !link_.TargetPointIsEntry; }
    std::int32_t SourcePoint() const override { return sourcePoint_; }
    std::int32_t TargetPoint() const override { return link_.TargetPoint; }
    Stageflow::LinkType LinkType() const override { return link_.LinkType; }

private:
    // The link is copied, so the view does not depend on the table it came from. The target is
    // still a plain pointer, and that state must outlive the view.
    State::Link link_;
    std::int32_t sourcePoint_;
};

// Flattens the table: a port with two links and another with one give three wrappers, with the
// port id repeated in the first two.
std::vector<std::unique_ptr<IInspectableLink>> WrapLinks(const State::LinkTable& table) {
    std::vector<std::unique_ptr<IInspectableLink>> links;
    for (const auto& [portId, list] : table.Entries()) {
        for (const State::Link& link : list) {
            links.push_back(std::make_unique<LinkWrapper>(link, portId));
        }
    }
    return links;
}

// Inspection view of a child.
class InnerStateWrapper final : public IInspectableInnerState {
public:
    explicit InnerStateWrapper(const State& target) : target_(target) {}
    std::string Name() const override { return target_.Name(); }
    std::string Guid() const override { return target_.Guid(); }
    std::vector<std::unique_ptr<IInspectableLink>> OutputLinks() const override {
        return WrapLinks(target_.OutLinks());
    }
    const IInspectableState* RuntimeStateReference() const override { return &target_; }

private:
    // A reference without ownership, so the wrapper must not be used after the child is gone.
    const State& target_;
};

void ThrowOutOfRange() {
    throw Runtime::ArgumentOutOfRangeException(
        "Index was out of range. Must be non-negative and less than the size of the collection.", "index");
}

}  // namespace

// ---- LinkTable -----------------------------------------------------------------------------

const std::vector<State::Link>* State::LinkTable::Find(const std::int32_t portId) const {
    // The result points into the table and should not be held across a call to Add. A port without
    // links has no entry, so a list that is found has at least one link.
    for (const auto& [id, links] : entries_) {
        if (id == portId) {
            return &links;
        }
    }
    return nullptr;
}

// Links of one port keep the order in which they were added, and signals are sent to their targets
// in that order.
void State::LinkTable::Add(const std::int32_t portId, Link link) {
    for (auto& [id, links] : entries_) {
        if (id == portId) {
            links.push_back(link);
            return;
        }
    }
    entries_.emplace_back(portId, std::vector<Link>{link});
}

// ---- Construction --------------------------------------------------------------------------

State::State(std::string name, const std::int32_t numInputs, const std::int32_t numOutputs,
             const bool loadOnParentEnter, std::unique_ptr<StateLoadableDescription> loadable,
             StateMachineContext& context, State* parent)
    : innerStateUnloaded_(std::make_unique<InnerStateUnloaded>()),
      innerStateLoading_(std::make_unique<InnerStateLoading>()),
      innerStateLoadChildren_(std::make_unique<InnerStateLoadingChildren>()),
      innerStateUnloadChildren_(std::make_unique<InnerStateUnloadChildren>()),
      innerStateInactive_(std::make_unique<InnerStateInactive>()),
      innerStateActive_(std::make_unique<InnerStateActive>()),
      guid_(Runtime::Guid::NewGuid().ToString()),
      name_(std::move(name)),
      numInputs_(numInputs),
      numOutputs_(numOutputs),
      loadable_(std::move(loadable)),
      loadOnParentEnter_(loadOnParentEnter),
      context_(context),
      parent_(parent) {
    // Starts Unloaded without running its entry step.
    currentState_ = innerStateUnloaded_.get();
}

// Builds a state from a description, for a root without and for a child with an inner description.
// The loadable is cloned, so states that share the description do not share its loading progress.
// The delegated constructor has already set parent_, which the data and configuration steps below
// rely on.
State::State(std::string name, std::shared_ptr<const StateDescription> description,
             const InnerStateDescription* innerStateDescription, StateMachineContext& context, State* parent)
    : State(std::move(name), description->NumInputs(), description->NumOutputs(),
            innerStateDescription != nullptr && innerStateDescription->LoadOnParentEnter,
            description->Loadable ? description->Loadable->Clone() : nullptr, context, parent) {
    sourceDescription_ = description;
    inputPorts_ = description->InputPorts();
    outputPorts_ = description->OutputPorts();
    // Lookup in the parents is on: a name that an ancestor already holds is overwritten there, and
    // any other name is stored in this state.
    for (const StateDescription::StateConfigItem& item : description->DynamicData) {
        SetDynamicData(item.Key(), item.Value(), true);
    }
    if (innerStateDescription != nullptr) {
        innerStateId_ = innerStateDescription->m_guid;
        BuildStateConfig(*innerStateDescription);
    }
}

// Creates a state without an inner description, so it has no configuration and does not load with
// a parent.
State::State(std::shared_ptr<const StateDescription> description, StateMachineContext& context, State* parent,
             std::any loadableExistingData)
    : State(description->Name(), description, nullptr, context, parent) {
    // Kept for the state's life and handed to the loadable at every load.
    loadableExistingData_ = std::move(loadableExistingData);
}

// Defined here because the header knows the inner states only by declaration, and destroying them
// through unique_ptr needs the complete types.
State::~State() = default;

// Fills the configuration from the parent first and the state's own entries last. Values are
// copied, so the parent's configuration must be complete before the child is built, and later
// changes to it do not reach the child.
void State::BuildStateConfig(const InnerStateDescription& entry) {
    std::map<std::string, std::string> aliases;
    // Used when everything is inherited: aliases then rename entries. With parent entries A=1 and
    // B=2 and the alias A to X, the child gets X=1 and B=2.
    if (!entry.InheritanceAliases.empty() && entry.InheritAllParentStateConfig) {
        for (const StringPair& pair : entry.InheritanceAliases) {
            aliases[pair.Key] = pair.Value;
        }
    }
    if (parent_ != nullptr) {
        if (entry.InheritAllParentStateConfig) {
            for (const auto& [key, item] : parent_->stateConfig_) {
                const auto alias = aliases.find(key);
                stateConfig_[alias == aliases.end() ? key : alias->second] = item;
            }
        } else {
            // Otherwise the aliases also select what is inherited: in the same example the child
            // gets X=1 and nothing for B. A key the parent lacks is skipped.
            for (const StringPair& pair : entry.InheritanceAliases) {
                const auto inherited = parent_->stateConfig_.find(pair.Key);
                if (inherited != parent_->stateConfig_.end()) {
                    stateConfig_[pair.Value] = inherited->second;
                }
            }
        }
    }
    // Written last, so an own entry wins over an inherited one with the same key.
    for (const StateDescription::StateConfigItem& item : entry.StateConfig) {
        stateConfig_[item.Key()] = StateConfigItem{item.Type(), item.Value()};
    }
}

// ---- Wiring --------------------------------------------------------------------------------

void State::AddChild(std::unique_ptr<State> child) { childStates_.push_back(std::move(child)); }

// Stored in this state's inLinks_ under the parent's port id. Active follows these links when the
// state is entered or signalled.
void State::LinkChildToInPoint(State& child, const std::int32_t parentInPortId, const std::int32_t childInPortId,
                               const LinkType linkType) {
    inLinks_.Add(parentInPortId, Link{childInPortId, &child, true, linkType});
}

// Stored in the child, because the child's output starts the link. The false marks the target as
// an output of this state, which makes routing send Exit instead of SignalIn.
void State::LinkChildToOutPoint(State& child, const std::int32_t parentOutPortId, const std::int32_t childOutPortId,
                                const LinkType linkType) {
    child.outLinks_.Add(childOutPortId, Link{parentOutPortId, this, false, linkType});
}

// Only the source's table changes, and the destination keeps no record of the link.
void State::LinkChildToChild(State& source, const std::int32_t outPortId, State& destination,
                             const std::int32_t inPortId, const LinkType linkType) {
    source.outLinks_.Add(outPortId, Link{inPortId, &destination, true, linkType});
}

// ---- Driving -------------------------------------------------------------------------------

void State::UpdateTransitions() {
    // Repeats until the state comes to rest, so several changes can happen in one call. A state
    // without a loadable that got an input goes from Unloaded through Loading and Inactive to
    // Active here.
    for (;;) {
        currentState_->UpdateTransitions(*this);
        if (nextState_ != nullptr) {
            // Exit and the log entry come before the switch, so both still see the old inner state
            // as current.
            currentState_->Exit(*this);
            const std::string oldName = CurrentInnerStateName();
            // Emptied before Enter runs, because Enter may ask for a further change that must not
            // be lost.
            InnerState* const next = std::exchange(nextState_, nullptr);
            const std::string newName = Runtime::EnumName(next->Kind());
            if (IStateMachineLogSink* const log = context_.Log()) {
                log->AddLogEventTransition(LogEventTransition(name_, guid_, Engine::Time::realtimeSinceStartup(),
                                                              Engine::Time::frameCount(), oldName, newName));
            }
            currentState_ = next;
            currentState_->Enter(*this);
            // Gives the new inner state its transition pass right away, for instance so that
            // Active can hand the signals it just sent on to its children.
            currentState_->UpdateTransitions(*this);
            if (nextState_ != nullptr) {
                continue;
            }
        }
        // An exit can be requested late in Active's pass, for instance by a child that leaves
        // through a parent output after the exit check was made. Another round carries it out in
        // this call, and leaving Active resets the value and so ends the loop.
        if (!pendingExitPoint_) {
            return;
        }
    }
}

void State::Update() {
    // The request is handled after the inner state's update, so a signal sent from StateUpdate is
    // issued in the same call, once the children have been updated as well.
    currentState_->Update(*this);
    ProcessDirectiveRequest();
}

void State::IssueStateDirective(const Directive directive, const std::int32_t portIndex,
                                const SignalParameters& parameters) {
    // Logging is optional, and the event with its port name is built only when a sink is present.
    if (IStateMachineLogSink* const log = context_.Log()) {
        log->AddLogEventDirective(LogEventDirective(name_, guid_, Engine::Time::realtimeSinceStartup(),
                                                    Engine::Time::frameCount(), directive, portIndex,
                                                    GetPointNameFromSignal(directive, portIndex)));
    }
    // The current inner state decides, even when a change to another one is already requested.
    currentState_->OnDirectiveReceived(*this, directive, portIndex, parameters);
}

void State::ProcessDirectiveRequest() {
    if (!directiveRequest_) {
        return;
    }
    const Request request = std::move(*directiveRequest_);
    // Moving from the optional does not empty it, so it is reset by hand. Doing so before the
    // directive is issued keeps a request made meanwhile for the next Update.
    directiveRequest_.reset();
    IssueStateDirective(request.directive, request.PortIndex, request.Parameters);
}

// Decides whether sending through an output also ends the state. An output without links ends it,
// and so does one with at least one Transition link among others. If none of its links is a
// Transition, the state stays Active.
State::Directive State::GetOutputDirective(const std::int32_t portId) const {
    const std::vector<Link>* const links = outLinks_.Find(portId);
    if (links == nullptr) {
        return Directive::Exit;
    }
    const bool anyTransition = std::any_of(links->begin(), links->end(),
                                           [](const Link& link) { return link.LinkType == LinkType::Transition; });
    return anyTransition ? Directive::Exit : Directive::SignalOut;
}

std::string State::GetPointNameFromSignal(const Directive directive, const std::int32_t portIndex) const {
    // Incoming directives number the input ports and outgoing ones the output ports, so the same
    // index can stand for two different names.
    switch (directive) {
        case Directive::LoadRecursive:
        case Directive::Unload:
        case Directive::SignalIn:
            return GetInputName(portIndex);
        case Directive::SignalOut:
        case Directive::Exit:
            return GetOutputName(portIndex);
    }
    return "Unknown";
}

// ---- Routing -------------------------------------------------------------------------------

std::int32_t State::FindInputIndexById(const std::int32_t portId) const {
    // Turns a port id, as stored in links, into the index that directives use. With ids {7, 3}, id
    // 3 gives index 1, and an unknown id gives -1.
    for (std::size_t i = 0; i < inputPorts_.size(); ++i) {
        if (inputPorts_[i].id == portId) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::int32_t State::FindOutputIndexById(const std::int32_t portId) const {
    for (std::size_t i = 0; i < outputPorts_.size(); ++i) {
        if (outputPorts_[i].id == portId) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

void State::SendInSignalViaPoint(const LinkTable& links, const std::int32_t portIndex,
                                 const SignalParameters& parameters) {
    // An index outside the ports, such as -1 for none, is dropped silently.
    if (portIndex < 0 || static_cast<std::size_t>(portIndex) >= inputPorts_.size()) {
        return;
    }
    // The tables are keyed by id, so the index is translated first.
    const std::vector<Link>* const list = links.Find(inputPorts_[static_cast<std::size_t>(portIndex)].id);
    if (list == nullptr) {
        return;
    }
    // A copy: a directive may make a state add links to nothing, but the loop must not
    // depend on the table staying put while targets run.
    const std::vector<Link> targets = *list;
    for (const Link& link : targets) {
        // Links that end at a parent's output are skipped, since an incoming signal can go to a
        // child's input but not out of the state.
        if (link.TargetPointIsEntry) {
            link.TargetState->IssueStateDirective(Directive::SignalIn,
                                                  link.TargetState->FindInputIndexById(link.TargetPoint), parameters);
        }
    }
}

void State::SendOutSignalViaPoint(const LinkTable& links, const std::int32_t portIndex,
                                  const SignalParameters& parameters) {
    if (portIndex < 0 || static_cast<std::size_t>(portIndex) >= outputPorts_.size()) {
        return;
    }
    const std::vector<Link>* const list = links.Find(outputPorts_[static_cast<std::size_t>(portIndex)].id);
    if (list == nullptr) {
        return;
    }
    // Copied for the same reason as in SendInSignalViaPoint.
    const std::vector<Link> targets = *list;
    for (const Link& link : targets) {
        if (link.TargetPointIsEntry) {
            link.TargetState->IssueStateDirective(Directive::SignalIn,
                                                  link.TargetState->FindInputIndexById(link.TargetPoint), parameters);
        } else {
            // The link ends at an output of the parent, so the parent leaves through it. If that
            // output is linked in turn, the parent's own pass carries the signal further up or to
            // its sibling.
            link.TargetState->IssueStateDirective(Directive::Exit,
                                                  link.TargetState->FindOutputIndexById(link.TargetPoint), parameters);
        }
    }
}

// ---- Loading -------------------------------------------------------------------------------

void State::DoStandardEntryLogic() {
    // Starts loading for an input or a parent's command. Children that load with this state get
    // LoadRecursive first and pass it on to their own such children. They begin to load when
    // LoadingChildren runs their transitions.
    bool anyChildLoadsWithParent = false;
    for (const std::unique_ptr<State>& child : childStates_) {
        if (child->loadOnParentEnter_) {
            anyChildLoadsWithParent = true;
            child->IssueStateDirective(Directive::LoadRecursive, 0, {});
        }
    }
    // The plain Loading state does not update children, so it is chosen when none has to be waited
    // for.
    SetNextState(anyChildLoadsWithParent ? innerStateLoadChildren_.get() : innerStateLoading_.get());
}

void State::StartLoad() {
    // The state reads the loadable's State afterwards instead of a callback.
    loadable_->Load(context_, *this, nullptr, loadableExistingData_);
}

// Polls the load and returns true once it has ended, well or not. The inner states call it again
// from Update for as long as it returns false.
bool State::UpdateLoading(State& owner) {
    switch (owner.loadable_->State()) {
        case AsyncLoadState::Error:
            // A failed load counts as done: the state runs without logic and still routes.
            return true;
        case AsyncLoadState::Loaded:
            owner.attachedLogic_ = owner.loadable_->Logic();
            if (IStateLogic* const logic = owner.attachedLogic_.Get()) {
                // The configuration is assigned before StateAttached, so the logic can already use
                // it in that callback.
                owner.PropagateAutomaticStateConfig();
                logic->StateAttached(owner);
            }
            return true;
        default:
            return false;
    }
}

void State::PropagateAutomaticStateConfig() {
    if (IStateLogic* const logic = attachedLogic_.Get()) {
        StateMachineStateConfigRegistry::AssignStateConfig(stateConfig_, *logic);
    }
}

void State::AddPendingInPoint(const std::int32_t portIndex) {
    // A port is kept once however often it is signalled. The order of first arrival matters, since
    // Active passes the first port to StateEnter.
    if (std::find(pendingInPoints_.begin(), pendingInPoints_.end(), portIndex) == pendingInPoints_.end()) {
        pendingInPoints_.push_back(portIndex);
    }
}

bool State::IsLoaded() const {
    const InnerStateKind kind = CurrentInnerStateKind();
    // Both kinds come after loading has ended, also when it ended with an error.
    return kind == InnerStateKind::Active || kind == InnerStateKind::Inactive;
}

bool State::IsRecursivelyLoaded() const {
    // A child that loads on its own schedule must not hold up the parent, so it counts as done
    // along with everything below it.
    if (!loadOnParentEnter_) {
        return true;
    }
    return IsLoaded() && std::all_of(childStates_.begin(), childStates_.end(),
                                     [](const std::unique_ptr<State>& child) { return child->IsRecursivelyLoaded(); });
}

// True when loading needs no waiting: there is nothing to load, or Load finishes before it
// returns. Active's settling step uses this to re-run a child that is still in Loading.
bool State::IsAtomicallyLoadable() const { return !loadable_ || loadable_->CompletesWithinLoad(); }

State::InnerStateKind State::CurrentInnerStateKind() const { return currentState_->Kind(); }

std::string State::CurrentInnerStateName() const {
    return currentState_ == nullptr ? std::string("None") : Runtime::EnumName(currentState_->Kind());
}

// Reduces the inner states to the status shown outside, where both ways of loading appear as
// Loading.
StateStatus State::StatusOf(const InnerStateKind kind) {
    switch (kind) {
        case InnerStateKind::Unloaded:
            return StateStatus::Unloaded;
        case InnerStateKind::Loading:
        case InnerStateKind::LoadingChildren:
            return StateStatus::Loading;
        case InnerStateKind::UnloadingChildren:
            return StateStatus::Unloading;
        case InnerStateKind::Inactive:
            return StateStatus::Inactive;
        case InnerStateKind::Active:
            return StateStatus::Active;
    }
    return StateStatus::Unloaded;
}

StateStatus State::CurrentStatus() const {
    return currentState_ == nullptr ? StateStatus::Unloaded : StatusOf(currentState_->Kind());
}

// ---- Inspection and names ------------------------------------------------------------------

std::vector<std::unique_ptr<IInspectableInnerState>> State::InnerStates() const {
    // New wrappers are made on each call and belong to the caller, while the children stay owned
    // by this state.
    std::vector<std::unique_ptr<IInspectableInnerState>> children;
    for (const std::unique_ptr<State>& child : childStates_) {
        children.push_back(std::make_unique<InnerStateWrapper>(*child));
    }
    return children;
}

std::vector<std::unique_ptr<IInspectableLink>> State::InputLinks() const { return WrapLinks(inLinks_); }

// A negative index gives "None". Without a description, index 2 gives "Input 2".
std::string State::GetInputName(const std::int32_t index) const {
    if (index < 0) {
        return "None";
    }
    if (sourceDescription_) {
        return sourceDescription_->GetInputName(index);
    }
    return "Input " + std::to_string(index);
}

// Follows the same rules for outputs, so the -1 of a forced exit appears in the log as "None".
std::string State::GetOutputName(const std::int32_t index) const {
    if (index < 0) {
        return "None";
    }
    if (sourceDescription_) {
        return sourceDescription_->GetOutputName(index);
    }
    return "Output " + std::to_string(index);
}

// ---- Signals from the logic ----------------------------------------------------------------

void State::SendSignal(const std::int32_t outputPortIndex, SignalParameters parameters) {
    // Checked here so that the logic gets an exception at its own call, whereas routing would
    // ignore a bad index silently.
    if (outputPortIndex < 0 || static_cast<std::size_t>(outputPortIndex) >= outputPorts_.size()) {
        ThrowOutOfRange();
    }
    const Directive directive = GetOutputDirective(outputPorts_[static_cast<std::size_t>(outputPortIndex)].id);
    // There is room for one request: a second signal sent before the next Update replaces the
    // first. Whether it ends the state is settled now, from the links present at this moment.
    directiveRequest_ = Request{directive, outputPortIndex, std::move(parameters)};
}

// Uses the first output with the given name. An unknown name is ignored, unlike an index out of
// range, which throws.
void State::SendSignal(const std::string& outputPointName, SignalParameters parameters) {
    for (std::size_t i = 0; i < outputPorts_.size(); ++i) {
        if (outputPorts_[i].name == outputPointName) {
            SendSignal(static_cast<std::int32_t>(i), std::move(parameters));
            return;
        }
    }
}

// ---- Dynamic data --------------------------------------------------------------------------

State* State::FindNamedHolder(const std::string& name) {
    // Starts at this state and climbs to the root, so the nearest holder wins over those further
    // up.
    for (State* state = this; state != nullptr; state = state->parent_) {
        if (state->dynamicData_.HasNamed(name)) {
            return state;
        }
    }
    return nullptr;
}

State* State::FindTypedHolder(const std::type_index type) {
    for (State* state = this; state != nullptr; state = state->parent_) {
        if (state->dynamicData_.HasTyped(type)) {
            return state;
        }
    }
    return nullptr;
}

void State::SetDynamicData(const std::string& name, std::any value, const bool lookInParent) {
    // With lookInParent the value replaces the one at the nearest holder. If no state holds the
    // name, or the lookup is off, it is stored here and hides a parent's value from this state and
    // its children.
    State* const holder = lookInParent ? FindNamedHolder(name) : nullptr;
    (holder != nullptr ? holder : this)->dynamicData_.SetNamed(name, std::move(value));
}

void State::SetDynamicData(const std::type_index type, std::any value, const bool lookInParent) {
    // The same choice of holder, made by type instead of name.
    State* const holder = lookInParent ? FindTypedHolder(type) : nullptr;
    (holder != nullptr ? holder : this)->dynamicData_.SetTyped(type, std::move(value));
}

void State::AddDynamicData(const std::string& name, std::any value, const bool lookInParent) {
    // Extends the container at the nearest holder, so children can add to one list kept by an
    // ancestor. Without a holder a new list starts in this state.
    State* const holder = lookInParent ? FindNamedHolder(name) : nullptr;
    (holder != nullptr ? holder : this)->dynamicData_.AddToList(name, std::move(value));
}

void State::AddKeyedDynamicData(const std::string& name, const std::string& key, std::any value,
                                const bool lookInParent) {
    // The holder is found by name alone, so a value there that is not a keyed map is replaced by
    // one.
    State* const holder = lookInParent ? FindNamedHolder(name) : nullptr;
    (holder != nullptr ? holder : this)->dynamicData_.AddKeyed(name, key, std::move(value));
}

// The nearest state holding the name answers, even with an empty value. An empty result can
// therefore also mean that no state up to the root has it.
std::any State::GetDynamicData(const std::string& name) const {
    if (const std::any* const value = dynamicData_.FindNamed(name)) {
        return *value;
    }
    return parent_ != nullptr ? parent_->GetDynamicData(name) : std::any();
}

std::any State::GetDynamicData(const std::type_index type) const {
    if (const std::any* const value = dynamicData_.FindTyped(type)) {
        // Held here: the parents are not consulted, also when the value is of another type.
        return value->has_value() && std::type_index(value->type()) == type ? *value : std::any();
    }
    return parent_ != nullptr ? parent_->GetDynamicData(type) : std::any();
}

// Unlike GetDynamicData, a value here that is not a list does not end the search, which goes on in
// the parent. The list is shared, so changes made through the result affect the stored data.
DynamicDataListPtr State::GetDynamicDataList(const std::string& name) const {
    if (const std::any* const value = dynamicData_.FindNamed(name)) {
        if (DynamicDataListPtr list = AsDynamicList(*value)) {
            return list;
        }
    }
    return parent_ != nullptr ? parent_->GetDynamicDataList(name) : nullptr;
}

// Searches like GetDynamicDataList, passing over values that are not keyed maps.
DynamicDataKeyedPtr State::GetDynamicDataKeyed(const std::string& name) const {
    if (const std::any* const value = dynamicData_.FindNamed(name)) {
        if (DynamicDataKeyedPtr keyed = AsDynamicKeyed(*value)) {
            return keyed;
        }
    }
    return parent_ != nullptr ? parent_->GetDynamicDataKeyed(name) : nullptr;
}

// This and the context methods below go directly to the context and skip the dynamic data of this
// state and its parents.
void State::SetContextDynamicData(const std::string& name, std::any value) {
    context_.SetDynamicData(name, std::move(value));
}
void State::SetContextDynamicData(const std::type_index type, std::any value) {
    context_.SetDynamicData(type, std::move(value));
}
void State::AddContextDynamicData(const std::string& name, std::any value) {
    context_.AddDynamicData(name, std::move(value));
}
void State::AddContextKeyedDynamicData(const std::string& name, const std::string& key, std::any value) {
    context_.AddKeyedDynamicData(name, key, std::move(value));
}
std::any State::GetContextDynamicData(const std::string& name) const { return context_.GetDynamicData(name); }
std::any State::GetContextDynamicData(const std::type_index type) const { return context_.GetDynamicData(type); }
DynamicDataListPtr State::GetContextDynamicDataList(const std::string& name) const {
    return context_.GetDynamicDataList(name);
}
DynamicDataKeyedPtr State::GetContextDynamicDataKeyed(const std::string& name) const {
    return context_.GetDynamicDataKeyed(name);
}

// ---- Configuration -------------------------------------------------------------------------

std::any State::GetStateConfig(const std::string& key) const {
    // No parent is asked, because inherited entries were copied in at construction. An unknown key
    // gives an empty value.
    const auto found = stateConfig_.find(key);
    return found == stateConfig_.end() ? std::any() : found->second.Value;
}

FlowType State::GetStateConfigType(const std::string& key) const {
    const auto found = stateConfig_.find(key);
    // An unknown key gives a null type, which tells it apart from a key whose stored value is
    // empty but whose type is set.
    return found == stateConfig_.end() ? nullptr : found->second.Type;
}

}  // namespace Vesk::Stageflow
