#pragma once
// Safe routines: nested routines are run by the wrapper itself (a stack of the
// routines they interrupted), so an error anywhere in the nest ends the wrapper and
// reaches onFinish. Each routine that ends costs one frame before its parent resumes;
// onFinish(none) comes one frame after the outermost routine's last step.
#include <Engine/Behaviour.hpp>
#include <Engine/Routine.hpp>

#include <memory>

#include "Vesk/StaticBehaviourUtil/IStaticBehaviour.hpp"

namespace Vesk::StaticBehaviourUtil {

class CoroutineExtensions {
public:
    // No routine: argument-null error naming "routine".
    static Engine::Coroutine StartSafeCoroutine(Engine::Behaviour& component,
                                                std::shared_ptr<Engine::IEnumerator> routine,
                                                FinishCallback onFinish);

    // The wrapper routine, for callers that start it themselves.
    static std::shared_ptr<Engine::IEnumerator> InternalStart(std::shared_ptr<Engine::IEnumerator> routine,
                                                              FinishCallback onFinish);
};

}  // namespace Vesk::StaticBehaviourUtil
