/*
 * Starts engine routines on the shared BehaviourProxy component and returns each as a handle whose
 * context holds the Engine::Coroutine, which StopCoroutine later unwraps to stop it.
 */
#include "Vesk/Shared/EngineCommon/Implementations/EngineCoroutineRunner.hpp"

#include <Runtime/Exceptions.hpp>

#include "Vesk/Shared/EngineCommon/Utils/BehaviourProxy.hpp"

namespace Vesk::Shared::EngineCommon::Implementations {

Common::CoroutineHandle EngineCoroutineRunner::StartCoroutine(std::shared_ptr<Engine::IEnumerator> routine) {
    Engine::Coroutine started = Utils::BehaviourProxy::I().StartCoroutine(std::move(routine));
    // The handle refers to this runner weakly, so holding a handle does not keep the runner alive.
    return Common::CoroutineHandle(weak_from_this(), std::any(std::move(started)));
}

void EngineCoroutineRunner::StopCoroutine(const std::any& context) {
    if (!context.has_value()) {
        Utils::BehaviourProxy::I().StopCoroutine(Engine::Coroutine());
        return;
    }
    const Engine::Coroutine* const routine = std::any_cast<Engine::Coroutine>(&context);
    // The pointer form of any_cast yields null on a mismatch, which becomes the runtime's own
    // exception.
    if (routine == nullptr) {
        throw Runtime::InvalidCastException("Specified cast is not valid.");
    }
    Utils::BehaviourProxy::I().StopCoroutine(*routine);
}

}  // namespace Vesk::Shared::EngineCommon::Implementations
