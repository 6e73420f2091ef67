#pragma once
// Coroutine: a routine with a start, an update per step and a stop. It starts on its
// first advance, and finishes when Stop is called (from its own Update, an event
// handler, a parent composite or its owner); a finished routine answers false to every
// further advance. Disposing it is Stop.
#include <Runtime/Event.hpp>

#include <string>
#include <utility>

#include "Pemble/Shared/Coroutines/ICoroutine.hpp"

namespace Vesk::Pemble::Shared {

enum class CoroutineState { New = 0, Started = 1, Done = 2 };

class Coroutine : public ICoroutine {
public:
    Coroutine() = default;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() override = default;

    // Raised once, when the routine stops.
    Runtime::Event<> Done;

    bool IsDone() const override { return state_ == CoroutineState::Done; }
    bool MoveNext() override;
    const Engine::YieldInstruction& Current() const override { return current_; }
    // A routine that has started can only be reset by a subclass that overrides OnReset.
    void Reset() override;
    void Dispose() override { Stop(); }

    // OnStop (only when started), then Done, then OnDestroy. Nothing once done.
    void Stop();

    CoroutineState State() const noexcept { return state_; }

    // The routine's text form, used in the runner's failure messages.
    virtual std::string ToString() const;

protected:
    virtual void OnStart() {}
    virtual void OnStop() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    // Throws NotImplementedException.
    virtual void OnReset();

    void SetCurrent(Engine::YieldInstruction current) { current_ = std::move(current); }

private:
    CoroutineState state_ = CoroutineState::New;
    Engine::YieldInstruction current_;
};

}  // namespace Vesk::Pemble::Shared
