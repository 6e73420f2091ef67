/*
 * Turns a description and its nested descriptions into a tree of State objects. Each description
 * is handled depth first: its children are built, then attached to their parent, and then linked
 * by the guids of their entries. A child that is missing, repeated or recursive is logged and left
 * out while the rest is still built; a null top description yields a null result.
 */
#include "Vesk/Stageflow/Core/StateTreeBuilder.hpp"

#include <Engine/Debug.hpp>

#include <algorithm>
#include <map>
#include <vector>

#include "Vesk/Stageflow/Data/StateDescription.hpp"

namespace Vesk::Stageflow {

namespace {

constexpr const char* kMissing = "State description missing! State cannot be built!";

// Prefers a description that is already loaded. An addressed reference that is not loaded gives
// null instead of starting a load, so callers with such references must load them first or pass
// their own lookup.
std::shared_ptr<const StateDescription> DefaultLookup(const StateDescription& /*containing*/,
                                                      const InnerStateDescription& entry) {
    if (const auto& loaded = entry.ReferencedStateRef.LoadedStateDescription()) {
        return loaded;
    }
    return entry.ReferencedStateRef.Addressed() ? nullptr : entry.ReferencedStateRef.GetStateDescription();
}

class Builder {
public:
    Builder(StateMachineContext& context, const StateTreeBuilder::DescriptionLookup& lookup)
        : context_(context), lookup_(lookup ? lookup : StateTreeBuilder::DescriptionLookup(DefaultLookup)) {}

    std::unique_ptr<State> Build(const std::shared_ptr<const StateDescription>& description,
                                 const InnerStateDescription* entry, State* parent, std::any existingData) {
        if (!description) {
            Engine::Debug::LogError(kMissing);
            return nullptr;
        }
        // Existing data is used for the top state alone; nested states are built from their entry,
        // and the recursive call passes empty data.
        std::unique_ptr<State> state =
            entry != nullptr ? std::make_unique<State>(entry->name, description, entry, context_, parent)
                             : std::make_unique<State>(description, context_, parent, std::move(existingData));
        // Holds the path from the top to the current description, not everything built so far. If
        // A contains B and B contains A, the path is A, B when the inner A is met, so that A is
        // refused. Two siblings that share one description are fine, because each is popped when
        // it is finished.
        ancestors_.push_back(description.get());

        // Raw pointers for link lookup; they stay valid when the owning pointers are moved into
        // the state below.
        std::map<std::string, State*> built;
        std::vector<std::unique_ptr<State>> children;
        for (const InnerStateDescription& child : description->innerStates) {
            const std::shared_ptr<const StateDescription> childDescription = lookup_(*description, child);
            if (childDescription &&
                std::find(ancestors_.begin(), ancestors_.end(), childDescription.get()) != ancestors_.end()) {
                Engine::Debug::LogError("Stageflow: the state \"" + child.name + "\" in \"" + description->Name() +
                                        "\" is built from a description that contains it; it is left out.");
                continue;
            }
            // Links find their ends by guid, so one guid can stand for one state. Children that
            // failed to build are not recorded, so they do not block a later entry with the same
            // guid.
            if (built.count(child.m_guid) != 0) {
                Engine::Debug::LogError("Stageflow: the child id \"" + child.m_guid + "\" is repeated in \"" +
                                        description->Name() + "\"; the second child is left out.");
                continue;
            }
            std::unique_ptr<State> childState = Build(childDescription, &child, state.get(), {});
            if (childState) {
                built[child.m_guid] = childState.get();
                children.push_back(std::move(childState));
            }
        }
        // Matches the push above. The early return for a null description comes before the push,
        // which keeps the path balanced.
        ancestors_.pop_back();
        for (std::unique_ptr<State>& child : children) {
            state->AddChild(std::move(child));
        }

        const auto find = [&built](const std::string& guid) -> State* {
            const auto found = built.find(guid);
            return found == built.end() ? nullptr : found->second;
        };
        for (const LinkDescription& link : description->inputLinks) {
            // A link to a child that was left out finds no target and is skipped.
            if (State* const target = find(link.targetGuid)) {
                state->LinkChildToInPoint(*target, link.sourcePoint, link.targetPoint, link.linkType);
            }
        }
        for (const InnerStateDescription& child : description->innerStates) {
            State* const source = find(child.m_guid);
            if (source == nullptr) {
                continue;
            }
            for (const LinkDescription& link : child.OutgoingLinks) {
                if (link.targetIsParent) {
                    // The parent's point goes first and the child's second, so the two are swapped
                    // compared with the link itself: a link from child point 2 to parent point 5
                    // passes 5, then 2.
                    state->LinkChildToOutPoint(*source, link.targetPoint, link.sourcePoint, link.linkType);
                } else if (State* const target = find(link.targetGuid)) {
                    state->LinkChildToChild(*source, link.sourcePoint, *target, link.targetPoint, link.linkType);
                }
            }
        }
        return state;
    }

private:
    StateMachineContext& context_;
    StateTreeBuilder::DescriptionLookup lookup_;
    std::vector<const StateDescription*> ancestors_;
};

}  // namespace

std::unique_ptr<State> StateTreeBuilder::Build(const std::shared_ptr<const StateDescription>& description,
                                               StateMachineContext& context, State* parent,
                                               std::any loadableExistingData, const DescriptionLookup& lookup) {
    return Builder(context, lookup).Build(description, nullptr, parent, std::move(loadableExistingData));
}

}  // namespace Vesk::Stageflow
