/*
 * Runs enumerators as a stack, stepping the top one until it pauses. A yielded enumerator is
 * pushed and stepped in the same tick; a finished one is popped and the one beneath resumes at
 * once. An empty yield ends the tick and is kept as the last yield. An exception from a step is
 * logged and ends the whole stack, without reaching the caller of Tick.
 */
#include "Pemble/Shared/Coroutines/CoroutineRunner.hpp"

#include <Engine/Debug.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/TypeName.hpp>

#include <string>
#include <type_traits>
#include <variant>

#include "Pemble/Shared/Coroutines/Coroutine.hpp"
#include "Pemble/Shared/Coroutines/TickerCoroutine.hpp"

namespace Vesk::Pemble::Shared {

namespace {

// The text form of an enumerator in failure messages.
std::string DescribeEnumerator(const Engine::IEnumerator& enumerator) {
    if (const auto* coroutine = dynamic_cast<const Coroutine*>(&enumerator)) {
        return coroutine->ToString();
    }
    if (const auto* ticker = dynamic_cast<const TickerCoroutine*>(&enumerator)) {
        return ticker->ToString();
    }
    if (dynamic_cast<const Engine::Routine*>(&enumerator) != nullptr) {
        return std::string(Runtime::TypeName<Engine::Routine>());
    }
    return std::string(Runtime::TypeName<Engine::IEnumerator>());
}

// The text form of a yielded engine wait instruction.
std::string DescribeInstruction(const Engine::YieldInstruction& instruction) {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            // Held through a shared pointer, so the instruction's own type is named and not the
            // pointer's.
            if constexpr (std::is_same_v<T, std::shared_ptr<Engine::CustomYieldInstruction>>) {
                return std::string(Runtime::TypeName<Engine::CustomYieldInstruction>());
            } else {
                return std::string(Runtime::TypeName<T>());
            }
        },
        instruction);
}

bool IsPause(const Engine::YieldInstruction& current) {
    if (std::holds_alternative<std::monostate>(current)) {
        return true;
    }
    // An empty enumerator pointer is nothing, too.
    const auto* nested = std::get_if<EnumeratorPtr>(&current);
    return nested != nullptr && *nested == nullptr;
}

}  // namespace

CoroutineRunner::CoroutineRunner(const std::vector<EnumeratorPtr>& enumerators) {
    for (const EnumeratorPtr& enumerator : enumerators) {
        if (!enumerator) {
            throw Runtime::ArgumentNullException("Value cannot be null.", "enumerators");
        }
    }
    // The last one given is the top of the stack: with {a, b}, b runs to its end before a is first
    // stepped.
    enumerators_ = enumerators;
}

void CoroutineRunner::Tick() {
    if (enumerators_.empty()) {
        return;
    }
    int pushes = 0;
    while (!enumerators_.empty()) {
        // Held here: the step may finish routines that drop their last other reference.
        const EnumeratorPtr top = enumerators_.back();
        bool moved = false;
        try {
            moved = top->MoveNext();
        } catch (...) {
            LogException(std::current_exception());
            // The enumerators beneath were waiting for the one that failed, so none of them is
            // resumed.
            Dispose();
            return;
        }
        if (!moved) {
            DiscardLast();
            continue;
        }
        const Engine::YieldInstruction& current = top->Current();
        if (IsPause(current)) {
            lastYield_ = current;
            break;
        }
        if (const auto* nested = std::get_if<EnumeratorPtr>(&current)) {
            const EnumeratorPtr pushed = *nested;
            enumerators_.push_back(pushed);
            // Pops do not lower the count. A routine that keeps yielding enumerators which finish
            // without a pause is therefore caught, though the stack stays shallow; without the
            // limit the tick would never end.
            if (++pushes > MaxPushesPerTick) {
                throw Runtime::InvalidOperationException("Busy-wait detected in coroutine: " +
                                                         DescribeEnumerator(*pushed));
            }
            continue;
        }
        // A yield that is neither empty nor an enumerator ends up here, engine waits included.
        throw Runtime::NotImplementedException("Yield instructions are now not supported. Type=" +
                                               DescribeInstruction(current) +
                                               "; Enumerator=" + DescribeEnumerator(*top));
    }
    if (enumerators_.empty()) {
        Dispose();
    }
}

void CoroutineRunner::Dispose() {
    while (!enumerators_.empty()) {
        // Goes from the top down, so a nested enumerator is disposed before the one that waits for
        // it.
        DiscardLast();
    }
}

void CoroutineRunner::DiscardLast() {
    if (enumerators_.empty()) {
        return;
    }
    // Taken off the stack before it is disposed, so a disposal that calls back into the runner
    // does not meet it again.
    const EnumeratorPtr last = std::move(enumerators_.back());
    enumerators_.pop_back();
    if (auto* disposable = dynamic_cast<ICoroutine*>(last.get())) {
        try {
            disposable->Dispose();
        } catch (...) {
            // Logged and not rethrown, so that Dispose still reaches the rest of the stack.
            LogException(std::current_exception());
        }
    }
}

void CoroutineRunner::LogException(const std::exception_ptr& ex) { Engine::Debug::LogException(ex); }

}  // namespace Vesk::Pemble::Shared
