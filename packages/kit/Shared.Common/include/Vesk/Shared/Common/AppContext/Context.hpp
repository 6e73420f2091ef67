#pragma once
// The service context. Initialize returns its start-up routine, to be run on a routine
// runner:
//   1. NotInitialized -> Initializing; OnInitializing; publishes ContextInitializationStarted.
//   2. Starts, side by side on the context's ICoroutineRunner service, the Initialize
//      routine of every registered IGameService not yet initialized.
//   3. Checks once per frame, the first time at once, until all of them report
//      IsInitialized (a service that never does keeps the context Initializing).
//   4. -> Initialized; OnInitializationFinished; publishes ContextInitializationFinished.
// A second run fails at its first step: "Context initialization already started.
// Current State = {0}". The context must outlive the routine.
//
// Dispose (only once Initialized) disposes every disposable service in registration
// order; a failing disposal is logged at Error through the context's ILogWriter service
// and the others go on.
#include <Engine/Routine.hpp>

#include <memory>

#include "Vesk/Shared/Common/AppContext/IContext.hpp"
#include "Vesk/Shared/Common/AppContext/ServiceCollection.hpp"

namespace Vesk::Shared::Common::AppContextNs {

class Context : public virtual IContext {
public:
    Context(std::shared_ptr<IEventBus> eventBus, std::shared_ptr<IMediator> mediator);
    Context(std::shared_ptr<ServiceCollection> services, std::shared_ptr<IEventBus> eventBus,
            std::shared_ptr<IMediator> mediator);

    ContextState State() const override { return state_; }
    std::shared_ptr<void> GetService(const std::type_info& serviceType) override;
    using IContext::GetService;

    void PublishErased(const PublishedEvent& event) override;
    void SubscribeErased(std::type_index type, EventHandler handler) override;
    void UnsubscribeErased(std::type_index type, const EventHandler& handler) override;
    std::shared_ptr<IRequestHandlerBase<>> InstantiateHandler(const std::type_info& requestType) override;

    Engine::Routine Initialize();
    void Dispose() override;

    ServiceCollection& Services() { return *services_; }

protected:
    // For derived contexts whose event bus is set later (SetEventBus).
    Context(std::shared_ptr<ServiceCollection> services, std::shared_ptr<IMediator> mediator);
    void SetEventBus(std::shared_ptr<IEventBus> eventBus) { eventBus_ = std::move(eventBus); }

    virtual void OnInitializing() {}
    virtual void OnInitializationFinished() {}

private:
    Engine::Routine InitializeServices();

    std::shared_ptr<ServiceCollection> services_;
    std::shared_ptr<IMediator> mediator_;
    std::shared_ptr<IEventBus> eventBus_;
    ContextState state_ = ContextState::NotInitialized;
};

// A context that can be set up: a new EventBus and Mediator by default.
class GameContext final : public Context, public IContextInitializer {
public:
    GameContext();
    GameContext(std::shared_ptr<IEventBus> eventBus, std::shared_ptr<IMutableMediator> mediator);
    // No event bus until one is set.
    explicit GameContext(std::shared_ptr<IMutableMediator> mediator);

    ServiceCollection& Services() override { return Context::Services(); }

protected:
    IMutableMediator& MutableMediator() override { return *mediator_; }

private:
    std::shared_ptr<IMutableMediator> mediator_;
};

}  // namespace Vesk::Shared::Common::AppContextNs
