/*
 * Draws a particle system's particles as flat discs through the UI painter. While enabled it takes
 * the system on the same object away from the world cameras, and gives it back when disabled;
 * Paint reads the particles in between.
 */
#include "Engine/UI/UiParticles.hpp"

#include <cmath>
#include <vector>

#include <Engine/GameObject.hpp>
#include <Engine/Transform.hpp>

namespace Engine::UI {

namespace {
constexpr int DiscCorners = 8;
}  // namespace

UiParticles::UiParticles() { SetRaycastTarget(false); }

bool UiParticles::Raycast(const Vector2& /*screenPoint*/) const { return false; }

void UiParticles::OnEnable() {
    system_ = gameObject().GetComponent<ParticleSystem>();
    if (system_) {
        system_->SetDrawnByWorldCameras(false);
    }
}

void UiParticles::OnDisable() {
    if (system_) {
        // Must come before the Reset below, which drops the reference needed to hand the system
        // back.
        system_->SetDrawnByWorldCameras(true);
    }
    system_.Reset();
}

void UiParticles::Paint(Painter& painter, const Color& tint) const {
    const ParticleSystem* const system = system_.Get();
    if (system == nullptr) {
        return;
    }
    const Vector3 scale = transform().lossyScale();
    // A mirrored object has a negative x scale; the absolute value keeps the radius positive.
    const float sizeScale = std::fabs(scale.x);
    const Color base = color() * tint;
    // Ten points: the centre, eight corners and the first corner again to close the fan. The
    // buffer is reused for every particle.
    std::vector<Vector2> disc(DiscCorners + 2);
    for (const Particle& particle : system->particles()) {
        const glm::vec4 c = system->CurrentColor(particle);
        const Color shown = base * Color(c.r, c.g, c.b, c.a);
        if (shown.a <= 0.0f) {
            continue;
        }
        // Size is a diameter: size 6 at scale 2 gives a radius of 6.
        const float radius = 0.5f * system->CurrentSize(particle) * sizeScale;
        const Vector2 center(particle.position.x, particle.position.y);
        // A fan around the centre: the painter's polygons are drawn from their first point.
        disc[0] = center;
        for (int i = 0; i < DiscCorners; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(DiscCorners);
            disc[static_cast<std::size_t>(i) + 1] = center + radius * Vector2(std::cos(angle), std::sin(angle));
        }
        disc[DiscCorners + 1] = disc[1];
        painter.FillPolygon(disc, shown);
    }
}

}  // namespace Engine::UI
