/*
 * Gives code that is no component a shared entry to engine callbacks and coroutines. GetInstance
 * creates the hub component when there is no live one and returns a HubHandle, which forwards each
 * call to the hub through a reference that turns empty when the component is destroyed. The hub
 * passes listener calls to the matching signal and routines to its Behaviour base or to
 * CoroutineExtensions. OnDestroy stops the routines and empties the signals; a later GetInstance
 * starts over with a new hub and no listeners.
 */
#include "Vesk/StaticBehaviourUtil/StaticBehaviour.hpp"

#include <Engine/GameObject.hpp>
#include <Engine/Object.hpp>

#include "Vesk/StaticBehaviourUtil/CoroutineExtensions.hpp"

namespace Vesk::StaticBehaviourUtil {

namespace {

// What GetInstance hands out: forwards to the hub while its component exists, and
// does nothing once it has been destroyed.
class HubHandle final : public IStaticBehaviour {
public:
    explicit HubHandle(StaticBehaviour& hub) : hub_(hub) {}

    // GetInstance uses this to decide whether the shared handle can be returned again or a new hub
    // is needed.
    bool IsAlive() const { return static_cast<bool>(hub_); }

    // The listener operations pass a pointer to the interface method, so Forward holds the
    // liveness check for all of them in one place. A new event needs its four overrides here as
    // well as four VESK_HUB_EVENT lines below.
    void AddUpdateSignal(const Listener& l) override { Forward(&IStaticBehaviour::AddUpdateSignal, l); }
    void RemoveUpdateSignal(const Listener& l) override { Forward(&IStaticBehaviour::RemoveUpdateSignal, l); }
    void AddWeakUpdateSignal(const Listener& l) override { Forward(&IStaticBehaviour::AddWeakUpdateSignal, l); }
    void RemoveWeakUpdateSignal(const Listener& l) override {
        Forward(&IStaticBehaviour::RemoveWeakUpdateSignal, l);
    }
    void AddFixedUpdateSignal(const Listener& l) override { Forward(&IStaticBehaviour::AddFixedUpdateSignal, l); }
    void RemoveFixedUpdateSignal(const Listener& l) override {
        Forward(&IStaticBehaviour::RemoveFixedUpdateSignal, l);
    }
    void AddWeakFixedUpdateSignal(const Listener& l) override {
        Forward(&IStaticBehaviour::AddWeakFixedUpdateSignal, l);
    }
    void RemoveWeakFixedUpdateSignal(const Listener& l) override {
        Forward(&IStaticBehaviour::RemoveWeakFixedUpdateSignal, l);
    }
    void AddLateUpdateSignal(const Listener& l) override { Forward(&IStaticBehaviour::AddLateUpdateSignal, l); }
    void RemoveLateUpdateSignal(const Listener& l) override {
        Forward(&IStaticBehaviour::RemoveLateUpdateSignal, l);
    }
    void AddWeakLateUpdateSignal(const Listener& l) override {
        Forward(&IStaticBehaviour::AddWeakLateUpdateSignal, l);
    }
    void RemoveWeakLateUpdateSignal(const Listener& l) override {
        Forward(&IStaticBehaviour::RemoveWeakLateUpdateSignal, l);
    }
    void AddApplicationFocusSignal(const BoolListener& l) override {
        Forward(&IStaticBehaviour::AddApplicationFocusSignal, l);
    }
    void RemoveApplicationFocusSignal(const BoolListener& l) override {
        Forward(&IStaticBehaviour::RemoveApplicationFocusSignal, l);
    }
    void AddWeakApplicationFocusSignal(const BoolListener& l) override {
        Forward(&IStaticBehaviour::AddWeakApplicationFocusSignal, l);
    }
    void RemoveWeakApplicationFocusSignal(const BoolListener& l) override {
        Forward(&IStaticBehaviour::RemoveWeakApplicationFocusSignal, l);
    }
    void AddApplicationPauseSignal(const BoolListener& l) override {
        Forward(&IStaticBehaviour::AddApplicationPauseSignal, l);
    }
    void RemoveApplicationPauseSignal(const BoolListener& l) override {
        Forward(&IStaticBehaviour::RemoveApplicationPauseSignal, l);
    }
    void AddWeakApplicationPauseSignal(const BoolListener& l) override {
        Forward(&IStaticBehaviour::AddWeakApplicationPauseSignal, l);
    }
    void RemoveWeakApplicationPauseSignal(const BoolListener& l) override {
        Forward(&IStaticBehaviour::RemoveWeakApplicationPauseSignal, l);
    }
    void AddApplicationQuitSignal(const Listener& l) override { Forward(&IStaticBehaviour::AddApplicationQuitSignal, l); }
    void RemoveApplicationQuitSignal(const Listener& l) override {
        Forward(&IStaticBehaviour::RemoveApplicationQuitSignal, l);
    }
    void AddWeakApplicationQuitSignal(const Listener& l) override {
        Forward(&IStaticBehaviour::AddWeakApplicationQuitSignal, l);
    }
    void RemoveWeakApplicationQuitSignal(const Listener& l) override {
        Forward(&IStaticBehaviour::RemoveWeakApplicationQuitSignal, l);
    }

