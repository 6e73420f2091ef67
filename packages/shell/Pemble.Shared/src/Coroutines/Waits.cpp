/*
 * Provides waits for a number of ticks, a span of time, a condition, an object's destruction or an
 * event. The polling ones test their condition in each Update and call Stop once it holds. The
 * event wait subscribes when it starts and unsubscribes when it stops or is destroyed.
 */
#include <Runtime/Exceptions.hpp>
#include <Runtime/TypeName.hpp>

#include <cmath>

#include "Pemble/Shared/Coroutines/WaitForAnyEvent.hpp"
#include "Pemble/Shared/Coroutines/WaitForTicks.hpp"
#include "Pemble/Shared/Coroutines/WaitForTime.hpp"
#include "Pemble/Shared/Coroutines/WaitUntil.hpp"
#include "Pemble/Shared/Coroutines/WaitUntilDestroyed.hpp"

namespace Vesk::Pemble::Shared {

void WaitForTicks::Update() {
    // Lowered before the test: a count of 2 goes to 1, 0 and -1, so the third update ends the
    // wait. A count of 0 ends on the first.
    --remainingTicks_;
    if (remainingTicks_ < 0) {
        Stop();
    }
}

std::string WaitForTicks::ToString() const { return std::string(Runtime::TypeName<WaitForTicks>()); }

namespace {

std::shared_ptr<ITimeProvider> CheckedProvider(std::shared_ptr<ITimeProvider> timeProvider) {
    if (!timeProvider) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "timeProvider");
    }
    return timeProvider;
}

}  // namespace

Runtime::TimeSpan WaitForTime::SecondsToSpan(const float seconds) {
    // Rounds to whole milliseconds: 0.1 becomes 100 ms, while 0.0004 becomes 0 and ends on the
    // first update.
    return Runtime::TimeSpan::FromMilliseconds(std::round(static_cast<double>(seconds) * 1000.0));
}

WaitForTime::WaitForTime(const float waitTimeInSeconds, std::shared_ptr<ITimeProvider> timeProvider)
    : WaitForTime(SecondsToSpan(waitTimeInSeconds), std::move(timeProvider)) {}

// Time counts from construction, not from the first step: a wait of 5 seconds first stepped 2
// seconds later has 3 left.
WaitForTime::WaitForTime(const Runtime::TimeSpan waitTime, std::shared_ptr<ITimeProvider> timeProvider)
    : waitTime_(waitTime),
      timeProvider_(CheckedProvider(std::move(timeProvider))),
      startTime_(timeProvider_->GetTimeSinceStartup()) {}

void WaitForTime::Update() {
    if (timeProvider_->GetTimeSinceStartup() >= startTime_ + waitTime_) {
        Stop();
    }
}

std::string WaitForTime::ToString() const { return std::string(Runtime::TypeName<WaitForTime>()); }

std::shared_ptr<Timeout> Timeout::FromSeconds(const float seconds, std::shared_ptr<ITimeProvider> timeProvider) {
    return std::make_shared<Timeout>(SecondsToSpan(seconds), std::move(timeProvider));
}

std::shared_ptr<Timeout> Timeout::AfterSeconds(const float seconds, std::shared_ptr<ITimeProvider> timeProvider) {
    return FromSeconds(seconds, std::move(timeProvider));
}

std::string Timeout::ToString() const { return std::string(Runtime::TypeName<Timeout>()); }

WaitUntil::WaitUntil(std::function<bool()> condition) : condition_(std::move(condition)) {
    // Refused here, because an empty function would otherwise throw only when Update calls it, far
    // from the code that passed it.
    if (!condition_) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "condition");
    }
}

// Tested on the first update as well, so a condition that already holds ends the wait without a
// pause.
void WaitUntil::Update() {
    if (condition_()) {
        Stop();
    }
}

std::string WaitUntil::ToString() const { return std::string(Runtime::TypeName<WaitUntil>()); }

void WaitUntilDestroyed::Update() {
    if (!target_) {
        Stop();
    }
}

std::string WaitUntilDestroyed::ToString() const { return std::string(Runtime::TypeName<WaitUntilDestroyed>()); }

WaitForAnyEvent::WaitForAnyEvent(std::shared_ptr<::Pemble::Shared::IEventService> eventService)
    : eventService_(std::move(eventService)) {
    if (!eventService_) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "eventService");
    }
}

WaitForAnyEvent::~WaitForAnyEvent() { Unsubscribe(); }

void WaitForAnyEvent::OnStart() {
    // Set before subscribing: if one of the actions throws partway, the destructor still runs the
    // unsubscribe actions.
    subscribed_ = true;
    // Over a copy: a handler added while subscribing joins only later waits.
    const auto actions = subscribeActions_;
    for (const auto& subscribe : actions) {
        subscribe();
    }
}

void WaitForAnyEvent::OnStop() { Unsubscribe(); }

void WaitForAnyEvent::Unsubscribe() {
    if (!subscribed_) {
        return;
    }
    // Cleared first, so a nested call or the destructor after OnStop does not unsubscribe a second
    // time.
    subscribed_ = false;
    const auto actions = unsubscribeActions_;
    for (const auto& unsubscribe : actions) {
        unsubscribe();
    }
}

std::string WaitForAnyEvent::ToString() const { return std::string(Runtime::TypeName<WaitForAnyEvent>()); }

}  // namespace Vesk::Pemble::Shared
