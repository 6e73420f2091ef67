/*
 * Passes trigger enter, stay and exit from the engine to one optional callback each, so other code
 * can react to them. Awake ensures the box collider that GetCollider later looks up and caches.
 */
#include "Vesk/Shared/EngineCommon/Utils/ColliderEventsProxy.hpp"

#include <Engine/GameObject.hpp>

namespace Vesk::Shared::EngineCommon::Utils {

void ColliderEventsProxy::Awake() {
    if (gameObject().GetComponent<Engine::BoxCollider>() == nullptr) {
        gameObject().AddComponent<Engine::BoxCollider>();
    }
}

void ColliderEventsProxy::OnTriggerEnter(Engine::Collider& other) {
    if (OnTriggerEnterCallback) {
        OnTriggerEnterCallback(other);
    }
}

void ColliderEventsProxy::OnTriggerStay(Engine::Collider& other) {
    if (OnTriggerStayCallback) {
        OnTriggerStayCallback(other);
    }
}

void ColliderEventsProxy::OnTriggerExit(Engine::Collider& other) {
    if (OnTriggerExitCallback) {
        OnTriggerExitCallback(other);
    }
}

Engine::BoxCollider* ColliderEventsProxy::GetCollider() {
    // Looked up again while the cached reference is empty; the result is null if the object has no
    // box collider.
    if (!myCollider_) {
        myCollider_ = gameObject().GetComponent<Engine::BoxCollider>();
    }
    return myCollider_.Get();
}

}  // namespace Vesk::Shared::EngineCommon::Utils
