#pragma once
// Advances every child each step, in list order; finishes when all are done. An empty
// group finishes on its first step.
#include "Pemble/Shared/Coroutines/CompositeCoroutine.hpp"

namespace Vesk::Pemble::Shared {

class Parallel : public CompositeCoroutine {
public:
    Parallel() = default;
    explicit Parallel(const std::vector<ICoroutinePtr>& coroutines) : CompositeCoroutine(coroutines) {}

    std::string ToString() const override;

protected:
    void Update() override;
};

// The same group under the name that reads best at a call site.
class WaitForAll : public Parallel {
public:
    WaitForAll() = default;
    explicit WaitForAll(const std::vector<ICoroutinePtr>& coroutines) : Parallel(coroutines) {}

    std::string ToString() const override;
};

}  // namespace Vesk::Pemble::Shared
