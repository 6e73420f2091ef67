#pragma once
// Finishes on its (remainingTicks + 1)-th step: with 0 on the first step, with n on step n + 1.
#include "Pemble/Shared/Coroutines/Coroutine.hpp"

namespace Vesk::Pemble::Shared {

class WaitForTicks : public Coroutine {
public:
    explicit WaitForTicks(int remainingTicks) : remainingTicks_(remainingTicks) {}

    int RemainingTicks() const noexcept { return remainingTicks_; }
    std::string ToString() const override;

protected:
    void Update() override;

private:
    int remainingTicks_;
};

}  // namespace Vesk::Pemble::Shared
