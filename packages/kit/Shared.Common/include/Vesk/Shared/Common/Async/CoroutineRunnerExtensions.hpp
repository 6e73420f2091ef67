#pragma once
// Routines as operations.
#include <Engine/Routine.hpp>

#include <memory>

#include "Vesk/Shared/Common/Async/AsyncCoroutineHandle.hpp"
#include "Vesk/Shared/Common/Async/ICoroutineRunner.hpp"

namespace Vesk::Shared::Common {

// Starts the routine on the runner; the operation succeeds once the routine has ended.
std::shared_ptr<AsyncCoroutineHandle> StartCoroutineAsync(ICoroutineRunner& runner,
                                                          std::shared_ptr<Engine::IEnumerator> routine);
std::shared_ptr<AsyncCoroutineHandle> StartCoroutineAsync(ICoroutineRunner& runner, Engine::Routine routine);

}  // namespace Vesk::Shared::Common