    using IStaticBehaviour::StartCoroutine;
    using IStaticBehaviour::StartSafeCoroutine;
    Engine::Coroutine StartCoroutine(std::shared_ptr<Engine::IEnumerator> routine) override {
        StaticBehaviour* const hub = hub_.Get();
        // An empty coroutine tells the caller that nothing was started; the routine is then
        // dropped without having been stepped.
        return hub != nullptr ? hub->StartCoroutine(std::move(routine)) : Engine::Coroutine();
    }
    Engine::Coroutine StartSafeCoroutine(std::shared_ptr<Engine::IEnumerator> routine,
                                         FinishCallback onFinish) override {
        StaticBehaviour* const hub = hub_.Get();
        // On a destroyed hub the routine does not run and onFinish is not called, so a caller must
        // not rely on onFinish alone to learn that the work is over.
        return hub != nullptr ? hub->StartSafeCoroutine(std::move(routine), std::move(onFinish))
                              : Engine::Coroutine();
    }
    void StopCoroutine(const Engine::Coroutine& routine) override {
        if (StaticBehaviour* const hub = hub_.Get()) {
            hub->StopCoroutine(routine);
        }
    }

private:
    // L is deduced as Listener or BoolListener from the method pointer and the argument, which
    // must agree. The pointer names a virtual method of IStaticBehaviour, so calling it on the hub
    // runs the StaticBehaviour override: AddUpdateSignal on the handle ends in
    // _update.AddListener.
    template <typename L>
    void Forward(void (IStaticBehaviour::*operation)(const L&), const L& listener) {
        if (StaticBehaviour* const hub = hub_.Get()) {
            (static_cast<IStaticBehaviour*>(hub)->*operation)(listener);
        }
    }

