#pragma once
// Runs a plain enumerator (a generator routine, say) as a Coroutine, on a runner of its
// own: each step ticks the runner once and passes on what paused it. Stopping it early
// discards what its runner still holds, so waits nested inside a cancelled routine stop
// too.
#include "Pemble/Shared/Coroutines/Coroutine.hpp"
#include "Pemble/Shared/Coroutines/CoroutineRunner.hpp"

namespace Vesk::Pemble::Shared {

class WrappedEnumeratorCoroutine : public Coroutine {
public:
    // Throws ArgumentNullException for an empty pointer.
    explicit WrappedEnumeratorCoroutine(const EnumeratorPtr& enumerator);

    std::string ToString() const override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    CoroutineRunner runner_;
};

}  // namespace Vesk::Pemble::Shared
