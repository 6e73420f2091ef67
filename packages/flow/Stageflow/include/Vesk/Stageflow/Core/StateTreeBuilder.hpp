#pragma once
// Builds the tree of States for a description whose referenced descriptions are loaded:
// one State per description and child entry, children in entry order, and the
// description's links turned into run-time links.
//
//   StateMachineContext context(nullptr, {});
//   std::unique_ptr<State> top = StateTreeBuilder::Build(library.Find("Game"), context);
//
// A child whose description is missing is logged ("State description missing! State
// cannot be built!") and left out, as is a child whose description already stands among
// its ancestors (the tree would never end) and a repeated child id; links to children
// left out are skipped.
#include <any>
#include <functional>
#include <memory>

#include "Vesk/Stageflow/Core/State.hpp"

namespace Vesk::Stageflow {

class StateTreeBuilder {
public:
    // The description a child entry of the containing description is built from.
    using DescriptionLookup = std::function<std::shared_ptr<const StateDescription>(
        const StateDescription& containing, const InnerStateDescription& entry)>;

    // The top state (constructed with the existing data for its loadable), or nullptr when
    // there is no description. Without a lookup, an entry's reference gives its loaded
    // description, or for the direct form the description itself.
    static std::unique_ptr<State> Build(const std::shared_ptr<const StateDescription>& description,
                                        StateMachineContext& context, State* parent = nullptr,
                                        std::any loadableExistingData = {}, const DescriptionLookup& lookup = {});
};

}  // namespace Vesk::Stageflow
