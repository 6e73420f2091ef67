/*
 * Drives a routine through New, Started and Done. The first MoveNext calls OnStart and, unless
 * that ended the routine, Update as well.
 */
#include "Pemble/Shared/Coroutines/Coroutine.hpp"

#include <Runtime/Exceptions.hpp>
#include <Runtime/TypeName.hpp>

namespace Vesk::Pemble::Shared {

bool Coroutine::MoveNext() {
    if (state_ == CoroutineState::New) {
        state_ = CoroutineState::Started;
        OnStart();
    }
    // OnStart may already have stopped the routine.
    if (state_ == CoroutineState::Done) {
        return false;
    }
    Update();
    return state_ != CoroutineState::Done;
}

void Coroutine::Reset() {
    if (state_ != CoroutineState::New) {
        OnReset();
        state_ = CoroutineState::New;
    }
}

void Coroutine::Stop() {
    if (state_ == CoroutineState::Done) {
        return;
    }
    // A routine that never started has nothing to undo.
    if (state_ == CoroutineState::Started) {
        OnStop();
    }
    // Set before the handlers run, so a Stop called from a Done handler returns at once. OnDestroy
    // comes after the handlers.
    state_ = CoroutineState::Done;
    Done.Invoke();
    OnDestroy();
}

std::string Coroutine::ToString() const { return std::string(Runtime::TypeName<Coroutine>()); }

// Reset works only for subclasses that override this; the throw comes before the state changes.
void Coroutine::OnReset() { throw Runtime::NotImplementedException("The method or operation is not implemented."); }

}  // namespace Vesk::Pemble::Shared
