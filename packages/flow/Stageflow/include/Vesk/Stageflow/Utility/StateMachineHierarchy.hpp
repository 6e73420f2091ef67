#pragma once
// A navigable tree over any inspectable state tree (descriptions or run-time states),
// with lookup by name (depth first) and by a "/"-separated path.
//
//   StateMachineHierarchy hierarchy(root);
//   hierarchy.FindState("/Game/Menu");   // from Root: its child Game, then Game's child Menu
//   hierarchy.FindState("Game/Menu");    // Game anywhere in the tree, then its child Menu
#include <memory>
#include <string>
#include <vector>

#include "Vesk/Stageflow/Core/Inspection.hpp"

namespace Vesk::Stageflow {

class StateMachineHierarchy {
public:
    class HierarchyElement {
    public:
        // Built at once for the state and, recursively, each inner state's run-time state.
        // An inner state without one (a description not loaded) has no element.
        explicit HierarchyElement(const IInspectableState& state);

        const IInspectableState& State() const noexcept { return *state_; }
        bool Expanded = true;
        std::vector<std::unique_ptr<HierarchyElement>> Children;

    private:
        const IInspectableState* state_;
    };

    explicit StateMachineHierarchy(const IInspectableState& root);

    const IInspectableState& StateRoot() const noexcept { return *root_; }
    const HierarchyElement& HierarchyRoot() const noexcept { return *hierarchyRoot_; }

    // The first element, depth first from the root, whose state's name equals the name.
    const HierarchyElement* FindAnyState(const std::string& name) const;
    static const HierarchyElement* FindAnyState(const HierarchyElement& element, const std::string& name);
    // A leading "/" starts at Root; otherwise the first part is found anywhere. Each next
    // part is a child of that name; none when one is missing. An empty path gives none.
    const HierarchyElement* FindState(const std::string& fullPath) const;

private:
    const IInspectableState* root_;
    std::unique_ptr<HierarchyElement> hierarchyRoot_;
};

}  // namespace Vesk::Stageflow
