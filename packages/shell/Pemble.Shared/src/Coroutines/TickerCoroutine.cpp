/*
 * Ends waits at evenly spaced points in time, for a loop that waits on the same object again and
 * again.
 */
#include "Pemble/Shared/Coroutines/TickerCoroutine.hpp"

#include <Runtime/Exceptions.hpp>
#include <Runtime/TypeName.hpp>

namespace Vesk::Pemble::Shared {

namespace {

std::shared_ptr<ITimeProvider> CheckedProvider(std::shared_ptr<ITimeProvider> timeProvider) {
    if (!timeProvider) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "timeProvider");
    }
    return timeProvider;
}

}  // namespace

TickerCoroutine::TickerCoroutine(std::shared_ptr<ITimeProvider> timeProvider)
    : TickerCoroutine(std::move(timeProvider), Runtime::TimeSpan::FromTicks(Runtime::TimeSpan::TicksPerSecond)) {}

// The first tick is due one duration after construction, not after the first MoveNext.
// nextTickTime_ reads timeProvider_, which must be declared before it.
TickerCoroutine::TickerCoroutine(std::shared_ptr<ITimeProvider> timeProvider, const Runtime::TimeSpan tickDuration)
    : timeProvider_(CheckedProvider(std::move(timeProvider))),
      tickDuration_(tickDuration),
      nextTickTime_(timeProvider_->GetCurrentDateTimeUtc() + tickDuration) {}

bool TickerCoroutine::MoveNext() {
    // With a duration of one second, a tick due at 10.0 but noticed at 10.3 puts the next at 11.0,
    // not 11.3.
    if (timeProvider_->GetCurrentDateTimeUtc() < nextTickTime_) {
        return true;
    }
    // On the grid: after a long pause the following waits return at once until it catches up.
    nextTickTime_ = nextTickTime_ + tickDuration_;
    // False ends only this wait; the next MoveNext call begins another.
    return false;
}

void TickerCoroutine::Reset() { throw Runtime::NotImplementedException("The method or operation is not implemented."); }

std::string TickerCoroutine::ToString() const { return std::string(Runtime::TypeName<TickerCoroutine>()); }

}  // namespace Vesk::Pemble::Shared
