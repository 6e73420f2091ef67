#pragma once
// The hub: one component on a persistent scene object named "StaticObject", created
// on first use, relaying update, fixed update, late update, focus, pause and quit
// through six signals and running routines on itself.
//
// GetInstance returns a handle that stays valid after the hub's object is destroyed:
// every operation on it is then a no-op. The next GetInstance creates a fresh hub.
#include <Engine/Behaviour.hpp>
#include <Engine/Ref.hpp>

#include <memory>

#include "Vesk/StaticBehaviourUtil/IStaticBehaviour.hpp"
#include "vesk/Signals/Signal.hpp"

namespace Vesk::StaticBehaviourUtil {

class StaticBehaviour final : public Engine::Behaviour, public IStaticBehaviour {
public:
    StaticBehaviour() = default;

    static std::shared_ptr<IStaticBehaviour> GetInstance();
    // Forgets the hub (tests; the engine's Reset destroys its object).
    static void ResetForTests();

    void AddUpdateSignal(const Listener& listener) override;
    void RemoveUpdateSignal(const Listener& listener) override;
    void AddWeakUpdateSignal(const Listener& listener) override;
    void RemoveWeakUpdateSignal(const Listener& listener) override;
    void AddFixedUpdateSignal(const Listener& listener) override;
    void RemoveFixedUpdateSignal(const Listener& listener) override;
    void AddWeakFixedUpdateSignal(const Listener& listener) override;
    void RemoveWeakFixedUpdateSignal(const Listener& listener) override;
    void AddLateUpdateSignal(const Listener& listener) override;
    void RemoveLateUpdateSignal(const Listener& listener) override;
    void AddWeakLateUpdateSignal(const Listener& listener) override;
    void RemoveWeakLateUpdateSignal(const Listener& listener) override;
    void AddApplicationFocusSignal(const BoolListener& listener) override;
    void RemoveApplicationFocusSignal(const BoolListener& listener) override;
    void AddWeakApplicationFocusSignal(const BoolListener& listener) override;
    void RemoveWeakApplicationFocusSignal(const BoolListener& listener) override;
    void AddApplicationPauseSignal(const BoolListener& listener) override;
    void RemoveApplicationPauseSignal(const BoolListener& listener) override;
    void AddWeakApplicationPauseSignal(const BoolListener& listener) override;
    void RemoveWeakApplicationPauseSignal(const BoolListener& listener) override;
    void AddApplicationQuitSignal(const Listener& listener) override;
    void RemoveApplicationQuitSignal(const Listener& listener) override;
    void AddWeakApplicationQuitSignal(const Listener& listener) override;
    void RemoveWeakApplicationQuitSignal(const Listener& listener) override;

    using IStaticBehaviour::StartCoroutine;
    using IStaticBehaviour::StartSafeCoroutine;
    Engine::Coroutine StartCoroutine(std::shared_ptr<Engine::IEnumerator> routine) override;
    Engine::Coroutine StartSafeCoroutine(std::shared_ptr<Engine::IEnumerator> routine,
                                         FinishCallback onFinish) override;
    void StopCoroutine(const Engine::Coroutine& routine) override;

    void Update() override { _update.Emit(); }
    void FixedUpdate() override { _fixedUpdate.Emit(); }
    void LateUpdate() override { _lateUpdate.Emit(); }
    void OnApplicationFocus(bool hasFocus) override { _applicationFocus.Emit(hasFocus); }
    void OnApplicationPause(bool paused) override { _applicationPause.Emit(paused); }
    void OnApplicationQuit() override { _applicationQuit.Emit(); }
    void OnDestroy() override;

private:
    vesk::Signals::Signal<> _update;
    vesk::Signals::Signal<> _fixedUpdate;
    vesk::Signals::Signal<> _lateUpdate;
    vesk::Signals::Signal<bool> _applicationFocus;
    vesk::Signals::Signal<bool> _applicationPause;
    vesk::Signals::Signal<> _applicationQuit;
};

}  // namespace Vesk::StaticBehaviourUtil
