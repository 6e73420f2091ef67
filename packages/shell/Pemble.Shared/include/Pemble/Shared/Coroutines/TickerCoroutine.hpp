#pragma once
// A plain enumerator that waits on a fixed grid of UTC times: each advance pauses until
// the next grid point, then moves the grid on by one period (from the previous point,
// not from now) and finishes the wait. After a long pause, consecutive waits return at
// once until the grid has caught up.
//
//   auto ticker = std::make_shared<TickerCoroutine>(timeProvider);
//   for (;;) { DoEverySecond(); co_yield ticker->WaitOneTick(); }
#include <Runtime/DateTime.hpp>
#include <Runtime/TimeSpan.hpp>

#include <memory>
#include <string>

#include "Pemble/Shared/Coroutines/ICoroutine.hpp"
#include "Pemble/Shared/RUVO/Tracking/ITimeProvider.hpp"

namespace Vesk::Pemble::Shared {

class TickerCoroutine : public Engine::IEnumerator, public std::enable_shared_from_this<TickerCoroutine> {
public:
    // Once a second, or at the given period; the first tick is one period from now. The
    // provider is required (ArgumentNullException).
    explicit TickerCoroutine(std::shared_ptr<ITimeProvider> timeProvider);
    TickerCoroutine(std::shared_ptr<ITimeProvider> timeProvider, Runtime::TimeSpan tickDuration);

    bool MoveNext() override;
    // Always nothing.
    const Engine::YieldInstruction& Current() const override { return current_; }
    // Throws NotImplementedException.
    void Reset() override;

    // The ticker itself, to be yielded. The ticker must be owned by a shared_ptr.
    EnumeratorPtr WaitOneTick() { return shared_from_this(); }

    Runtime::DateTime NextTickTime() const noexcept { return nextTickTime_; }
    std::string ToString() const;

private:
    std::shared_ptr<ITimeProvider> timeProvider_;
    Runtime::TimeSpan tickDuration_;
    Runtime::DateTime nextTickTime_;
    Engine::YieldInstruction current_;
};

}  // namespace Vesk::Pemble::Shared
