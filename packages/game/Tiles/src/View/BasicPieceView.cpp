/*
 * Animates a piece: its selection, flights, turns, scaling and removal. SetMoveTo, SetRotateTo and
 * SetScaleTo store start, target and duration and reset a timer; FixedUpdate then advances the
 * three independently by the fixed time step. MatchAndRemove marks a flight so that its end
 * destroys the piece instead of playing the landing animations. SetupAnim has to run once the
 * model is in place, since it gathers those animations from the children.
 */
#include "Pemble/Tiles/View/BasicPieceView.hpp"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "Engine/GameObject.hpp"
#include "Engine/Templates.hpp"
#include "Engine/Time.hpp"
#include "Engine/Transform.hpp"
#include "Pemble/Tiles/Sounds/VaulaEventsEnums.hpp"

namespace Pemble::Tiles {

namespace {

using Vaula::Common::VaulaEventsEnums;

// Squared distance below which a move target counts as the current value.
constexpr float SameValueSquared = 9.9999994e-11f;
// Dot product above which a rotation target counts as the current rotation.
constexpr float SameRotationDot = 0.99999899f;

// The callers come here only while duration is above a timer that starts at 0, so this does not
// divide by zero.
float Progress(const float timer, const float duration) {
    return std::clamp(timer / duration, 0.0f, 1.0f);
}

float LengthSquared(const Engine::Vector3& v) { return glm::dot(v, v); }

}  // namespace

void BasicPieceView::OnSelect() {
    SetOutlineState(true);
    transform().SetLocalScale(Engine::Vector3(SelectScale));
}

void BasicPieceView::OnDeselect() {
    SetOutlineState(false);
    transform().SetLocalScale(Engine::Vector3(1.0f));
}

// Takes the piece out of the physics simulation, so that forces and contacts no longer disturb the
// movement set by this view.
void BasicPieceView::OnCollect() {
    if (Engine::Rigidbody* const body = rigidbody()) {
        body->SetIsKinematic(true);
    }
    if (Engine::MeshCollider* const shape = collider()) {
        shape->SetEnabled(false);
    }
}

// Starts from the present position, so a call in mid-flight changes course without a jump. A
// target already reached starts no new move.
void BasicPieceView::SetMoveTo(const Engine::Vector3& position, const float duration) {
    const Engine::Vector3 current = transform().position();
    if (LengthSquared(position - current) < SameValueSquared) {
        return;
    }
    movePosFrom_ = current;
    movePosTo_ = position;
    moveDuration_ = duration;
    moveTimer_ = 0.0f;
}

void BasicPieceView::SetRotateTo(const Engine::Quaternion& rotation, const float duration) {
    const Engine::Quaternion current = transform().rotation();
    // For unit quaternions the dot product is the cosine of half the angle between them, so 1
    // means there is nothing to turn.
    if (glm::dot(rotation, current) > SameRotationDot) {
        return;
    }
    rotateFrom_ = current;
    rotateTo_ = rotation;
    rotateDuration_ = duration;
    rotateTimer_ = 0.0f;
}

void BasicPieceView::SetScaleTo(const Engine::Vector3& scale, const float duration) {
    const Engine::Vector3 current = transform().localScale();
    if (LengthSquared(scale - current) < SameValueSquared) {
        return;
    }
    scaleFrom_ = current;
    scaleTo_ = scale;
    scaleDuration_ = duration;
    scaleTimer_ = 0.0f;
}

// Keeps the duration already stored in moveDuration_ and, unlike SetMoveTo, accepts a target equal
// to the current position, because the removal must still happen. With a stored duration of zero
// the next step removes the piece.
void BasicPieceView::MatchAndRemove(const Engine::Vector3& position) {
    movePosFrom_ = transform().position();
    movePosTo_ = position;
    moveTimer_ = 0.0f;
    removeOnMoveDone_ = true;
}

void BasicPieceView::PlayMatchVfx() { SpawnEffect(vfxDeathBoard); }

void BasicPieceView::OnRemove() {
    // The effect takes its place from the transform, so it is spawned before the piece is
    // destroyed.
    SpawnEffect(vfxDeathPile);
    Engine::Destroy(gameObject());
}

void BasicPieceView::SetupAnim() {
    moveDoneAnims_.clear();
    for (Engine::Animation* animation : GetComponentsInChildren<Engine::Animation>(true)) {
        moveDoneAnims_.emplace_back(animation);
    }
}

void BasicPieceView::MatchRemove() { Engine::Destroy(gameObject()); }

void BasicPieceView::SpawnEffect(const std::string& templateName) const {
    if (!templateName.empty()) {
        Engine::Instantiate(templateName, transform().position(), Engine::Math::Identity());
    }
}

void BasicPieceView::FixedUpdate() {
    const float step = Engine::Time::fixedDeltaTime();
    StepPosition(step);
    if (!IsAlive()) {
        return;  // destroyed at the end of its match flight
    }
    StepRotation(step);
    StepScale(step);
}

// With a duration of 0.5 and a timer at 0.25 the piece is placed halfway. The timer is raised
// after the move, and the one step that brings it up to the duration triggers the landing, so that
// plays once per flight.
void BasicPieceView::StepPosition(const float step) {
    if (moveDuration_ > moveTimer_) {
        const float t = Progress(moveTimer_, moveDuration_);
        transform().SetPosition(movePosFrom_ + (movePosTo_ - movePosFrom_) * t);
        moveTimer_ += step;
        if (!removeOnMoveDone_ && !(moveTimer_ < moveDuration_) && !moveDoneAnims_.empty()) {
            // Arrived: the landing animations, then the landing sound.
            for (const Engine::Ref<Engine::Animation>& animation : moveDoneAnims_) {
                if (animation) {
                    animation->Play();
                }
            }
            TriggerKindSound(&PieceSoundCollection::PieceAudioEvents::OnInventoryEvent,
                             ToInt(VaulaEventsEnums::Piece_Land_Tray));
        }
    } else if (removeOnMoveDone_) {
        // Reached on a step after the flight time has run out. The sound goes first because
        // MatchRemove destroys the object.
        TriggerKindSound(&PieceSoundCollection::PieceAudioEvents::OnMergeEvent, ToInt(VaulaEventsEnums::Piece_Merge));
        MatchRemove();
    }
}

void BasicPieceView::StepRotation(const float step) {
    if (rotateDuration_ > rotateTimer_) {
        transform().SetRotation(glm::slerp(rotateFrom_, rotateTo_, Progress(rotateTimer_, rotateDuration_)));
        rotateTimer_ += step;
    }
}

void BasicPieceView::StepScale(const float step) {
    if (scaleDuration_ > scaleTimer_) {
        const float t = Progress(scaleTimer_, scaleDuration_);
        transform().SetLocalScale(scaleFrom_ + (scaleTo_ - scaleFrom_) * t);
        scaleTimer_ += step;
    }
}

}  // namespace Pemble::Tiles
