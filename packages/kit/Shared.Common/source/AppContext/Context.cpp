/*
 * Drives an application context: services are registered and found by type, events and requests
 * are passed on to a bus and a mediator, and the services are started and disposed together.
 * Initialize moves state_ from NotInitialized through Initializing to Initialized, starting the
 * unfinished game services as coroutines and polling them until they are done; Dispose acts only
 * on an Initialized context. An ICoroutineRunner has to be registered before the services are
 * initialized. GlobalContext holds one current context, while the free functions at the end look
 * up the runner or the blocking-action scheduler in the context they are given.
 */
#include "Vesk/Shared/Common/AppContext/Context.hpp"

#include <Runtime/EnumTraits.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/Format.hpp>

#include <algorithm>
#include <utility>
#include <vector>

#include "Vesk/Shared/Common/AppContext/ContextCoroutineExtensions.hpp"
#include "Vesk/Shared/Common/AppContext/ContextEvents.hpp"
#include "Vesk/Shared/Common/AppContext/GameService.hpp"
#include "Vesk/Shared/Common/AppContext/GlobalContext.hpp"
#include "Vesk/Shared/Common/Async/AsyncActionScheduler.hpp"
#include "Vesk/Shared/Common/Async/CoroutineAsyncAction.hpp"
#include "Vesk/Shared/Common/Async/CoroutineRunnerExtensions.hpp"
#include "Vesk/Shared/Common/EventBus/EventBus.hpp"
#include "Vesk/Shared/Common/Guards/Guard.hpp"
#include "Vesk/Shared/Common/Logging/ILogWriter.hpp"
#include "Vesk/Shared/Common/Mediator/Mediator.hpp"

