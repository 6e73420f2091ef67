/*
 * Resumes coroutines one step at a time, passing on what they yield or throw, and asks the World
 * whether a started one is still running.
 */
#include "Engine/Routine.hpp"

#include <Runtime/Exceptions.hpp>

#include "World.hpp"

namespace Engine {

void IEnumerator::Reset() { throw Runtime::NotSupportedException("Specified method is not supported."); }

bool Coroutine::IsRunning() const { return id_ != 0 && World::Get().IsRoutineRunning(id_); }

bool Routine::MoveNext() {
    if (!handle_ || handle_.done()) {
        return false;
    }
    handle_.resume();
    if (handle_.promise().error) {
        // Taken out of the promise before rethrowing, so the same exception is not raised again by
        // a later call.
        std::exception_ptr error = std::exchange(handle_.promise().error, nullptr);
        std::rethrow_exception(error);
    }
    return !handle_.done();
}

const YieldInstruction& Routine::Current() const {
    static const YieldInstruction none;
    return handle_ ? handle_.promise().current : none;
}

}  // namespace Engine
