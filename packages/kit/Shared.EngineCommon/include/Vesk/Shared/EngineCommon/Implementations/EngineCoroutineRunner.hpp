#pragma once
// ICoroutineRunner over the update proxy: routines run on BehaviourProxy::I(), and the
// handle's context is the engine's Coroutine. Create it with std::make_shared (handles
// refer back to it weakly).
#include "Vesk/Shared/Common/Async/ICoroutineRunner.hpp"

namespace Vesk::Shared::EngineCommon::Implementations {

class EngineCoroutineRunner final : public Common::ICoroutineRunner {
public:
    Common::CoroutineHandle StartCoroutine(std::shared_ptr<Engine::IEnumerator> routine) override;
    // An empty context stops nothing; a context that is not an Engine::Coroutine is an
    // InvalidCastException.
    void StopCoroutine(const std::any& context) override;
};

}  // namespace Vesk::Shared::EngineCommon::Implementations
