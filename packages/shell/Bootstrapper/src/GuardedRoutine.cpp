/*
 * Steps a routine and the routines it yields on an explicit stack, innermost last, so that one try
 * block surrounds the code of every nesting level.
 */
#include "GuardedRoutine.hpp"

#include <utility>
#include <variant>

namespace Vesk::Bootstrapping::Detail {

GuardedRoutine::GuardedRoutine(std::shared_ptr<Engine::IEnumerator> routine, ErrorHandler onError)
    : onError_(std::move(onError)) {
    if (routine) {
        stack_.push_back(std::move(routine));
    }
}

bool GuardedRoutine::MoveNext() {
    try {
        while (!stack_.empty()) {
            Engine::IEnumerator& top = *stack_.back();
            if (!top.MoveNext()) {
                stack_.pop_back();
                continue;  // the parent goes on in this same step
            }
            const Engine::YieldInstruction& yielded = top.Current();
            const auto* nested = std::get_if<std::shared_ptr<Engine::IEnumerator>>(&yielded);
            if (nested != nullptr && *nested) {
                stack_.push_back(*nested);
                continue;
            }
            // Copied, because the reference belongs to the routine on the stack.
            current_ = yielded;
            return true;
        }
    } catch (...) {
        // Emptied before the handler runs, so any later MoveNext returns false and the error is
        // reported once.
        stack_.clear();
        current_ = {};
        onError_(std::current_exception());
    }
    return false;
}

}  // namespace Vesk::Bootstrapping::Detail
