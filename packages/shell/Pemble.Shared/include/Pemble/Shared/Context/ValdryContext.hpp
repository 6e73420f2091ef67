#pragma once
// Base of every scene root: a component that owns a dependency-injection container, sets
// it up when created (Awake), initialises itself when started (Start), reports when it is
// ready, and is entered and left by the application state that owns it.
#include <memory>

#include "Di/Container.hpp"
#include "Di/ContextRoot.hpp"
#include "Engine/Behaviour.hpp"
#include "Pemble/Shared/Context/InjectionContainers.hpp"
#include "Runtime/Task.hpp"

namespace Pemble::Shared {

class ValdryContext : public Engine::Behaviour, public Di::ContextRoot {
public:
    // Set by the subclass once its Init has finished; nothing clears it.
    bool Initialized() const noexcept { return initialized_; }

    virtual void SetupContainers() = 0;
    virtual void Init() = 0;
    virtual InjectionContainers GetRootContainerId() const = 0;
    virtual void Enter(const IStateContext* stateContext) = 0;
    virtual void Exit() = 0;

    // Completes on the first poll (once a frame, no time limit) that finds Initialized set;
    // at once when it already is. Fails with NullReferenceException if the root is
    // destroyed before that.
    Runtime::Task<void> WaitUntilInitialized();

    // The engine's creation and start callbacks drive the container set-up and Init.
    void Awake() final { SetupContainers(); }
    void Start() final { Init(); }

protected:
    ValdryContext() = default;

    void SetInitialized(bool initialized) noexcept { initialized_ = initialized; }

    // The scene root's own container, made by SetupContainers.
    std::shared_ptr<Di::Container> rootContainer;

private:
    bool initialized_ = false;
};

}  // namespace Pemble::Shared
