/*
 * Spawns an effect at this object's position when the one life-cycle event chosen in onEvent
 * occurs. The four engine callbacks all pass through OnEvent, which filters them. With Enabled
 * selected, every re-enabling spawns another effect.
 */
#include "Pemble/Shared/UI/VFXSpawner.hpp"

#include <Engine/GameObject.hpp>
#include <Engine/Math.hpp>
#include <Engine/Routine.hpp>
#include <Engine/Templates.hpp>
#include <Engine/Transform.hpp>

namespace Pemble::Shared {

namespace {

// Lives on a spawned effect and destroys it after a delay, whatever becomes of the spawner.
class AutoDestroyAfter : public Engine::Behaviour {
public:
    explicit AutoDestroyAfter(float seconds) : seconds_(seconds) {}

    // The coroutine runs on the effect's own component, so disabling or destroying the spawner
    // does not stop the countdown.
    void Start() override { StartCoroutine(DestroyLater()); }

private:
    Engine::Routine DestroyLater() {
        co_yield Engine::WaitForSeconds{seconds_};
        Engine::Destroy(gameObject());
    }

    float seconds_;
};

}  // namespace

void VFXSpawner::Spawn() {
    if (!vfx.has_value()) {
        return;
    }
    Engine::GameObject& effect = Engine::Instantiate(*vfx, transform().position(), Engine::Math::Identity());
    // A timer of zero or less attaches nothing, and the effect's lifetime is then not managed
    // here.
    if (autoDestroyTimer > 0.0f) {
        effect.AddComponent<AutoDestroyAfter>(autoDestroyTimer);
    }
}

void VFXSpawner::OnEvent(const BehaviourEvent behaviourEvent) {
    if (behaviourEvent == onEvent) {
        Spawn();
    }
}

void VFXSpawner::Start() { OnEvent(BehaviourEvent::Spawn); }
void VFXSpawner::OnEnable() { OnEvent(BehaviourEvent::Enabled); }
void VFXSpawner::OnDisable() { OnEvent(BehaviourEvent::Disabled); }
void VFXSpawner::OnDestroy() { OnEvent(BehaviourEvent::Destroy); }

}  // namespace Pemble::Shared
