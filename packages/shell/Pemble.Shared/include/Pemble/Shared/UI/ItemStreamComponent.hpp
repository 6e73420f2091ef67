#pragma once
// ItemStreamComponent: the flight of reward items: each item spreads out from where it
// appears, holds, then flies to its destination along per-axis curves. Every operation
// returns an engine routine for the caller to start.
#include <Engine/AnimationCurve.hpp>
#include <Engine/Behaviour.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Math.hpp>
#include <Engine/Ref.hpp>
#include <Engine/Routine.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Pemble::Shared {

// One stage of an item's flight; the curves run over 0..1.
struct Waypoint {
    float duration = 0.0f;
    Engine::AnimationCurve moveCurveX;
    Engine::AnimationCurve moveCurveY;
    Engine::AnimationCurve scaleCurve;
};

class ItemStreamComponent : public Engine::Behaviour {
public:
    Waypoint spreadWayPoint;
    Waypoint flyWayPoint;
    float holdDuration = 0.0f;
    float spreadRadius = 1.0f;

    using ObjectAction = std::function<void(Engine::GameObject&)>;
    using Action = std::function<void()>;

    // The whole flight of one item made from `itemTemplate` under `parent`.
    Engine::Routine SpawnStreamItem(std::string itemTemplate, Engine::Transform* parent, Engine::Vector3 startPosition,
                                    Engine::Vector3 endPosition, ObjectAction onCreate, Action onArrive);

    // Moves the item to `destination` over `duration`; missing curves come from the fly
    // waypoint. Ends on the destination exactly, then calls onArrive and destroys the
    // item when asked.
    Engine::Routine CreateSequence(Engine::Ref<Engine::GameObject> itemInstance, Engine::Vector3 destination,
                                   float duration, Action onArrive, bool destroy = true,
                                   std::optional<Engine::AnimationCurve> moveX = std::nullopt,
                                   std::optional<Engine::AnimationCurve> moveY = std::nullopt,
                                   std::optional<Engine::AnimationCurve> scaleCurve = std::nullopt);

    // Calls `callback` once per `intervalTime`, `instanceCount` times; the last call
    // receives `onComplete`, the others no action.
    static Engine::Routine CreateIntervalSequence(float intervalTime, int instanceCount,
                                                  std::function<void(Action)> callback, Action onComplete);

    // Projects each point, in place, onto the plane through the origin with the normal
    // (forward when zero), then moves it by planePosition; returns the same list.
    static std::vector<Engine::Vector3>& ProjectOnPlane(std::vector<Engine::Vector3>& points,
                                                        Engine::Vector3 planeNormal = Engine::Vector3(0.0f),
                                                        Engine::Vector3 planePosition = Engine::Vector3(0.0f));
    static Engine::Vector3 ConvertToRewardAnimSpace(Engine::Vector3 position);
};

}  // namespace Pemble::Shared
