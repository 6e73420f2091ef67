/*
 * Handles a booster's selection, collection and removal, and sends audio events. OnSelect and
 * OnDeselect are a pair that sets outline and scale together, while OnCollect reaches Fire only
 * after TryMarkFired has accepted the call.
 */
#include "Pemble/Tiles/Boosters/BoosterView.hpp"

#include "Engine/GameObject.hpp"
#include "Engine/Transform.hpp"

namespace Pemble::Tiles {

void BoosterView::OnSelect() {
    SetOutlineState(true);
    transform().SetLocalScale(Engine::Vector3(SelectScale));
}

void BoosterView::OnDeselect() {
    SetOutlineState(false);
    transform().SetLocalScale(Engine::Vector3(1.0f));
}

void BoosterView::OnCollect() {
    // A destroyed booster, or one fired before, does nothing.
    if (!IsAlive() || !TryMarkFired()) {
        return;
    }
    Fire();
}

void BoosterView::OnRemove() { Engine::Destroy(gameObject()); }

// A kinematic body is no longer moved by forces, and the disabled collider stops contacts; either
// component may be absent.
void BoosterView::FreezeInPlace() {
    if (Engine::Rigidbody* const body = rigidbody()) {
        body->SetIsKinematic(true);
    }
    if (Engine::MeshCollider* const shape = collider()) {
        shape->SetEnabled(false);
    }
}

// An absent name or audio service means no sound, not an error.
void BoosterView::TriggerNamed(const std::optional<std::string>& name) const {
    if (Vaula::IVaulaAudioService* const audio = AudioService(); audio != nullptr && name) {
        audio->TriggerEvent(*name);
    }
}

void BoosterView::TriggerNumbered(const int id) const {
    if (Vaula::IVaulaAudioService* const audio = AudioService()) {
        audio->TriggerEvent(id);
    }
}

}  // namespace Pemble::Tiles
