#pragma once
// A routine as a schedulable action: Start runs it on the runner once; a second Start
// is refused ("Action already started!"), also after the first run has ended.
#include <Engine/Routine.hpp>

#include <memory>

#include "Vesk/Shared/Common/Async/AsyncCoroutineHandle.hpp"
#include "Vesk/Shared/Common/Async/IAsyncAction.hpp"
#include "Vesk/Shared/Common/Async/ICoroutineRunner.hpp"

namespace Vesk::Shared::Common {

class IContext;

class CoroutineAsyncAction final : public IAsyncAction {
public:
    CoroutineAsyncAction(std::shared_ptr<ICoroutineRunner> runner, std::shared_ptr<Engine::IEnumerator> coroutineFlow);
    CoroutineAsyncAction(std::shared_ptr<ICoroutineRunner> runner, Engine::Routine coroutineFlow);
    // Takes the context's ICoroutineRunner service now.
    CoroutineAsyncAction(IContext& context, Engine::Routine coroutineFlow);

    std::shared_ptr<IAsync<>> StartedAction() const override { return startedAction_; }
    std::shared_ptr<IAsync<>> Start() override;

private:
    std::shared_ptr<ICoroutineRunner> runner_;
    std::shared_ptr<Engine::IEnumerator> coroutineFlow_;
    std::shared_ptr<AsyncCoroutineHandle> startedAction_;
};

}  // namespace Vesk::Shared::Common
