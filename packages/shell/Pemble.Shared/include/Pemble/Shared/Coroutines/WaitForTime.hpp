#pragma once
// Finishes on the first step at which the provider's time since start-up has reached the
// moment of construction plus the wait. The clock starts when the object is made, not
// when the routine starts.
#include <Runtime/TimeSpan.hpp>

#include <memory>

#include "Pemble/Shared/Coroutines/Coroutine.hpp"
#include "Pemble/Shared/RUVO/Tracking/ITimeProvider.hpp"

namespace Vesk::Pemble::Shared {

class WaitForTime : public Coroutine {
public:
    // Seconds become a span rounded to whole milliseconds. The provider is required
    // (ArgumentNullException).
    WaitForTime(float waitTimeInSeconds, std::shared_ptr<ITimeProvider> timeProvider);
    WaitForTime(Runtime::TimeSpan waitTime, std::shared_ptr<ITimeProvider> timeProvider);

    Runtime::TimeSpan WaitTime() const noexcept { return waitTime_; }
    Runtime::TimeSpan StartTime() const noexcept { return startTime_; }
    std::string ToString() const override;

    // A float number of seconds as a span of whole milliseconds.
    static Runtime::TimeSpan SecondsToSpan(float seconds);

protected:
    void Update() override;

private:
    Runtime::TimeSpan waitTime_;
    std::shared_ptr<ITimeProvider> timeProvider_;
    Runtime::TimeSpan startTime_;
};

// A WaitForTime meant to bound another wait (see OrCoroutineExtensions::Or).
class Timeout : public WaitForTime {
public:
    Timeout(Runtime::TimeSpan waitTime, std::shared_ptr<ITimeProvider> timeProvider)
        : WaitForTime(waitTime, std::move(timeProvider)) {}

    static std::shared_ptr<Timeout> FromSeconds(float seconds, std::shared_ptr<ITimeProvider> timeProvider);
    static std::shared_ptr<Timeout> AfterSeconds(float seconds, std::shared_ptr<ITimeProvider> timeProvider);

    std::string ToString() const override;
};

}  // namespace Vesk::Pemble::Shared
