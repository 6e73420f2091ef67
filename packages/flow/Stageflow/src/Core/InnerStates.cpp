/*
 * Carries a state through loading, activity and unloading by reacting to directives and choosing
 * the next inner state. Directives mostly just record ports, signals or a next state in the owner,
 * and the change itself happens when State::UpdateTransitions runs. A first input leads from
 * Unloaded through a loading step and Inactive to Active, where inputs and outputs are routed and
 * exits are handled. Ports that arrive too early wait in the owner's pendingInPoints_ until Active
 * takes them.
 */
#include "InnerStates.hpp"

#include <utility>

#include "Vesk/Stageflow/Data/StateLoadableDescription.hpp"

namespace Vesk::Stageflow {

namespace {

using Directive = State::Directive;

void UpdateChildrenTransitions(State& owner) {
    for (const std::unique_ptr<State>& child : owner.Children()) {
        child->UpdateTransitions();
    }
}

void UpdateChildren(State& owner) {
    for (const std::unique_ptr<State>& child : owner.Children()) {
        child->Update();
    }
}

}  // namespace

// ---- Unloaded ------------------------------------------------------------------------------

void InnerStateUnloaded::Enter(State& owner) {
    // Cleared first, so that an input arriving from now on starts a load of its own instead of
    // waiting for the parent's.
    owner.loadExternallyManaged_ = false;
    // Named data belong to one load; typed data last for the state's life.
    owner.dynamicData_.ClearNamed();
    owner.inputParameters_.clear();
    if (owner.loadable_) {
        // The reference to the logic is dropped before the loadable that supplied it unloads.
        owner.attachedLogic_.Reset();
        owner.loadable_->Unload();
    }
    // Inputs that came while the state was leaving start a new load at once. The parameters were
    // cleared above, so that entry runs with empty ones.
    if (!owner.pendingInPoints_.empty()) {
        owner.DoStandardEntryLogic();
    }
}

void InnerStateUnloaded::OnDirectiveReceived(State& owner, const Directive directive, const std::int32_t portIndex,
                                             const SignalParameters& parameters) {
    switch (directive) {
        case Directive::LoadRecursive:
            // Remembered until the next entry into Unloaded. It makes a finished state fall back
            // to Inactive, still loaded, rather than unload itself.
            owner.loadExternallyManaged_ = true;
            owner.DoStandardEntryLogic();
            break;
        case Directive::SignalIn:
            owner.AddPendingInPoint(portIndex);
            // The last signal's parameters replace earlier ones, while the ports add up. With
            // signals on ports 0 and 2, both ports are later delivered with the parameters of port
            // 2.
            owner.inputParameters_ = parameters;
            // A load at the parent's command is already under way.
            if (!owner.loadExternallyManaged_) {
                owner.DoStandardEntryLogic();
            }
            break;
        default:
            break;
    }
}

// ---- Loading -------------------------------------------------------------------------------

void InnerStateLoading::Enter(State& owner) {
    if (owner.loadable_) {
        owner.StartLoad();
        // Polled at once, so a load that completes within Load moves on during the same
        // State::UpdateTransitions call instead of waiting for the next frame.
        Update(owner);
    } else {
        owner.SetNextState(owner.innerStateInactive_.get());
    }
}

void InnerStateLoading::Update(State& owner) {
    if (State::UpdateLoading(owner)) {
        owner.SetNextState(owner.innerStateInactive_.get());
    }
}

void InnerStateLoading::OnDirectiveReceived(State& owner, const Directive directive, const std::int32_t portIndex,
                                            const SignalParameters& /*parameters*/) {
    // Only the port is kept: the parameters that wake a state are those it got while Unloaded.
    if (directive == Directive::SignalIn) {
        owner.AddPendingInPoint(portIndex);
    }
}

// ---- LoadingChildren -----------------------------------------------------------------------

void InnerStateLoadingChildren::Enter(State& owner) {
    // This object serves every load of its state, so the result of the previous load must be
    // forgotten.
    loadedLoadable_ = false;
    if (owner.loadable_) {
        owner.StartLoad();
    } else {
        loadedLoadable_ = true;
    }
    // The children have not yet run their own transitions at this point, so those told to load are
    // not loaded yet. They start loading in the UpdateTransitions call that follows Enter, and a
    // later Update finds them done.
    Update(owner);
}

void InnerStateLoadingChildren::Update(State& owner) {
    if (!loadedLoadable_) {
        loadedLoadable_ = State::UpdateLoading(owner);
    }
    // Runs before the check of the own load, so the children's loads advance side by side with it.
    UpdateChildren(owner);
    if (!loadedLoadable_) {
        return;
    }
    // A child that does not load with its parent reports itself as done, so it cannot hold the
    // state here. One that does must be loaded together with its own such descendants.
    for (const std::unique_ptr<State>& child : owner.Children()) {
        if (!child->IsRecursivelyLoaded()) {
            return;
        }
    }
    owner.SetNextState(owner.innerStateInactive_.get());
}

// Lets the children step through their own loading states while the parent waits.
void InnerStateLoadingChildren::UpdateTransitions(State& owner) { UpdateChildrenTransitions(owner); }

void InnerStateLoadingChildren::OnDirectiveReceived(State& owner, const Directive directive,
                                                    const std::int32_t portIndex,
                                                    const SignalParameters& /*parameters*/) {
    if (directive == Directive::SignalIn) {
        owner.AddPendingInPoint(portIndex);
    }
}

// ---- Inactive ------------------------------------------------------------------------------

void InnerStateInactive::Enter(State& owner) {
    // A state loaded ahead of time without an input stops here. One that was woken by an input
    // goes straight on to Active.
    if (!owner.pendingInPoints_.empty()) {
        owner.SetNextState(owner.innerStateActive_.get());
    }
}

void InnerStateInactive::UpdateTransitions(State& owner) {
    // An externally managed state unloads with its children in the same pass.
    if (owner.loadExternallyManaged_ && owner.nextState_ == owner.innerStateUnloaded_.get()) {
        UpdateChildrenTransitions(owner);
    }
}

void InnerStateInactive::OnDirectiveReceived(State& owner, const Directive directive, const std::int32_t portIndex,
                                             const SignalParameters& /*parameters*/) {
    switch (directive) {
        case Directive::SignalIn:
            owner.AddPendingInPoint(portIndex);
            owner.SetNextState(owner.innerStateActive_.get());
            break;
        case Directive::Unload:
            owner.SetNextState(owner.innerStateUnloaded_.get());
            // When the parent manages the load, the children that were loaded along with this
            // state are still loaded and need the directive too. Otherwise they were dealt with
            // when the state left Active.
            if (owner.loadExternallyManaged_) {
                for (const std::unique_ptr<State>& child : owner.Children()) {
                    child->IssueStateDirective(Directive::Unload, 0, {});
                }
            }
            break;
        default:
            break;
    }
}

// ---- Active --------------------------------------------------------------------------------

void InnerStateActive::Enter(State& owner) {
    if (owner.loadable_) {
        // The loadable is activated before the logic hears of the entry or any child gets a
        // signal.
        owner.loadable_->Activate();
    }
    // The list is taken so that inputs arriving during the callbacks wait for the next entry.
    const std::vector<std::int32_t> pending = std::exchange(owner.pendingInPoints_, {});
    if (IStateLogic* const logic = owner.attachedLogic_.Get()) {
        bool first = true;
        for (const std::int32_t port : pending) {
            // With pending ports {2, 0} the logic gets StateEnter(2), then StateSignalReceived(2,
            // true) and StateSignalReceived(0, true).
            if (first) {
                logic->StateEnter(port);
                first = false;
            }
            logic->StateSignalReceived(port, true);
        }
    }
    // Children are signalled after the logic has been entered, so data it sets in its callbacks is
    // in place before they start.
    for (const std::int32_t port : pending) {
        owner.SendInSignalViaPoint(owner.inLinks_, port, owner.inputParameters_);
    }
}

void InnerStateActive::Update(State& owner) {
    if (IStateLogic* const logic = owner.attachedLogic_.Get()) {
        logic->StateUpdate();
    }
    UpdateChildren(owner);
}

void InnerStateActive::UpdateTransitions(State& owner) {
    // 1. Signals received while Active, to the logic and on to the linked children.
    const std::vector<std::int32_t> inSignals = std::exchange(pendingInSignals_, {});
    // The list was swapped out, so a signal that arrives during the loop is kept for the next pass
    // and cannot disturb the iteration.
    for (const std::int32_t port : inSignals) {
        if (IStateLogic* const logic = owner.attachedLogic_.Get()) {
            logic->StateSignalReceived(port, false);
        }
        // Only port numbers are stored while Active, so the linked children get empty parameters
        // here.
        owner.SendInSignalViaPoint(owner.inLinks_, port, {});
    }
    // 2. Signals leaving through the outputs.
    const std::vector<State::SignalData> outSignals = std::exchange(owner.pendingSignals_, {});
    // A target may be a sibling, which the parent's settling step can pick up in the same frame,
    // or the parent itself, which is then told to exit.
    for (const State::SignalData& signal : outSignals) {
        owner.SendOutSignalViaPoint(owner.outLinks_, signal.PortIndex, signal.Parameters);
    }
    // 3. Leaving: the children are ended first.
    if (owner.pendingExitPoint_) {
        // Port -1 ends a child without sending anything through its outputs. Children that are not
        // Active drop the directive.
        for (const std::unique_ptr<State>& child : owner.Children()) {
            child->IssueStateDirective(Directive::Exit, -1, {});
        }
        if (owner.loadExternallyManaged_) {
            owner.SetNextState(owner.innerStateInactive_.get());
        } else {
            // Children that load with their parent only fall back to Inactive when they exit, so
            // they need the extra unloading step. Other children unload by themselves.
            bool childLoadsWithParent = false;
            for (const std::unique_ptr<State>& child : owner.Children()) {
                childLoadsWithParent = childLoadsWithParent || child->LoadOnParentEnter();
            }
            owner.SetNextState(childLoadsWithParent ? owner.innerStateUnloadChildren_.get()
                                                    : owner.innerStateUnloaded_.get());
        }
    }
    // 4. The children's own passes.
    UpdateChildrenTransitions(owner);
    // 5. Settling: children that got signals during the passes take them in this frame.
    // The 500th iteration ends the pass whether or not it re-ran a child.
    for (int counter = 0;; ++counter) {
        // Two children whose transitions lead to each other would refill their pending inputs
        // endlessly, and the limit turns that into an exception naming this state.
        const bool reran = RunSettlingIteration(owner);
        if (counter >= State::kMaxSettlingIterations - 1) {
            throw TransitionLimitException("Exception while transitioning \"" + owner.StateName() +
                                           "\". Please check the StateDescription and make sure that all the "
                                           "transitions are correct.");
        }
        if (!reran) {
            break;
        }
    }
}

bool InnerStateActive::RunSettlingIteration(State& owner) {
    bool reran = false;
    for (const std::unique_ptr<State>& child : owner.Children()) {
        if (child->PendingInPoints().empty()) {
            continue;
        }
        const State::InnerStateKind kind = child->CurrentInnerStateKind();
        // A child still loading asynchronously takes its inputs once its load is done.
        const bool eligible = kind != State::InnerStateKind::LoadingChildren &&
                              (kind != State::InnerStateKind::Loading || child->IsAtomicallyLoadable());
        if (eligible) {
            child->UpdateTransitions();
            reran = true;
        }
    }
    return reran;
}

void InnerStateActive::Exit(State& owner) {
    // Signals not yet passed on belong to the activation that ends here and must not show up in
    // the next one.
    pendingInSignals_.clear();
    if (IStateLogic* const logic = owner.attachedLogic_.Get()) {
        // An exit through output 2 reaches the logic as 2, and an exit forced by the parent,
        // stored as -1, as no value.
        const std::optional<std::int32_t> exitPoint =
            owner.pendingExitPoint_ && *owner.pendingExitPoint_ >= 0 ? owner.pendingExitPoint_ : std::nullopt;
        logic->StateExit(exitPoint);
    }
    if (owner.loadable_) {
        owner.loadable_->Deactivate();
    }
    // Reset after the logic was told. State::UpdateTransitions keeps looping while this is set.
    owner.pendingExitPoint_.reset();
}

void InnerStateActive::OnDirectiveReceived(State& owner, const Directive directive, const std::int32_t portIndex,
                                           const SignalParameters& parameters) {
    switch (directive) {
        case Directive::SignalIn:
            // While leaving, the input waits for the state's next entry.
            if (owner.pendingExitPoint_) {
                owner.AddPendingInPoint(portIndex);
            } else {
                pendingInSignals_.push_back(portIndex);
            }
            break;
        case Directive::SignalOut:
            if (portIndex >= 0) {
                owner.pendingSignals_.push_back(State::SignalData{portIndex, parameters});
            }
            break;
        case Directive::Exit:
            // Leaving is only noted here. The signal goes out in step 2 of the next transition
            // pass, before step 3 ends the children. A later Exit replaces the exit point but not
            // the signals already queued.
            owner.pendingExitPoint_ = portIndex;
            if (portIndex >= 0) {
                owner.pendingSignals_.push_back(State::SignalData{portIndex, parameters});
            }
            break;
        default:
            break;
    }
}

// ---- UnloadingChildren ---------------------------------------------------------------------

void InnerStateUnloadChildren::Enter(State& owner) {
    // By now the children that load with their parent have been ended and wait in Inactive, where
    // Unload takes effect. Children already in Unloaded ignore it.
    for (const std::unique_ptr<State>& child : owner.Children()) {
        child->IssueStateDirective(Directive::Unload, 0, {});
    }
    owner.SetNextState(owner.innerStateUnloaded_.get());
}

// Called before the owner's own change to Unloaded is carried out, so the children are unloaded
// first.
void InnerStateUnloadChildren::UpdateTransitions(State& owner) { UpdateChildrenTransitions(owner); }

}  // namespace Vesk::Stageflow
