#pragma once
// Routines and blocking actions through a context's services: its ICoroutineRunner and
// its IBlockingActionsScheduler. A missing service fails as the context's lookup does.
#include <Engine/Routine.hpp>

#include <memory>

#include "Vesk/Shared/Common/AppContext/IContext.hpp"
#include "Vesk/Shared/Common/Async/AsyncCoroutineHandle.hpp"
#include "Vesk/Shared/Common/Async/IAsyncAction.hpp"
#include "Vesk/Shared/Common/Async/ICoroutineRunner.hpp"

namespace Vesk::Shared::Common {

CoroutineHandle StartCoroutine(IContext& context, Engine::Routine routine);
std::shared_ptr<AsyncCoroutineHandle> StartCoroutineAsync(IContext& context, Engine::Routine routine);

// Schedules the action and returns it.
std::shared_ptr<IAsyncAction> ScheduleBlockingAction(IContext& context, std::shared_ptr<IAsyncAction> action);
// Schedules the routine as a CoroutineAsyncAction on the context's runner.
std::shared_ptr<IAsyncAction> ScheduleBlockingAction(IContext& context, Engine::Routine routine);
bool IsBlockingActionInProgress(IContext& context);

}  // namespace Vesk::Shared::Common
