/*
 * Runs at most one tutorial each time the tutorial state is entered. EnterTutorialState puts
 * TutorialStateFlow into a new coroutine runner and subscribes to the engine's update tick, which
 * then drives the runner; ExitTutorialState ends both. The finished tutorials are read from the
 * persister but not marked here.
 */
#include "Pemble/Shared/Tutorial/TutorialService.hpp"

#include "Runtime/Exceptions.hpp"

namespace Pemble::Shared {

using Pemble::Tutorials::ITutorial;
using Pemble::Tutorials::ITutorialDefinition;

TutorialService::TutorialService(std::shared_ptr<Vesk::Pemble::Shared::Tutorial::ITutorialPersistance> persister,
                                 std::shared_ptr<Vesk::Shared::EngineCommon::IEngineProxy> engineProxy)
    : persister_(std::move(persister)), engineProxy_(std::move(engineProxy)) {
    if (!persister_) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "persister");
    }
    if (!engineProxy_) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "engineProxy");
    }
}

// The handler is bound to this object, so a tick after destruction would call into freed memory if
// it stayed subscribed.
TutorialService::~TutorialService() { UnsubscribeFromEngineProxy(); }

void TutorialService::Configure(const std::vector<std::shared_ptr<ITutorialDefinition>>& allTutorials) {
    // The order matters: ChooseTutorialToRun takes the first definition that qualifies. A tutorial
    // already running is not affected.
    tutorialsDefinitions_ = allTutorials;
}

void TutorialService::Disable() { tutorialsDefinitions_.clear(); }

void TutorialService::EnterTutorialState() {
    // Removed first, so the handler is never added twice.
    UnsubscribeFromEngineProxy();
    // A tutorial interrupted here is not disposed: only its routines are.
    if (coroutineRunner_) {
        coroutineRunner_->Dispose();
    }
    coroutineRunner_ = std::make_unique<Vesk::Pemble::Shared::CoroutineRunner>(
        std::vector<Vesk::Pemble::Shared::EnumeratorPtr>{std::make_shared<Engine::Routine>(TutorialStateFlow())});
    SubscribeToEngineProxy();
    // The choice and the tutorial's first step happen within this call.
    coroutineRunner_->Tick();
}

void TutorialService::ExitTutorialState() {
    if (coroutineRunner_) {
        // A flow that ran to its end has disposed its tutorial itself; an unfinished one has to be
        // disposed here.
        if (!coroutineRunner_->IsDone() && currentTutorial_) {
            currentTutorial_->Dispose();
        }
        coroutineRunner_->Dispose();
    }
    // With the runner gone, a second call does not dispose the tutorial again.
    coroutineRunner_.reset();
    UnsubscribeFromEngineProxy();
}

std::shared_ptr<ITutorial> TutorialService::ChooseTutorialToRun() const {
    for (const std::shared_ptr<ITutorialDefinition>& definition : tutorialsDefinitions_) {
        if (definition->ShouldRun() && !persister_->HasFinishedTutorial(definition->TutorialId())) {
            return definition->Instantiate();
        }
    }
    return nullptr;
}

Engine::Routine TutorialService::TutorialStateFlow() {
    // Kept in a member, not a local, so that ExitTutorialState can reach the tutorial while the
    // flow is suspended.
    currentTutorial_ = ChooseTutorialToRun();
    if (!currentTutorial_) {
        co_return;
    }
    // Hands the tutorial's own flow to the runner. An interrupted tutorial does not get to the
    // lines below.
    co_yield currentTutorial_->Flow();
    currentTutorial_->Dispose();
    currentTutorial_.reset();
}

void TutorialService::TickCoroutineRunner(float /*deltaTime*/) {
    if (coroutineRunner_) {
        coroutineRunner_->Tick();
    }
}

void TutorialService::SubscribeToEngineProxy() { engineProxy_->AddUpdateTicked(TickHandler()); }

void TutorialService::UnsubscribeFromEngineProxy() { engineProxy_->RemoveUpdateTicked(TickHandler()); }

Vesk::Shared::EngineCommon::TickHandler TutorialService::TickHandler() {
    // Adding and removing both use this, so that they name the same method and object.
    return Vesk::Shared::EngineCommon::TickHandler::Bind<&TutorialService::TickCoroutineRunner>(this);
}

}  // namespace Pemble::Shared
