#pragma once
// Behaviour: a component that can be enabled and disabled, receives the engine's
// callbacks and runs routines.
//
// Callback order for one behaviour: Awake (when first active), OnEnable, Start (once,
// before its first FixedUpdate/Update), then every frame FixedUpdate (per fixed step),
// Update, LateUpdate; OnDisable when disabled or deactivated; OnDestroy when destroyed.
// A behaviour added during Update gets Awake/OnEnable at once, Start and its first
// Update next frame. An exception thrown by a callback is logged with the object's
// name and does not stop the frame.
#include <memory>

#include "Engine/Component.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Routine.hpp"

namespace Engine {

class Collider;
class Collision;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);

    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const noexcept;

    // --- Engine callbacks (public so engine rooms such as physics can dispatch them) ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // --- Routines ---
    // Runs the routine at once up to its first yield, then once per frame as its
    // yields ask. The routine ends when it returns, throws (logged with this object's
    // name), is stopped, or when this object is destroyed or deactivated. Starting on
    // an inactive object logs an error and returns an empty handle.
    Coroutine StartCoroutine(Routine routine);
    Coroutine StartCoroutine(std::shared_ptr<IEnumerator> enumerator);
    // Stops a routine started on this behaviour; an empty or finished handle is ignored.
    // A routine may stop itself: it ends at its next yield.
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();

protected:
    Behaviour() = default;

private:
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued_ = false;
    std::size_t updateIndex_ = 0;  // position in the world's behaviour list
};

}  // namespace Engine
