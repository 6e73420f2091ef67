/*
 * Holds what the boosters share: the look while picked, the once-only firing, the badge with its
 * sparks, and the helpers for freezing and sound. A tap or another booster's blast arrives through
 * OnCollect, which marks the booster fired and hands over to the derived class's Fire.
 */
#include "Pemble/Tiles/Boosters/BoosterView.hpp"

#include "Engine/GameObject.hpp"
#include "Engine/MeshFilter.hpp"
#include "Engine/MeshRenderer.hpp"
#include "Engine/ParticleSystem.hpp"
#include "Engine/Transform.hpp"
#include "Pemble/Tiles/Pieces/PieceLooks.hpp"

namespace Pemble::Tiles {

void BoosterView::OnSelect() {
    SetOutlineState(true);
    transform().SetLocalScale(Engine::Vector3(SelectScale));
}

// Returns to scale 1, not to a remembered value, so a booster must rest at scale 1.
void BoosterView::OnDeselect() {
    SetOutlineState(false);
    transform().SetLocalScale(Engine::Vector3(1.0f));
}

void BoosterView::OnCollect() {
    // A destroyed booster, or one fired before, does nothing.
    if (!IsAlive() || !TryMarkFired()) {
        return;
    }
    // The mark is set before Fire runs. When bomb A chains to bomb B and B's blast reaches A
    // again, A's second OnCollect returns early and the recursion ends.
    Fire();
}

void BoosterView::OnRemove() { Engine::Destroy(gameObject()); }

namespace {

// Sparks rising from the badge in its colour and white.
void AddSparks(Engine::GameObject& badge, const glm::vec4& colour) {
    Engine::ParticleSystem& sparks = badge.AddComponent<Engine::ParticleSystem>();
    sparks.looping = true;
    sparks.rateOverTime = 10.0f;
    sparks.startLifetime = 0.8f;
    sparks.startSpeed = 0.7f;
    sparks.startSize = 0.14f;
    sparks.startColor = colour;
    sparks.startColorB = glm::vec4(1.0f);
    sparks.randomBetweenColors = true;
    sparks.shape = Engine::ParticleShape::Cone;
    sparks.coneAngle = 35.0f;
    sparks.endAlphaMultiplier = 0.0f;
}

}  // namespace

// Safe to repeat: an existing badge is kept. A look whose badge colour has alpha 0 gets none.
void BoosterView::SetupAnim() {
    const glm::vec4 colour = PieceLooks::LookOf(viewTag()).badge;
    if (badge_ || colour.a <= 0.0f) {
        return;
    }
    Engine::GameObject& badge = Engine::GameObject::Create("Badge", &transform());
    badge.AddComponent<Engine::MeshFilter>().SetSharedMesh(PieceLooks::BadgeMesh());
    Engine::MeshRenderer& ring = badge.AddComponent<Engine::MeshRenderer>();
    ring.SetSharedMaterial(PieceLooks::BadgeMaterialOf(viewTag()));
    ring.castShadows = false;
    ring.receiveShadows = false;
    AddSparks(badge, colour);
    badge.AddComponent<BoosterBadge>();
    badge_ = badge;
}

// The badge is a child and would tumble with the booster; resetting its world rotation after the
// frame's updates keeps it level.
void BoosterBadge::LateUpdate() { transform().SetRotation(Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f)); }  // identity: level

// Kinematic stops physics from moving the booster during its effect; with the collider off, touch
// rays and overlap queries no longer find it.
void BoosterView::FreezeInPlace() {
    if (Engine::Rigidbody* const body = rigidbody()) {
        body->SetIsKinematic(true);
    }
    if (Engine::MeshCollider* const shape = collider()) {
        shape->SetEnabled(false);
    }
}

// Without an audio service or a name this stays silent; there is no fallback to a number.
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
