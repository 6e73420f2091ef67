#pragma once
// The physics world and its queries. The world is stepped in the engine's fixed step
// (Time::fixedDeltaTime) after the behaviours' FixedUpdate; trigger callbacks follow
// each step. The same fixed steps give the same results run after run.
//
// Queries see the world as of the last step, plus colliders added since. Layer masks
// select the layers a query sees; trigger colliders are seen or not as
// QueryTriggerInteraction says (UseGlobal: queriesHitTriggers, true by default).
// Casts ignore colliders the cast starts inside, except SphereCastAll, which reports
// them at distance 0 with the point at the origin and the normal against the cast.
#include <cstdint>
#include <span>
#include <vector>

#include "Engine/ForceMode.hpp"
#include "Engine/LayerMask.hpp"
#include "Engine/Math.hpp"
#include "Engine/PhysicsSettings.hpp"
#include "Engine/Ray.hpp"
#include "Engine/RaycastHit.hpp"

namespace Engine {

class Collider;

class Physics {
public:
    static constexpr float Infinity = 1.0e30f;

    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);

    static bool queriesHitTriggers() noexcept;
    static void SetQueriesHitTriggers(bool hit) noexcept;

    // Friction and sleeping (see PhysicsSettings). New settings reach the bodies and
    // colliders already in the world too. Throws ArgumentOutOfRangeException, naming the
    // field, for a negative or non-finite value; nothing changes then.
    static const PhysicsSettings& settings() noexcept;
    static void SetSettings(const PhysicsSettings& settings);

    // --- Collision matrix ---
    // Objects on the two layers pass through each other (and raise no trigger events).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // --- Casts ---
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, std::int32_t layerMask = LayerMask::AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        std::int32_t layerMask = LayerMask::AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        std::int32_t layerMask = LayerMask::AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The nearest collider a sphere of `radius` meets when swept from `origin`.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, std::int32_t layerMask = LayerMask::AllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Infinity,
                           std::int32_t layerMask = LayerMask::AllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Every collider the swept sphere meets, one hit each, nearest first.
    static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = Infinity,
                                                 std::int32_t layerMask = LayerMask::AllLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = Infinity,
                                                 std::int32_t layerMask = LayerMask::AllLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // --- Overlaps ---
    // Colliders touching or inside the sphere, in the order they were created.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                std::int32_t layerMask = LayerMask::AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into a caller-owned buffer of `size` entries: returns how many were
    // written (at most size; further colliders are not reported). Nothing is written
    // past the buffer; a null buffer or a size of 0 or less writes nothing.
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int size,
                                     std::int32_t layerMask = LayerMask::AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                     std::int32_t layerMask = LayerMask::AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // --- Stepping ---
    // Advances the world by `step` seconds and raises the trigger callbacks. The engine
    // calls it every fixed step; tests and tools may call it by hand.
    static void Simulate(float step);
    // Applies moved or scaled Transforms and changed colliders to the world now.
    static void SyncTransforms();

    // Restores the defaults (gravity, matrix, trigger setting, settings, layer names).
    static void Reset();
};

}  // namespace Engine