namespace Vesk::Shared::Common {

namespace AppContextNs {

namespace {

// Shows the missing type by its run-time name, so the text tells which registration is absent.
[[noreturn]] void ThrowServiceNotFound(const std::type_info& type) {
    throw Runtime::InvalidOperationException(Runtime::Format("Cannot find Service of type: {0}", RunTimeTypeName(type)));
}

// Checks once per frame, the first time at once, until every service reports itself
// initialized.
Engine::Routine WaitForServices(std::vector<std::shared_ptr<IGameService>> pending) {
    for (;;) {
        // A service leaves the list as soon as it reports itself initialized and is not asked
        // again, so each round checks only those still running.
        std::erase_if(pending, [](const std::shared_ptr<IGameService>& service) { return service->IsInitialized(); });
        if (pending.empty()) {
            co_return;
        }
        co_yield nullptr;
    }
}

}  // namespace

// ---- ServiceCollection -----------------------------------------------------------------

void ServiceCollection::RegisterUnder(const std::type_info& type, std::shared_ptr<void> keyed,
                                      const ServiceObject& described) {
    // Registering the same object again under the same type changes nothing; a different object
    // under a type already taken throws. Sameness is judged by identity, not by the keyed pointer,
    // since one object can have different addresses when seen through different base classes.
    const auto found = services_.find(std::type_index(type));
    if (found != services_.end()) {
        if (found->second.identity != described.identity) {
            throw Runtime::InvalidOperationException("Service already registered: " + RunTimeTypeName(type));
        }
        return;
    }
    services_.emplace(std::type_index(type), Keyed{std::move(keyed), described.identity});
    // One object may be registered under several types. Registered under two, it has two entries
    // in services_ but one in objects_, so start-up and disposal handle it once.
    const bool known = std::any_of(objects_.begin(), objects_.end(), [&](const ServiceObject& object) {
        return object.identity == described.identity;
    });
    if (!known) {
        objects_.push_back(described);
    }
}

// Finds only the exact type used at registration; a base or derived type of it does not match.
// Throws rather than returning null when there is no entry.
std::shared_ptr<void> ServiceCollection::GetService(const std::type_info& type) const {
    const auto found = services_.find(std::type_index(type));
    if (found == services_.end()) {
        ThrowServiceNotFound(type);
    }
    return found->second.object;
}

// ---- Context -----------------------------------------------------------------------------

Context::Context(std::shared_ptr<IEventBus> eventBus, std::shared_ptr<IMediator> mediator)
    : Context(std::make_shared<ServiceCollection>(), std::move(eventBus), std::move(mediator)) {}

Context::Context(std::shared_ptr<ServiceCollection> services, std::shared_ptr<IEventBus> eventBus,
                 std::shared_ptr<IMediator> mediator)
    : services_(Guard::Against.Null(std::move(services), "services")),
      mediator_(nullptr),
      eventBus_(Guard::Against.Null(std::move(eventBus), "eventBus")) {
    // Checked in the body, after the initializers have run, so when both arguments are null the
    // error names eventBus.
    mediator_ = Guard::Against.Null(std::move(mediator), "mediator");
}

Context::Context(std::shared_ptr<ServiceCollection> services, std::shared_ptr<IMediator> mediator)
    : services_(Guard::Against.Null(std::move(services), "services")),
      mediator_(Guard::Against.Null(std::move(mediator), "mediator")) {}

std::shared_ptr<void> Context::GetService(const std::type_info& serviceType) {
    return services_->GetService(serviceType);
}

void Context::PublishErased(const PublishedEvent& event) { eventBus_->PublishErased(event); }
void Context::SubscribeErased(const std::type_index type, EventHandler handler) {
    eventBus_->SubscribeErased(type, std::move(handler));
}
void Context::UnsubscribeErased(const std::type_index type, const EventHandler& handler) {
    eventBus_->UnsubscribeErased(type, handler);
}
std::shared_ptr<IRequestHandlerBase<>> Context::InstantiateHandler(const std::type_info& requestType) {
    return mediator_->InstantiateHandler(requestType);
}

// Can be run once per context. The state leaves NotInitialized before the hook and the first
// event, so a second run throws even while the first is still waiting for services. The state
// becomes Initialized before the finishing hook and event, so code called from them already sees a
// ready context.
Engine::Routine Context::Initialize() {
    if (state_ != ContextState::NotInitialized) {
        throw Runtime::InvalidOperationException(
            Runtime::Format("Context initialization already started. Current State = {0}", state_));
    }
    state_ = ContextState::Initializing;
    OnInitializing();
    Publish(Events::ContextInitializationStarted{});
    co_yield InitializeServices();
    state_ = ContextState::Initialized;
    OnInitializationFinished();
    Publish(Events::ContextInitializationFinished{});
}

// Starts the services side by side: each one is handed to the runner without waiting for the one
// before, so a service can't rely on another being ready. With three game services of which one is
// already initialized, two are started and waited for.
Engine::Routine Context::InitializeServices() {
    std::vector<std::shared_ptr<IGameService>> pending;
    for (const ServiceObject& object : services_->GetAllServices()) {
        if (object.gameService && !object.gameService->IsInitialized()) {
            pending.push_back(object.gameService);
        }
    }
    // Looked up before the loop and even when nothing is pending, so a missing runner fails before
    // any service has started.
    const std::shared_ptr<ICoroutineRunner> runner = GetService<ICoroutineRunner>();
    for (const std::shared_ptr<IGameService>& service : pending) {
        runner->StartCoroutine(std::make_shared<Engine::Routine>(service->Initialize()));
    }
    co_yield WaitForServices(std::move(pending));
}

// Does nothing unless the context is Initialized, which also makes a second call harmless.
void Context::Dispose() {
    if (state_ != ContextState::Initialized) {
        return;
    }
    // Set before the loop, so a service that calls Dispose on this context from its own disposal
    // returns at once instead of starting the loop again.
    state_ = ContextState::Disposed;
    // A copy: a disposal may register or look up services.
    const std::vector<ServiceObject> objects = services_->GetAllServices();
    for (const ServiceObject& object : objects) {
        if (!object.disposable) {
            continue;
        }
        // Caught per object, so one failing disposal is logged and the remaining objects still get
        // their turn.
        try {
            object.disposable->Dispose();
        } catch (...) {
            // Without a log writer the lookup's own error ends the loop here.
            GetService<Logging::ILogWriter>()->Log(Logging::Tag::Default(), Logging::LoggingLevel::Error, {},
                                                   std::current_exception(), {});
        }
    }
}

// ---- GameContext -------------------------------------------------------------------------

GameContext::GameContext()
    : GameContext(std::make_shared<EventBusNs::EventBus>(), std::make_shared<MediatorNs::Mediator>()) {}

// The base class is built first and takes a copy of the pointer; only then is it moved into this
// class's own mediator_. Moving it in the base call would leave that member null.
GameContext::GameContext(std::shared_ptr<IEventBus> eventBus, std::shared_ptr<IMutableMediator> mediator)
    : Context(std::make_shared<ServiceCollection>(), std::move(eventBus), mediator), mediator_(std::move(mediator)) {}

GameContext::GameContext(std::shared_ptr<IMutableMediator> mediator)
    : Context(std::make_shared<ServiceCollection>(), mediator), mediator_(std::move(mediator)) {}

}  // namespace AppContextNs

// ---- GameService, GlobalContext, context forms of routines -------------------------------------

Engine::Routine GameService::Initialize() {
    // isInitialized_ is set only after the flow has run to its end, so a waiting context does not
    // go on early. It is set before the finishing hook, which therefore already sees the service
    // as initialized.
    OnInitializationStarted();
    co_yield InitializationFlow();
    isInitialized_ = true;
    OnInitializationFinished();
}

// The old context is disposed while it is still the current one, so services that reach for the
// global context during their disposal still find it. Passing null leaves no current context, and
// Get then throws.
void GlobalContext::Set(std::shared_ptr<IContext> context) {
    if (instance_) {
        instance_->Dispose();
    }
    instance_ = std::move(context);
}

// The reference is to the context held by instance_; a later Set can end its life, so callers
// should not keep it.
IContext& GlobalContext::Get() {
    if (!instance_) {
        throw Runtime::NullReferenceException(
            "Global app context is not initialized. Call `GlobalContext.Set()` first.");
    }
    return *instance_;
}

// Throws when no log writer is registered, because the lookup does not return an empty result.
Logger<> GlobalContext::GetLogger(const Logging::Tag& tag) {
    return Logger<>(tag, GetService<Logging::ILogWriter>());
}

// The routine is moved to the heap because the runner takes it by shared pointer and it has to
// outlive this call.
CoroutineHandle StartCoroutine(IContext& context, Engine::Routine routine) {
    return context.GetService<ICoroutineRunner>()->StartCoroutine(std::make_shared<Engine::Routine>(std::move(routine)));
}

std::shared_ptr<AsyncCoroutineHandle> StartCoroutineAsync(IContext& context, Engine::Routine routine) {
    return StartCoroutineAsync(*context.GetService<ICoroutineRunner>(), std::move(routine));
}

// Hands back the same action that was scheduled, so the caller can go on using it.
std::shared_ptr<IAsyncAction> ScheduleBlockingAction(IContext& context, std::shared_ptr<IAsyncAction> action) {
    context.GetService<AsyncActionScheduling::IBlockingActionsScheduler>()->Schedule(action);
    return action;
}

// Wraps the routine in an action that starts it only when the scheduler calls Start; the runner is
// looked up here, at scheduling time.
std::shared_ptr<IAsyncAction> ScheduleBlockingAction(IContext& context, Engine::Routine routine) {
    return ScheduleBlockingAction(context, std::make_shared<CoroutineAsyncAction>(context, std::move(routine)));
}

bool IsBlockingActionInProgress(IContext& context) {
    return context.GetService<AsyncActionScheduling::IBlockingActionsScheduler>()->IsCurrentlyExecuting();
}

}  // namespace Vesk::Shared::Common
