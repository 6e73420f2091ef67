/*
 * Wraps a routine so that its nested routines run inside one engine coroutine and an error in any
 * of them can reach a callback. StartSafeCoroutine checks the routine and hands the wrapper from
 * InternalStart to the component; the engine then steps SafeRoutine, which keeps interrupted
 * parents on a stack until Finish reports the outcome.
 */
#include "Vesk/StaticBehaviourUtil/CoroutineExtensions.hpp"

#include <Runtime/Exceptions.hpp>

#include <vector>

namespace Vesk::StaticBehaviourUtil {

namespace {

class SafeRoutine final : public Engine::IEnumerator {
public:
    SafeRoutine(std::shared_ptr<Engine::IEnumerator> routine, FinishCallback onFinish)
        : routine_(std::move(routine)), onFinish_(std::move(onFinish)) {}

    // Example: a parent yields a child that ends at once. Step 1 runs both and returns true, step
    // 2 resumes the parent, and if that ends too, step 3 finds the stack empty and finishes.
    bool MoveNext() override {
        if (finished_) {
            return false;
        }
        if (!started_) {
            started_ = true;
            currentEnumerator_ = routine_;
        } else if (currentEnumerator_ == nullptr) {
            if (stack_.empty()) {
                return Finish(nullptr);
            }
            currentEnumerator_ = std::move(stack_.back());
            stack_.pop_back();
        }
        for (;;) {
            Engine::YieldInstruction value;
            try {
                if (currentEnumerator_->MoveNext()) {
                    value = currentEnumerator_->Current();
                } else {
                    // value stays default-constructed and is yielded below, which is the one frame
                    // an ended routine costs.
                    currentEnumerator_ = nullptr;
                }
            } catch (...) {
                // With no callback to take the error, it goes on to the caller of MoveNext.
                if (!onFinish_) {
                    throw;
                }
                return Finish(std::current_exception());
            }
            const auto* nested = std::get_if<std::shared_ptr<Engine::IEnumerator>>(&value);
            // A null nested routine is not entered; it is yielded to the engine as it is.
            if (nested != nullptr && *nested != nullptr) {
                // The nested routine runs in place of its parent, within this step.
                stack_.push_back(std::move(currentEnumerator_));
                currentEnumerator_ = *nested;
                continue;
            }
            current_ = std::move(value);
            return true;
        }
    }

    const Engine::YieldInstruction& Current() const override { return current_; }

private:
    bool Finish(std::exception_ptr error) {
        // Set before the callback runs, so a further MoveNext, even from inside the callback,
        // returns false and onFinish is not called twice.
        finished_ = true;
        currentEnumerator_ = nullptr;
        stack_.clear();
        if (onFinish_) {
            onFinish_(error);
        }
        return false;
    }

    std::shared_ptr<Engine::IEnumerator> routine_;
    FinishCallback onFinish_;
    std::vector<std::shared_ptr<Engine::IEnumerator>> stack_;
    std::shared_ptr<Engine::IEnumerator> currentEnumerator_;
    Engine::YieldInstruction current_;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace

std::shared_ptr<Engine::IEnumerator> CoroutineExtensions::InternalStart(std::shared_ptr<Engine::IEnumerator> routine,
                                                                        FinishCallback onFinish) {
    return std::make_shared<SafeRoutine>(std::move(routine), std::move(onFinish));
}

Engine::Coroutine CoroutineExtensions::StartSafeCoroutine(Engine::Behaviour& component,
                                                          std::shared_ptr<Engine::IEnumerator> routine,
                                                          FinishCallback onFinish) {
    if (routine == nullptr) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "routine");
    }
    return component.StartCoroutine(InternalStart(std::move(routine), std::move(onFinish)));
}

}  // namespace Vesk::StaticBehaviourUtil
