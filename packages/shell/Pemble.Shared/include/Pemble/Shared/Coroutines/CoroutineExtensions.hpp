#pragma once
// Combining routines:
//
//   auto flow = OrCoroutineExtensions::Or(waitForClick, Timeout::FromSeconds(5.0f, time));
//   WaitForAnyExtensions::Or(flow, waitForEvent);          // now the first of three
//   co_yield OrCoroutineExtensions::OnDone(flow, [&] { Close(); });
#include <functional>
#include <memory>

#include "Pemble/Shared/Coroutines/Sequence.hpp"
#include "Pemble/Shared/Coroutines/WaitForAny.hpp"

namespace Vesk::Pemble::Shared {

struct OrCoroutineExtensions {
    // A new WaitForAny of both, in that order.
    static std::shared_ptr<WaitForAny> Or(const EnumeratorPtr& first, const EnumeratorPtr& second);
    // A new Sequence of the routine and then the action.
    static std::shared_ptr<Sequence> OnDone(const EnumeratorPtr& coroutine, std::function<void()> action);
    // An enumerator whose first step runs the action (when there is one) and pauses, and
    // whose second step finishes. It refuses Reset (NotSupportedException).
    static EnumeratorPtr ExecuteAction(std::function<void()> action);
};

struct WaitForAnyExtensions {
    // Adds the enumerator to the group and returns the group, so calls chain.
    static std::shared_ptr<WaitForAny> Or(const std::shared_ptr<WaitForAny>& waitForAny,
                                          const EnumeratorPtr& enumerator);
};

}  // namespace Vesk::Pemble::Shared
