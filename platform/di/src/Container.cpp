/*
 * Stores bindings by type and id and turns a request into an object. A request walks from this
 * container up through its parents, looks at the bindings visible at that moment, and hands a
 * match to Provide, which runs the binding's source or returns the kept single object. Sources may
 * call back into a container, so a per-thread stack of the objects under construction, shared by
 * all containers, decides conditional visibility and catches circular dependencies.
 */
#include "Di/Container.hpp"

#include <algorithm>

namespace Di {

namespace {

struct Frame {
    const Binding* binding;  // null for Inject and Instantiate
    std::type_index concreteType;
    std::string label;
};

// The objects being built right now, outermost first.
thread_local std::vector<Frame> resolutionStack;

std::string Label(std::string_view name, const BindingId& id) {
    std::string label(name);
    if (id) {
        label += " (id '" + *id + "')";
    }
    return label;
}

std::string Subject(std::string_view name, const BindingId& id) {
    std::string subject = "type '" + std::string(name) + "'";
    if (id) {
        subject += " with id '" + *id + "'";
    }
    return subject;
}

// Only the innermost object counts: a binding limited to A is seen while A itself is being built,
// but not by B when A's construction has started building B.
bool IsVisible(const Binding& binding) {
    if (!binding.injectedInto) {
        return true;
    }
    return !resolutionStack.empty() && resolutionStack.back().concreteType == *binding.injectedInto;
}

}  // namespace

namespace Detail {

ResolutionScope::ResolutionScope(const Binding* binding, std::type_index concreteType, std::string label) {
    // Frames from Inject and Instantiate have no binding to compare, so they skip the cycle check.
    if (binding != nullptr) {
        const auto first = std::find_if(resolutionStack.begin(), resolutionStack.end(),
                                        [binding](const Frame& frame) { return frame.binding == binding; });
        if (first != resolutionStack.end()) {
            // With A and B on the stack and A requested again, the chain reads "A -> B -> A";
            // frames outside the cycle are left out.
            std::string chain;
            for (auto it = first; it != resolutionStack.end(); ++it) {
                chain += it->label + " -> ";
            }
            chain += label;
            // Thrown before the push, so the stack stays balanced: the destructor does not run for
            // a scope whose constructor throws.
            throw ResolveException("Circular dependency while resolving " + first->label + ": " + chain + ".");
        }
    }
    resolutionStack.push_back(Frame{binding, concreteType, std::move(label)});
}

ResolutionScope::~ResolutionScope() { resolutionStack.pop_back(); }

void RekeyBinding(Container& container, const std::shared_ptr<Binding>& binding, BindingId id) {
    container.Rekey(binding, std::move(id));
}

}  // namespace Detail

Container::Container(ContainerId id, std::shared_ptr<Container> parent) : id_(id), parent_(std::move(parent)) {}

std::shared_ptr<Container> Container::CreateSubContainer(ContainerId id) {
    // The child shares ownership of its parent, which therefore lives at least as long.
    // shared_from_this throws when no shared_ptr owns this container.
    return std::make_shared<Container>(id, shared_from_this());
}

void Container::Add(const std::shared_ptr<Binding>& binding) {
    for (const Contract& contract : binding->contracts) {
        bindings_[Key(contract.type, binding->id)].push_back(binding);
    }
    bindOrder_.push_back(binding);
}

// The old keys must be cleared while binding->id still holds the old id, since they are computed
// from it. bindOrder_ is untouched, so the binding keeps its turn in ResolveNonLazy.
void Container::Rekey(const std::shared_ptr<Binding>& binding, BindingId id) {
    for (const Contract& contract : binding->contracts) {
        const auto list = bindings_.find(Key(contract.type, binding->id));
        if (list != bindings_.end()) {
            std::erase(list->second, binding);
            if (list->second.empty()) {
                bindings_.erase(list);
            }
        }
    }
    binding->id = std::move(id);
    for (const Contract& contract : binding->contracts) {
        bindings_[Key(contract.type, binding->id)].push_back(binding);
    }
}

bool Container::Remove(std::type_index type, const BindingId& id) {
    const auto list = bindings_.find(Key(type, id));
    if (list == bindings_.end()) {
        return false;
    }
    for (const std::shared_ptr<Binding>& binding : list->second) {
        // The binding may still answer its other types.
        std::erase_if(binding->contracts, [type](const Contract& contract) { return contract.type == type; });
        if (binding->contracts.empty()) {
            std::erase(bindOrder_, binding);
        }
    }
    bindings_.erase(list);
    return true;
}

// Returns shared pointers in a new list, so a binding stays alive for the caller even if its
// source unbinds it while running.
Container::BindingList Container::VisibleBindings(std::type_index type, const BindingId& id) const {
    BindingList visible;
    const auto list = bindings_.find(Key(type, id));
    if (list != bindings_.end()) {
        std::copy_if(list->second.begin(), list->second.end(), std::back_inserter(visible),
                     [](const std::shared_ptr<Binding>& binding) { return IsVisible(*binding); });
    }
    return visible;
}

const Container* Container::FindOwner(std::type_index type, const BindingId& id) const {
    for (const Container* container = this; container != nullptr; container = container->parent_.get()) {
        if (!container->VisibleBindings(type, id).empty()) {
            return container;
        }
    }
    return nullptr;
}

std::shared_ptr<void> Container::ResolveErased(std::type_index type, std::string_view name, const BindingId& id,
                                               bool required) {
    for (Container* container = this; container != nullptr; container = container->parent_.get()) {
        const BindingList visible = container->VisibleBindings(type, id);
        // More than one match throws even for TryResolve; a parent is asked only when nothing is
        // visible here.
        if (visible.size() > 1) {
            throw ResolveException("Unable to resolve " + Subject(name, id) + ": " + std::to_string(visible.size()) +
                                   " bindings match where one was expected.");
        }
        if (visible.size() == 1) {
            return container->Provide(*visible.front(), type, name, id);
        }
    }
    if (required) {
        throw ResolveException("Unable to resolve " + Subject(name, id) + ".");
    }
    return nullptr;
}

std::vector<std::shared_ptr<void>> Container::ResolveAllErased(std::type_index type, std::string_view name,
                                                               const BindingId& id) {
    std::vector<std::shared_ptr<void>> objects;
    for (Container* container = this; container != nullptr; container = container->parent_.get()) {
        for (const std::shared_ptr<Binding>& binding : container->VisibleBindings(type, id)) {
            objects.push_back(container->Provide(*binding, type, name, id));
        }
    }
    return objects;
}

std::shared_ptr<void> Container::Provide(Binding& binding, std::type_index type, std::string_view name,
                                         const BindingId& id) {
    const Contract* contract = binding.FindContract(type);
    if (!binding.provider || contract == nullptr || contract->upcast == nullptr) {
        throw ResolveException("Unable to resolve " + Subject(name, id) +
                               ": its binding has no source (To, FromInstance or FromMethod).");
    }
    // singleMade, not the pointer, tells whether the source has run, so a null result is kept too
    // and not made again.
    if (binding.lifetime == Lifetime::Single && binding.singleMade) {
        return contract->upcast(binding.single);
    }
    std::shared_ptr<void> object;
    {
        // The scope covers only the source call. If that throws, the frame is popped and nothing
        // is kept, so the next request tries again.
        const Detail::ResolutionScope scope(&binding, binding.concreteType, Label(name, id));
        object = binding.provider(*this);
    }
    if (binding.lifetime == Lifetime::Single) {
        binding.single = object;
        binding.singleMade = true;
    }
    return contract->upcast(object);
}

void Container::ResolveNonLazy() {
    // A copy: making an object may add bindings.
    const BindingList bindings = bindOrder_;
    for (const std::shared_ptr<Binding>& binding : bindings) {
        if (!binding->nonLazy || binding->nonLazyDone || binding->contracts.empty()) {
            continue;
        }
        // Copied because building the object may unbind the type and erase the contract whose name
        // is in use.
        const Contract contract = binding->contracts.front();
        Provide(*binding, contract.type, contract.name, binding->id);
        // Set only after success, so a binding whose source threw is tried again on the next call.
        binding->nonLazyDone = true;
    }
}

void Container::Dispose() {
    // Objects that someone else still holds live on, and the parent's bindings are not touched.
    bindings_.clear();
    bindOrder_.clear();
}

}  // namespace Di
