/*
 * Steps groups of child coroutines: one after another, all together until the last finishes, or
 * all together until the first finishes. A plain enumerator is wrapped in a coroutine with its own
 * runner, so a group holds one kind of child. Update advances children with MoveNext, and the
 * group calls Stop on itself once its end condition holds. Stopping leads to OnDestroy, which
 * disposes the children still running.
 */
#include <Runtime/Exceptions.hpp>
#include <Runtime/TypeName.hpp>

#include "Pemble/Shared/Coroutines/CompositeCoroutine.hpp"
#include "Pemble/Shared/Coroutines/Parallel.hpp"
#include "Pemble/Shared/Coroutines/Sequence.hpp"
#include "Pemble/Shared/Coroutines/WaitForAny.hpp"
#include "Pemble/Shared/Coroutines/WrappedEnumeratorCoroutine.hpp"

namespace Vesk::Pemble::Shared {

CompositeCoroutine::CompositeCoroutine(const std::vector<ICoroutinePtr>& coroutines) {
    for (const ICoroutinePtr& coroutine : coroutines) {
        if (!coroutine) {
            throw Runtime::ArgumentNullException("Value cannot be null.", "coroutines");
        }
    }
    Coroutines = coroutines;
}

void CompositeCoroutine::Add(const EnumeratorPtr& instruction) {
    if (!instruction) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "instruction");
    }
    if (auto coroutine = std::dynamic_pointer_cast<ICoroutine>(instruction)) {
        Coroutines.push_back(std::move(coroutine));
    } else {
        Coroutines.push_back(std::make_shared<WrappedEnumeratorCoroutine>(instruction));
    }
}

void CompositeCoroutine::OnDestroy() {
    // Over a copy: a child's Done handler may add to the group.
    const ChildList children = Coroutines;
    for (const ICoroutinePtr& child : children) {
        if (!child->IsDone()) {
            child->Dispose();
        }
    }
}

void Sequence::Update() {
    // A sequence without children ends on its first update.
    if (currentIndex_ >= Coroutines.size()) {
        Stop();
        return;
    }
    // Copied out of the list, because the child's step may add to the group and move the list's
    // storage.
    const ICoroutinePtr child = Coroutines[currentIndex_];
    if (child->MoveNext()) {
        SetCurrent(child->Current());
    }
    // At most one child is stepped per update. With children A and B, the update that finishes A
    // only moves the index to 1, and B gets its first step in the next one.
    if (child->IsDone()) {
        ++currentIndex_;
    }
    if (currentIndex_ >= Coroutines.size()) {
        Stop();
    }
}

std::string Sequence::ToString() const { return std::string(Runtime::TypeName<Sequence>()); }

void Parallel::Update() {
    const ChildList children = Coroutines;
    for (const ICoroutinePtr& child : children) {
        child->MoveNext();
    }
    // Checked in a second pass, so a child that is still running never keeps the ones after it
    // from being stepped.
    for (const ICoroutinePtr& child : children) {
        if (!child->IsDone()) {
            return;
        }
    }
    Stop();
}

std::string Parallel::ToString() const { return std::string(Runtime::TypeName<Parallel>()); }

std::string WaitForAll::ToString() const { return std::string(Runtime::TypeName<WaitForAll>()); }

void WaitForAny::Update() {
    const ChildList children = Coroutines;
    for (const ICoroutinePtr& child : children) {
        child->MoveNext();
    }
    // If two children finish in the same update, the one added first is reported. A group without
    // children does not end by itself.
    for (const ICoroutinePtr& child : children) {
        if (child->IsDone()) {
            // Set before Stop, so that Done handlers can already read which child finished.
            finishedCoroutine_ = child;
            Stop();
            return;
        }
    }
}

std::string WaitForAny::ToString() const { return std::string(Runtime::TypeName<WaitForAny>()); }

namespace {

// Runs in the initializer list, so a null is reported under this constructor's parameter name and
// not the runner's "enumerators".
EnumeratorPtr CheckedEnumerator(const EnumeratorPtr& enumerator) {
    if (!enumerator) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "enumerator");
    }
    return enumerator;
}

}  // namespace

WrappedEnumeratorCoroutine::WrappedEnumeratorCoroutine(const EnumeratorPtr& enumerator)
    : runner_({CheckedEnumerator(enumerator)}) {}

void WrappedEnumeratorCoroutine::Update() {
    runner_.Tick();
    // Passes the runner's last pause on as this coroutine's own current value.
    SetCurrent(runner_.LastYield());
    if (runner_.IsDone()) {
        Stop();
    }
}

void WrappedEnumeratorCoroutine::OnDestroy() { runner_.Dispose(); }

std::string WrappedEnumeratorCoroutine::ToString() const {
    return std::string(Runtime::TypeName<WrappedEnumeratorCoroutine>());
}

}  // namespace Vesk::Pemble::Shared
