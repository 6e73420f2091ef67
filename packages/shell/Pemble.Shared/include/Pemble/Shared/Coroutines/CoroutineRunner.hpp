#pragma once
// CoroutineRunner: drives a stack of nested enumerators by explicit ticks. One Tick runs
// until some routine pauses (yields nothing) or all have finished; a yielded enumerator
// runs nested at once, and a finished one hands control back to its parent within the
// same tick.
//
// Failures: an exception thrown while advancing an enumerator is logged and empties the
// runner (every enumerator disposed). Two misuses leave Tick to its caller instead: more
// than 100 nested pushes in one tick ("Busy-wait detected in coroutine: ...") and a
// yielded engine wait instruction.
#include <exception>
#include <vector>

#include "Pemble/Shared/Coroutines/ICoroutine.hpp"

namespace Vesk::Pemble::Shared {

class CoroutineRunner {
public:
    static constexpr int MaxPushesPerTick = 100;

    // Pushed in list order: the last one runs first, then the earlier ones one after
    // another. A runner takes no enumerators after construction.
    explicit CoroutineRunner(const std::vector<EnumeratorPtr>& enumerators);
    CoroutineRunner(const CoroutineRunner&) = delete;
    CoroutineRunner& operator=(const CoroutineRunner&) = delete;
    virtual ~CoroutineRunner() = default;

    void Tick();

    bool IsDone() const noexcept { return enumerators_.empty(); }
    // The value of the last step that paused the runner.
    const Engine::YieldInstruction& LastYield() const noexcept { return lastYield_; }

    // Discards (disposes) every enumerator, top first.
    void Dispose();

protected:
    // Pops the top enumerator and disposes it; a failing disposal is logged, not thrown.
    virtual void DiscardLast();
    // Writes the exception to the engine's log.
    virtual void LogException(const std::exception_ptr& ex);

private:
    std::vector<EnumeratorPtr> enumerators_;
    Engine::YieldInstruction lastYield_;
};

}  // namespace Vesk::Pemble::Shared
