/*
 * Builds a tree of the states below a root state and finds elements in it by name or by
 * slash-separated path. The constructor takes the tree as it stands at that moment, so states
 * added later do not appear. Elements point to the states without owning them, so the states must
 * outlive the hierarchy.
 */
#include "Vesk/Stageflow/Utility/StateMachineHierarchy.hpp"

namespace Vesk::Stageflow {

// Recurses through the inner states, skipping those without a runtime state. The references must
// not form a cycle, or the recursion would not end.
StateMachineHierarchy::HierarchyElement::HierarchyElement(const IInspectableState& state) : state_(&state) {
    for (const std::unique_ptr<IInspectableInnerState>& inner : state.InnerStates()) {
        if (const IInspectableState* const child = inner->RuntimeStateReference()) {
            Children.push_back(std::make_unique<HierarchyElement>(*child));
        }
    }
}

StateMachineHierarchy::StateMachineHierarchy(const IInspectableState& root)
    : root_(&root), hierarchyRoot_(std::make_unique<HierarchyElement>(root)) {}

const StateMachineHierarchy::HierarchyElement* StateMachineHierarchy::FindAnyState(const std::string& name) const {
    return FindAnyState(*hierarchyRoot_, name);
}

// Searches depth first, parent before children, so with duplicate names the first match in that
// order wins.
const StateMachineHierarchy::HierarchyElement* StateMachineHierarchy::FindAnyState(const HierarchyElement& element,
                                                                                    const std::string& name) {
    if (element.State().Name() == name) {
        return &element;
    }
    for (const std::unique_ptr<HierarchyElement>& child : element.Children) {
        if (const HierarchyElement* const found = FindAnyState(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

const StateMachineHierarchy::HierarchyElement* StateMachineHierarchy::FindState(const std::string& fullPath) const {
    if (fullPath.empty()) {
        return nullptr;
    }
    // A leading slash stands for the root: "/Menu/Start" becomes "Root/Menu/Start" and splits into
    // Root, Menu and Start.
    const std::string path = fullPath.front() == '/' ? "Root" + fullPath : fullPath;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    // The last piece is added even without a slash, so parts.front() is always valid.
    parts.push_back(path.substr(start));

    const HierarchyElement* current =
        hierarchyRoot_->State().Name() == parts.front() ? hierarchyRoot_.get() : FindAnyState(parts.front());
    for (std::size_t i = 1; current != nullptr && i < parts.size(); ++i) {
        const HierarchyElement* next = nullptr;
        for (const std::unique_ptr<HierarchyElement>& child : current->Children) {
            if (child->State().Name() == parts[i]) {
                next = child.get();
                break;
            }
        }
        // A missing child makes this null, which ends the loop and becomes the result.
        current = next;
    }
    return current;
}

}  // namespace Vesk::Stageflow
