/*
 * Gives coroutines a completion that can be waited on. StartCoroutineAsync wraps a routine in an
 * outer one that finishes an Async object after it, and returns that object together with the
 * coroutine handle. CoroutineAsyncAction puts off the same call until Start, so that a scheduler
 * can choose the moment.
 */
#include "Vesk/Shared/Common/Async/CoroutineRunnerExtensions.hpp"

#include <Runtime/Exceptions.hpp>

#include <utility>

#include "Vesk/Shared/Common/AppContext/IContext.hpp"
#include "Vesk/Shared/Common/Async/CoroutineAsyncAction.hpp"

namespace Vesk::Shared::Common {

namespace {

// Runs the routine to its end, then succeeds the operation.
Engine::Routine ExtendedFlow(std::shared_ptr<Async<>> async, std::shared_ptr<Engine::IEnumerator> coroutineFlow) {
    // The wait has to come first: Finish is reached only when the inner routine is over.
    co_yield std::move(coroutineFlow);
    async->Finish();
}

}  // namespace

std::shared_ptr<AsyncCoroutineHandle> StartCoroutineAsync(ICoroutineRunner& runner,
                                                          std::shared_ptr<Engine::IEnumerator> routine) {
    // Shared by the wrapping routine, which finishes it, and the returned handle, which exposes
    // it, so it lives as long as either needs it.
    auto async = std::make_shared<Async<>>();
    CoroutineHandle handle =
        runner.StartCoroutine(std::make_shared<Engine::Routine>(ExtendedFlow(async, std::move(routine))));
    return std::make_shared<AsyncCoroutineHandle>(std::move(handle), std::move(async));
}

std::shared_ptr<AsyncCoroutineHandle> StartCoroutineAsync(ICoroutineRunner& runner, Engine::Routine routine) {
    return StartCoroutineAsync(runner, std::make_shared<Engine::Routine>(std::move(routine)));
}

CoroutineAsyncAction::CoroutineAsyncAction(std::shared_ptr<ICoroutineRunner> runner,
                                           std::shared_ptr<Engine::IEnumerator> coroutineFlow)
    : runner_(std::move(runner)), coroutineFlow_(std::move(coroutineFlow)) {}

CoroutineAsyncAction::CoroutineAsyncAction(std::shared_ptr<ICoroutineRunner> runner, Engine::Routine coroutineFlow)
    : CoroutineAsyncAction(std::move(runner), std::make_shared<Engine::Routine>(std::move(coroutineFlow))) {}

CoroutineAsyncAction::CoroutineAsyncAction(IContext& context, Engine::Routine coroutineFlow)
    : CoroutineAsyncAction(context.GetService<ICoroutineRunner>(), std::move(coroutineFlow)) {}

std::shared_ptr<IAsync<>> CoroutineAsyncAction::Start() {
    // An action runs once, since coroutineFlow_ is a single routine and can't be replayed.
    // startedAction_ is assigned after the start has succeeded, so a start that throws leaves it
    // empty.
    if (startedAction_) {
        throw Runtime::InvalidOperationException("Action already started!");
    }
    startedAction_ = StartCoroutineAsync(*runner_, coroutineFlow_);
    return startedAction_;
}

}  // namespace Vesk::Shared::Common
