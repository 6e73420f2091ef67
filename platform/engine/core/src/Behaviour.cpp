/*
 * Hands enabling and coroutine calls to the World, passing this behaviour along as the owner of
 * its routines.
 */
#include "Engine/Behaviour.hpp"

#include "Engine/GameObject.hpp"
#include "World.hpp"

namespace Engine {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) { World::Get().SetBehaviourEnabled(*this, enabled); }

bool Behaviour::isActiveAndEnabled() const noexcept {
    // IsAlive is tested before gameObject() so that a destroyed behaviour answers false without
    // its object being consulted.
    return enabled_ && IsAlive() && gameObject().activeInHierarchy();
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    return World::Get().StartRoutine(*this, std::make_shared<Routine>(std::move(routine)));
}

Coroutine Behaviour::StartCoroutine(std::shared_ptr<IEnumerator> enumerator) {
    return World::Get().StartRoutine(*this, std::move(enumerator));
}

void Behaviour::StopCoroutine(const Coroutine& coroutine) {
    // An empty handle is ignored, so callers can stop a coroutine they never started.
    if (coroutine) {
        World::Get().StopRoutine(*this, coroutine.Id());
    }
}

void Behaviour::StopAllCoroutines() { World::Get().StopRoutinesOf(*this); }

}  // namespace Engine
