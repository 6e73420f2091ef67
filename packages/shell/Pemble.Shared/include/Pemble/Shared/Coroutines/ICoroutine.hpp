#pragma once
// The tick-driven routine library. A routine is an Engine::IEnumerator advanced only when
// its owner ticks it (CoroutineRunner::Tick), independently of the engine's scheduler.
// What a step may yield (its Current):
//   nothing (std::monostate, or an empty enumerator pointer)   pause until the next tick
//   an enumerator (any ICoroutine, Engine::Routine ...)        run nested, in the same tick
//   one of the engine's wait instructions                      refused (NotImplementedException)
#include <Engine/Routine.hpp>

#include <memory>

namespace Vesk::Pemble::Shared {

// An enumerator that can also be disposed (stopped) and asked whether it has finished.
class ICoroutine : public Engine::IEnumerator {
public:
    virtual bool IsDone() const = 0;
    virtual void Dispose() = 0;
};

using EnumeratorPtr = std::shared_ptr<Engine::IEnumerator>;
using ICoroutinePtr = std::shared_ptr<ICoroutine>;

}  // namespace Vesk::Pemble::Shared