    // Does not own the hub, whose lifetime is that of its scene object. Holding a handle therefore
    // does not keep the hub running.
    Engine::Ref<StaticBehaviour> hub_;
};

// The handle shared by all GetInstance callers. It is a function-local static, so it is
// constructed on first use and starts out null.
std::shared_ptr<HubHandle>& Instance() {
    static std::shared_ptr<HubHandle> instance;
    return instance;
}

}  // namespace

std::shared_ptr<IStaticBehaviour> StaticBehaviour::GetInstance() {
    std::shared_ptr<HubHandle>& instance = Instance();
    // The second test covers a hub destroyed since the last call. Only the shared pointer is
    // replaced then: handles given out earlier stay bound to the old hub and keep doing nothing,
    // and listeners registered there have to be added again.
    if (instance == nullptr || !instance->IsAlive()) {
        Engine::GameObject& object = Engine::GameObject::Create("StaticObject");
        // Keeps the hub, and with it the listeners and running routines, across scene loads.
        Engine::Object::DontDestroyOnLoad(object);
        instance = std::make_shared<HubHandle>(object.AddComponent<StaticBehaviour>());
    }
    return instance;
}

// Only lets go of the shared handle and leaves the hub object alone. A caller that still holds the
// handle goes on reaching the old hub while that exists, and the next GetInstance creates a second
// one.
void StaticBehaviour::ResetForTests() { Instance().reset(); }

// Every operation is a no-op once the hub's component has been destroyed.
#define VESK_HUB_EVENT(Operation, ListenerType, SignalField, SignalCall) \
    void StaticBehaviour::Operation(const ListenerType& listener) {       \
        if (IsAlive()) {                                                  \
            SignalField.SignalCall(listener);                             \
        }                                                                 \
    }

// Each line defines one method; this one calls _update.AddListener if the hub is alive. The strong
// and weak variants of an event must name the same signal field, since both kinds of listener
// share one list and are called in registration order. On a dead hub the listener is not even
// checked, so an empty one raises no error.
VESK_HUB_EVENT(AddUpdateSignal, Listener, _update, AddListener)
VESK_HUB_EVENT(RemoveUpdateSignal, Listener, _update, RemoveListener)
VESK_HUB_EVENT(AddWeakUpdateSignal, Listener, _update, AddWeakListener)
VESK_HUB_EVENT(RemoveWeakUpdateSignal, Listener, _update, RemoveWeakListener)
VESK_HUB_EVENT(AddFixedUpdateSignal, Listener, _fixedUpdate, AddListener)
VESK_HUB_EVENT(RemoveFixedUpdateSignal, Listener, _fixedUpdate, RemoveListener)
VESK_HUB_EVENT(AddWeakFixedUpdateSignal, Listener, _fixedUpdate, AddWeakListener)
VESK_HUB_EVENT(RemoveWeakFixedUpdateSignal, Listener, _fixedUpdate, RemoveWeakListener)
VESK_HUB_EVENT(AddLateUpdateSignal, Listener, _lateUpdate, AddListener)
VESK_HUB_EVENT(RemoveLateUpdateSignal, Listener, _lateUpdate, RemoveListener)
VESK_HUB_EVENT(AddWeakLateUpdateSignal, Listener, _lateUpdate, AddWeakListener)
VESK_HUB_EVENT(RemoveWeakLateUpdateSignal, Listener, _lateUpdate, RemoveWeakListener)
VESK_HUB_EVENT(AddApplicationFocusSignal, BoolListener, _applicationFocus, AddListener)
VESK_HUB_EVENT(RemoveApplicationFocusSignal, BoolListener, _applicationFocus, RemoveListener)
VESK_HUB_EVENT(AddWeakApplicationFocusSignal, BoolListener, _applicationFocus, AddWeakListener)
VESK_HUB_EVENT(RemoveWeakApplicationFocusSignal, BoolListener, _applicationFocus, RemoveWeakListener)
VESK_HUB_EVENT(AddApplicationPauseSignal, BoolListener, _applicationPause, AddListener)
VESK_HUB_EVENT(RemoveApplicationPauseSignal, BoolListener, _applicationPause, RemoveListener)
VESK_HUB_EVENT(AddWeakApplicationPauseSignal, BoolListener, _applicationPause, AddWeakListener)
VESK_HUB_EVENT(RemoveWeakApplicationPauseSignal, BoolListener, _applicationPause, RemoveWeakListener)
VESK_HUB_EVENT(AddApplicationQuitSignal, Listener, _applicationQuit, AddListener)
VESK_HUB_EVENT(RemoveApplicationQuitSignal, Listener, _applicationQuit, RemoveListener)
VESK_HUB_EVENT(AddWeakApplicationQuitSignal, Listener, _applicationQuit, AddWeakListener)
VESK_HUB_EVENT(RemoveWeakApplicationQuitSignal, Listener, _applicationQuit, RemoveWeakListener)

#undef VESK_HUB_EVENT

Engine::Coroutine StaticBehaviour::StartCoroutine(std::shared_ptr<Engine::IEnumerator> routine) {
    // Checked here too because the component can be called directly, without a HubHandle in
    // between.
    if (!IsAlive()) {
        return {};
    }
    // The qualifier is needed: a plain StartCoroutine would find this override again and recurse
    // without end.
    return Behaviour::StartCoroutine(std::move(routine));
}

Engine::Coroutine StaticBehaviour::StartSafeCoroutine(std::shared_ptr<Engine::IEnumerator> routine,
                                                      FinishCallback onFinish) {
    // Comes before the null check in CoroutineExtensions, so on a dead hub a null routine gives an
    // empty coroutine instead of an argument error.
    if (!IsAlive()) {
        return {};
    }
    return CoroutineExtensions::StartSafeCoroutine(*this, std::move(routine), std::move(onFinish));
}

void StaticBehaviour::StopCoroutine(const Engine::Coroutine& routine) {
    if (IsAlive()) {
        // Qualified for the same reason as in StartCoroutine.
        Behaviour::StopCoroutine(routine);
    }
}

void StaticBehaviour::OnDestroy() {
    // A safe routine stopped here does not get to its last step, so its onFinish is not called.
    StopAllCoroutines();
    // Reset on a signal that is emitting is only queued. If a listener's call leads here during an
    // emission, the remaining listeners of that emission are still called, and the list is emptied
    // when the outermost emission ends.
    _update.Reset();
    _fixedUpdate.Reset();
    _lateUpdate.Reset();
    _applicationFocus.Reset();
    _applicationPause.Reset();
    _applicationQuit.Reset();
}

}  // namespace Vesk::StaticBehaviourUtil
