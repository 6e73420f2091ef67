#pragma once
// Polled conditions as tasks that resume on the engine's main-thread queue.
#include <functional>

#include "Runtime/Task.hpp"

namespace Pemble::Shared {

class TaskUtils {
public:
    static constexpr int NoTimeout = -1;

    // Completes when condition returns false. The condition is first evaluated within the
    // call, then after each wait: intervalMs milliseconds of the queue's clock when above 0,
    // otherwise the next pass of the main-thread queue (once a frame).
    // Without a timeout (-1) an exception of the condition fails the task. With a timeout,
    // the task ends with whichever comes first: the loop (success, or failure with the
    // condition's exception) or the timer (TimeoutException). The loop is not cancelled by
    // the timeout; it goes on polling until the condition turns false.
    // A timeout below -1 throws ArgumentOutOfRangeException.
    static Runtime::Task<void> WaitWhile(std::function<bool()> condition, int intervalMs = 0,
                                         int timeout = NoTimeout);

    // WaitWhile of the negated condition.
    static Runtime::Task<void> WaitUntil(std::function<bool()> condition, int intervalMs = 0,
                                         int timeout = NoTimeout);

    // Completes once the engine's frame count is greater than at the call.
    static Runtime::Task<void> WaitForNewFrame();
};

}  // namespace Pemble::Shared
