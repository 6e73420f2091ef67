#pragma once
// Base of the objects that own containers (scene roots). Added containers are registered
// process-wide under their ids, so that anything can be injected "from container N"; the
// root disposes its containers when it is destroyed, except those added to outlive it.
#include <memory>
#include <vector>

#include "Di/Container.hpp"
#include "Di/ContainerId.hpp"

namespace Di {

class ContextRoot {
public:
    ContextRoot() = default;
    ContextRoot(const ContextRoot&) = delete;
    ContextRoot& operator=(const ContextRoot&) = delete;
    virtual ~ContextRoot();

    // Registers the container under its id; throws ContextRootException when the id is taken.
    virtual void AddContainer(std::shared_ptr<Container> container);
    virtual void AddContainer(std::shared_ptr<Container> container, bool dontDestroy);

    // Unregisters and disposes this root's containers (not those added with dontDestroy).
    // Runs again harmlessly; the destructor calls it.
    void DisposeContainers();

    // The registered container with that id; throws ContextRootException when there is none.
    static std::shared_ptr<Container> GetContainer(ContainerId id);
    // As GetContainer, but null when there is none.
    static std::shared_ptr<Container> FindContainer(ContainerId id);

    // Forgets every registered container (tests only).
    static void ResetForTests();

private:
    struct OwnedContainer {
        std::shared_ptr<Container> container;
        bool dontDestroy = false;
    };
    std::vector<OwnedContainer> containers_;
};

}  // namespace Di
