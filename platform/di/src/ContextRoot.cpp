/*
 * Registers containers by id in one process-wide map shared by all ContextRoot objects, while each
 * root lists the containers it added itself. Lookups read just the map, so a container added
 * through one root is found through another. Destroying a root disposes its listed containers,
 * except those added with dontDestroy, which stay registered.
 */
#include "Di/ContextRoot.hpp"

#include <map>
#include <utility>

#include "Di/ContextRootException.hpp"
#include "Runtime/Exceptions.hpp"

namespace Di {

namespace {

std::map<ContainerId, std::shared_ptr<Container>>& Registry() {
    static std::map<ContainerId, std::shared_ptr<Container>> registry;
    return registry;
}

}  // namespace

ContextRoot::~ContextRoot() { DisposeContainers(); }

void ContextRoot::AddContainer(std::shared_ptr<Container> container) { AddContainer(std::move(container), false); }

void ContextRoot::AddContainer(std::shared_ptr<Container> container, bool dontDestroy) {
    if (!container) {
        throw Runtime::ArgumentNullException("Value cannot be null. (Parameter 'container')", "container");
    }
    // The map takes a copy of the pointer, so container is still usable below. A taken id leaves
    // the existing entry as it was, and the throw comes before this root lists the newcomer.
    const auto [entry, added] = Registry().try_emplace(container->Id(), container);
    if (!added) {
        throw ContextRootException::DuplicatedContainerIdentifier(container->Id());
    }
    containers_.push_back(OwnedContainer{std::move(container), dontDestroy});
}

void ContextRoot::DisposeContainers() {
    std::vector<OwnedContainer> kept;
    for (OwnedContainer& owned : containers_) {
        if (owned.dontDestroy) {
            kept.push_back(std::move(owned));
            continue;
        }
        // Only the registry entry that is still this container: a reset may have replaced it.
        const auto entry = Registry().find(owned.container->Id());
        if (entry != Registry().end() && entry->second == owned.container) {
            Registry().erase(entry);
        }
        // The list's own reference keeps the container alive after its entry is erased, and
        // lookups made during Dispose no longer find it.
        owned.container->Dispose();
    }
    containers_ = std::move(kept);
}

std::shared_ptr<Container> ContextRoot::GetContainer(ContainerId id) {
    std::shared_ptr<Container> container = FindContainer(id);
    if (!container) {
        throw ContextRootException::ContainerIdentifierNotFound(id);
    }
    return container;
}

std::shared_ptr<Container> ContextRoot::FindContainer(ContainerId id) {
    const auto entry = Registry().find(id);
    return entry == Registry().end() ? nullptr : entry->second;
}

void ContextRoot::ResetForTests() { Registry().clear(); }

}  // namespace Di
