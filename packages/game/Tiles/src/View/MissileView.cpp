/*
 * Flies the missile in a straight line from where it stands to its target and destroys it once its
 * lifetime is below zero. SetMoveTo stores the path, and Update follows it frame by frame.
 */
#include "Pemble/Tiles/View/MissileView.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "Engine/GameObject.hpp"
#include "Engine/Time.hpp"
#include "Engine/Transform.hpp"

namespace Pemble::Tiles {

namespace {
// Squared distance below which a target counts as the current position.
constexpr float SameValueSquared = 9.9999994e-11f;
}  // namespace

void ColorbombMissileView::SetMoveTo(const Engine::Vector3& position, const float duration) {
    const Engine::Vector3 current = transform().position();
    const Engine::Vector3 offset = position - current;
    // A target at the current position leaves the stored path and timer alone.
    if (glm::dot(offset, offset) < SameValueSquared) {
        return;
    }
    movePosFrom_ = current;
    movePosTo_ = position;
    moveDuration_ = duration;
    moveTimer_ = 0.0f;
}

void ColorbombMissileView::Update() {
    if (moveDuration_ > moveTimer_) {
        const float t = std::clamp(moveTimer_ / moveDuration_, 0.0f, 1.0f);
        transform().SetPosition(movePosFrom_ + (movePosTo_ - movePosFrom_) * t);
        const float dt = Engine::Time::deltaTime();
        moveTimer_ += dt;
        // Spent only while a move is under way, by the same time step as the move.
        lifetimer_ -= dt;
    }
    if (lifetimer_ < 0.0f) {
        Engine::Destroy(gameObject());
    }
}

}  // namespace Pemble::Tiles
