#pragma once
// GuardedRoutine: runs a step's routine, nested routines included, and turns an
// exception thrown anywhere inside it into a call of an error handler instead of
// ending the runner's own routine.
//
// Nested routines are stepped here rather than by the scheduler, with the scheduler's
// timing: a nested routine starts in the step that yields it, and its parent resumes in
// the step where it ends. Only waits reach the scheduler.
#include <Engine/Routine.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Vesk::Bootstrapping::Detail {

class GuardedRoutine final : public Engine::IEnumerator {
public:
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    GuardedRoutine(std::shared_ptr<Engine::IEnumerator> routine, ErrorHandler onError);

    bool MoveNext() override;
    const Engine::YieldInstruction& Current() const override { return current_; }

private:
    std::vector<std::shared_ptr<Engine::IEnumerator>> stack_;
    Engine::YieldInstruction current_;
    ErrorHandler onError_;
};

}  // namespace Vesk::Bootstrapping::Detail
