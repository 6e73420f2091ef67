#pragma once
// VFXSpawner: spawns an effect at its position when its own life event (start, enable,
// disable, destroy) matches `onEvent`, or when told to.
#include <Engine/Behaviour.hpp>

#include <optional>
#include <string>

namespace Pemble::Shared {

enum class BehaviourEvent { None = 0, Spawn = 1, Enabled = 2, Disabled = 3, Destroy = 4 };

class VFXSpawner : public Engine::Behaviour {
public:
    BehaviourEvent onEvent = BehaviourEvent::None;
    // Template name of the effect.
    std::optional<std::string> vfx;
    // Seconds after which a spawned effect destroys itself; 0 or less keeps it.
    float autoDestroyTimer = 0.0f;

    // The effect at this component's world position, unrotated and unparented.
    void Spawn();
    void OnEvent(BehaviourEvent behaviourEvent);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace Pemble::Shared
