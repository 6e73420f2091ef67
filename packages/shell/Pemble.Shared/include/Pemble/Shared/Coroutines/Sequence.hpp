#pragma once
// Runs its children one after another, one child advancing per step; the next child
// starts on the step after the previous one finished. Finishes after its last child.
#include "Pemble/Shared/Coroutines/CompositeCoroutine.hpp"

namespace Vesk::Pemble::Shared {

class Sequence : public CompositeCoroutine {
public:
    Sequence() = default;
    explicit Sequence(const std::vector<ICoroutinePtr>& coroutines) : CompositeCoroutine(coroutines) {}

    std::string ToString() const override;

protected:
    void Update() override;

private:
    std::size_t currentIndex_ = 0;
};

}  // namespace Vesk::Pemble::Shared
