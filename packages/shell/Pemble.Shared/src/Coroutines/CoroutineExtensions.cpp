/*
 * Builds small coroutine groups from enumerators: a race, or a routine followed by an action.
 */
#include "Pemble/Shared/Coroutines/CoroutineExtensions.hpp"

#include <Runtime/Exceptions.hpp>

namespace Vesk::Pemble::Shared {

namespace {

// The action is taken by value, so the coroutine frame owns it; a reference could dangle once the
// caller returns.
Engine::Routine RunAction(const std::function<void()> action) {
    if (action) {
        action();
    }
    // Makes this function a coroutine and adds one pause, so the enumerator finishes a step after
    // the action ran.
    co_yield nullptr;
}

}  // namespace

std::shared_ptr<WaitForAny> OrCoroutineExtensions::Or(const EnumeratorPtr& first, const EnumeratorPtr& second) {
    auto group = std::make_shared<WaitForAny>();
    group->Add(first);
    group->Add(second);
    return group;
}

std::shared_ptr<Sequence> OrCoroutineExtensions::OnDone(const EnumeratorPtr& coroutine, std::function<void()> action) {
    auto sequence = std::make_shared<Sequence>();
    sequence->Add(coroutine);
    sequence->Add(ExecuteAction(std::move(action)));
    return sequence;
}

EnumeratorPtr OrCoroutineExtensions::ExecuteAction(std::function<void()> action) {
    return std::make_shared<Engine::Routine>(RunAction(std::move(action)));
}

std::shared_ptr<WaitForAny> WaitForAnyExtensions::Or(const std::shared_ptr<WaitForAny>& waitForAny,
                                                     const EnumeratorPtr& enumerator) {
    if (!waitForAny) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "waitForAny");
    }
    // The group is extended in place, so chained calls give one flat group and not nested ones.
    waitForAny->Add(enumerator);
    return waitForAny;
}

}  // namespace Vesk::Pemble::Shared
