#pragma once
// The engine's per-frame and application callbacks, and engine-driven routines, for
// code that is no component. Each callback has a strong and a weak event over the
// same signal: weak listeners are Runtime::WeakDelegate bindings.
#include <Engine/Routine.hpp>
#include <Runtime/Delegate.hpp>

#include <exception>
#include <functional>
#include <memory>

namespace Vesk::StaticBehaviourUtil {

using Listener = Runtime::Delegate<void()>;
using BoolListener = Runtime::Delegate<void(bool)>;
// Called when a safe routine ends: with the error that ended it, or none.
using FinishCallback = std::function<void(std::exception_ptr)>;

class IStaticBehaviour {
public:
    virtual ~IStaticBehaviour() = default;

    virtual void AddUpdateSignal(const Listener& listener) = 0;
    virtual void RemoveUpdateSignal(const Listener& listener) = 0;
    virtual void AddWeakUpdateSignal(const Listener& listener) = 0;
    virtual void RemoveWeakUpdateSignal(const Listener& listener) = 0;
    virtual void AddFixedUpdateSignal(const Listener& listener) = 0;
    virtual void RemoveFixedUpdateSignal(const Listener& listener) = 0;
    virtual void AddWeakFixedUpdateSignal(const Listener& listener) = 0;
    virtual void RemoveWeakFixedUpdateSignal(const Listener& listener) = 0;
    virtual void AddLateUpdateSignal(const Listener& listener) = 0;
    virtual void RemoveLateUpdateSignal(const Listener& listener) = 0;
    virtual void AddWeakLateUpdateSignal(const Listener& listener) = 0;
    virtual void RemoveWeakLateUpdateSignal(const Listener& listener) = 0;
    virtual void AddApplicationFocusSignal(const BoolListener& listener) = 0;
    virtual void RemoveApplicationFocusSignal(const BoolListener& listener) = 0;
    virtual void AddWeakApplicationFocusSignal(const BoolListener& listener) = 0;
    virtual void RemoveWeakApplicationFocusSignal(const BoolListener& listener) = 0;
    virtual void AddApplicationPauseSignal(const BoolListener& listener) = 0;
    virtual void RemoveApplicationPauseSignal(const BoolListener& listener) = 0;
    virtual void AddWeakApplicationPauseSignal(const BoolListener& listener) = 0;
    virtual void RemoveWeakApplicationPauseSignal(const BoolListener& listener) = 0;
    virtual void AddApplicationQuitSignal(const Listener& listener) = 0;
    virtual void RemoveApplicationQuitSignal(const Listener& listener) = 0;
    virtual void AddWeakApplicationQuitSignal(const Listener& listener) = 0;
    virtual void RemoveWeakApplicationQuitSignal(const Listener& listener) = 0;

    // The engine's handle of the started routine (empty on a destroyed hub).
    virtual Engine::Coroutine StartCoroutine(std::shared_ptr<Engine::IEnumerator> routine) = 0;
    // Runs the routine so that an error in it, or in a routine nested in it, ends it
    // and goes to onFinish instead of the engine.
    virtual Engine::Coroutine StartSafeCoroutine(std::shared_ptr<Engine::IEnumerator> routine,
                                                 FinishCallback onFinish) = 0;
    virtual void StopCoroutine(const Engine::Coroutine& routine) = 0;

    Engine::Coroutine StartCoroutine(Engine::Routine routine) {
        return StartCoroutine(std::make_shared<Engine::Routine>(std::move(routine)));
    }
    Engine::Coroutine StartSafeCoroutine(Engine::Routine routine, FinishCallback onFinish) {
        return StartSafeCoroutine(std::make_shared<Engine::Routine>(std::move(routine)), std::move(onFinish));
    }
};

}  // namespace Vesk::StaticBehaviourUtil
