#pragma once
// Advances every child each step, in list order; finishes as soon as any child is done,
// remembering the first finished one in list order and stopping the others. An empty
// group never finishes.
#include "Pemble/Shared/Coroutines/CompositeCoroutine.hpp"

namespace Vesk::Pemble::Shared {

class WaitForAny : public CompositeCoroutine {
public:
    WaitForAny() = default;
    explicit WaitForAny(const std::vector<ICoroutinePtr>& coroutines) : CompositeCoroutine(coroutines) {}

    // The child that ended the group; empty until then.
    const ICoroutinePtr& FinishedCoroutine() const noexcept { return finishedCoroutine_; }

    std::string ToString() const override;

protected:
    void Update() override;

private:
    ICoroutinePtr finishedCoroutine_;
};

}  // namespace Vesk::Pemble::Shared
