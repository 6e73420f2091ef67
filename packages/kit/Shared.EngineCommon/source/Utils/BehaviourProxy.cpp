#include "Vesk/Shared/EngineCommon/Utils/BehaviourProxy.hpp"

#include <Engine/GameObject.hpp>
#include <Engine/Object.hpp>
#include <Engine/Time.hpp>

namespace Vesk::Shared::EngineCommon::Utils {

Engine::Ref<BehaviourProxy>& BehaviourProxy::Instance() {
    static Engine::Ref<BehaviourProxy> instance;
    return instance;
}

BehaviourProxy& BehaviourProxy::I() {
    Engine::Ref<BehaviourProxy>& instance = Instance();
    // Also true after ResetForTests, which only drops the reference, so the next call builds a new
    // object.
    if (!instance) {
        Engine::GameObject& object = Engine::GameObject::Create("BehaviourProxy");
        Engine::Object::DontDestroyOnLoad(object);
        instance = object.AddComponent<BehaviourProxy>();
    }
    return *instance;
}

void BehaviourProxy::ResetForTests() { Instance().Reset(); }

void BehaviourProxy::Update() {
    if (!UpdateTicked.Empty()) {
        UpdateTicked.Invoke(Engine::Time::deltaTime());
    }
}

// The frame's duration, as in Update: LateUpdate runs in the same frame.
void BehaviourProxy::LateUpdate() {
    if (!LateUpdateTicked.Empty()) {
        LateUpdateTicked.Invoke(Engine::Time::deltaTime());
    }
}

void BehaviourProxy::FixedUpdate() {
    if (!FixedUpdateTicked.Empty()) {
        FixedUpdateTicked.Invoke(Engine::Time::fixedDeltaTime());
    }
}

}  // namespace Vesk::Shared::EngineCommon::Utils
