/*
 * Carries an instantiated item to a destination in coroutine legs: a scattered start, an optional
 * spread, an optional hold, then the flight that ends in the arrival callback and destruction.
 * CreateSequence runs both moving legs and reads the item's position when it begins, so the flight
 * continues from where the spread stopped. CreateIntervalSequence is an independent repeating
 * timer, and the other two methods are plain vector helpers.
 */
#include "Pemble/Shared/UI/ItemStreamComponent.hpp"

#include <Engine/Templates.hpp>
#include <Engine/Time.hpp>
#include <Engine/Transform.hpp>

#include <algorithm>
#include <limits>

#include "Pemble/Shared/UI/VectorUtil.hpp"

namespace Pemble::Shared {

namespace {

// Below this squared distance start and destination count as the same point.
constexpr float SamePointSqrDistance = 9.9999994e-11f;

float Clamp01(const float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

Engine::Routine ItemStreamComponent::SpawnStreamItem(std::string itemTemplate, Engine::Transform* parent,
                                                     Engine::Vector3 startPosition, Engine::Vector3 endPosition,
                                                     ObjectAction onCreate, Action onArrive) {
    Engine::GameObject& item = Engine::Instantiate(itemTemplate, parent);
    item.SetActive(true);
    if (onCreate) {
        onCreate(item);
    }
    const Engine::Ref<Engine::GameObject> itemRef(item);

    // Runs after onCreate, so a position set by that callback is overwritten. The scatter reaches
    // at most 0.4 in x and 0.2 in y.
    const Engine::Vector3 spreadStart = VectorUtil::GetOvalPosition(startPosition, Engine::Vector2(0.4f, 0.2f), 0.0f);
    itemRef->transform().SetPosition(spreadStart);

    if (spreadWayPoint.duration > 0.0f) {
        const Engine::Vector3 spreadPoint = VectorUtil::GetCircleEdgeAnglePosition(spreadStart, spreadRadius, 180.0f, 180.0f);
        co_yield CreateSequence(itemRef, spreadPoint, spreadWayPoint.duration, nullptr, false, spreadWayPoint.moveCurveX,
                                spreadWayPoint.moveCurveY, spreadWayPoint.scaleCurve);
    }
    if (holdDuration > 0.0f) {
        co_yield Engine::WaitForSeconds{holdDuration};
    }
    co_yield CreateSequence(itemRef, endPosition, flyWayPoint.duration, std::move(onArrive), true, flyWayPoint.moveCurveX,
                            flyWayPoint.moveCurveY, flyWayPoint.scaleCurve);
}

Engine::Routine ItemStreamComponent::CreateSequence(Engine::Ref<Engine::GameObject> itemInstance,
                                                    Engine::Vector3 destination, float duration, Action onArrive,
                                                    bool destroy, std::optional<Engine::AnimationCurve> moveX,
                                                    std::optional<Engine::AnimationCurve> moveY,
                                                    std::optional<Engine::AnimationCurve> scaleCurve) {
    const Engine::AnimationCurve curveX = moveX.value_or(flyWayPoint.moveCurveX);
    const Engine::AnimationCurve curveY = moveY.value_or(flyWayPoint.moveCurveY);
    const Engine::AnimationCurve curveScale = scaleCurve.value_or(flyWayPoint.scaleCurve);

    const Engine::Vector3 start = itemInstance->transform().position();
    float timer = 0.0f;
    if (duration > 0.0f) {
        const Engine::Vector3 delta = destination - start;
        // An item already at its destination still waits out the duration, with position and scale
        // left alone.
        const bool moves = delta.x * delta.x + delta.y * delta.y + delta.z * delta.z >= SamePointSqrDistance;
        // With duration 1 and frames of 0.3, t takes 0, 0.3, 0.6 and 0.9, then 1.2 ends the loop.
        // The scale keeps its value from t = 0.9, as only the position is completed afterwards.
        while (timer <= duration) {
            const float t = timer / duration;
            if (moves) {
                Engine::Transform& transform = itemInstance->transform();
                // Clamping keeps x and y between start and destination even where a curve
                // overshoots; z ignores the curves and moves linearly.
                transform.SetPosition({start.x + delta.x * Clamp01(curveX.Evaluate(t)),
                                       start.y + delta.y * Clamp01(curveY.Evaluate(t)),
                                       start.z + Clamp01(t) * delta.z});
                const float scale = curveScale.Evaluate(t);
                transform.SetLocalScale({scale, scale, scale});
            }
            timer += Engine::Time::deltaTime();
            co_yield nullptr;
        }
    }
    // Lands exactly on the destination whatever the last t was; a duration of zero or less jumps
    // straight here.
    itemInstance->transform().SetPosition(destination);
    if (onArrive) {
        onArrive();
    }
    // onArrive has run by now and may have destroyed the item, hence the test.
    if (destroy && itemInstance) {
        Engine::Destroy(*itemInstance);
    }
}

// The first callback comes after a full interval, not at once. onComplete is never called here: it
// is handed to the last callback, which decides when to run it, and the earlier ones get an empty
// Action.
Engine::Routine ItemStreamComponent::CreateIntervalSequence(float intervalTime, int instanceCount,
                                                            std::function<void(Action)> callback, Action onComplete) {
    float timer = 0.0f;
    int count = 0;
    while (count < instanceCount) {
        timer += Engine::Time::deltaTime();
        if (timer >= intervalTime) {
            if (callback) {
                callback(count + 1 == instanceCount ? onComplete : Action());
            }
            // Time beyond the interval is dropped: at 0.1 with frames of 0.04 it fires every 0.12,
            // and never twice in a frame.
            timer = 0.0f;
            ++count;
        }
        co_yield nullptr;
    }
}

// Changes the vector in place and returns the same one. Each point is projected onto the plane
// through the origin, then shifted by planePosition; the normal need not have unit length. Point
// (1, 2, 5) with normal (0, 0, 2) loses 2 * (10 / 4) = 5 in z, and position (0, 0, 3) then gives
// (1, 2, 3).
std::vector<Engine::Vector3>& ItemStreamComponent::ProjectOnPlane(std::vector<Engine::Vector3>& points,
                                                                  Engine::Vector3 planeNormal,
                                                                  const Engine::Vector3 planePosition) {
    if (planeNormal == Engine::Vector3(0.0f)) {
        planeNormal = Engine::Vector3(0.0f, 0.0f, 1.0f);
    }
    const float sqrLength = glm::dot(planeNormal, planeNormal);
    for (Engine::Vector3& point : points) {
        if (sqrLength >= std::numeric_limits<float>::min()) {
            point -= planeNormal * (glm::dot(point, planeNormal) / sqrLength);
        }
        point += planePosition;
    }
    return points;
}

Engine::Vector3 ItemStreamComponent::ConvertToRewardAnimSpace(Engine::Vector3 position) {
    position.z = -3.5f;
    return position;
}

}  // namespace Pemble::Shared
