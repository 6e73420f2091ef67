/*
 * Answers ray, sphere and overlap queries against the Bullet world and passes settings and
 * stepping on to PhysicsWorld. A query limits its length, flushes the world, runs a Bullet test
 * with one of the callbacks below and turns what the callback kept into colliders or RaycastHits.
 * The callbacks share one filter for layers and triggers, and they find colliders through the
 * PhysicsOwner stored in each Bullet object's user pointer.
 */
#include "Engine/Physics.hpp"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <Runtime/Exceptions.hpp>

#include "Engine/Collider.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Transform.hpp"
#include "PhysicsWorld.hpp"

namespace Engine {

using Detail::FromBt;
using Detail::PhysicsOwner;
using Detail::PhysicsWorld;
using Detail::ToBt;

namespace {

// Casts longer than this are cut short; Bullet's boxes overflow on "infinite" rays.
constexpr float kLongestCast = 1.0e5f;

// UseGlobal leaves the switch and reads the world's flag at the time of the query, so a change to
// the flag counts from the next query on.
bool HitsTriggers(QueryTriggerInteraction triggers) {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        case QueryTriggerInteraction::UseGlobal:
            break;
    }
    return PhysicsWorld::Get().queriesHitTriggers;
}

void CheckLayer(int layer, const char* name) {
    if (layer < 0 || layer >= LayerMask::LayerCount) {
        throw Runtime::ArgumentOutOfRangeException("Layer numbers must be between 0 and 31.", name);
    }
}

// The cast cannot be checked, so a user pointer in this world must be a PhysicsOwner or null. The
// ray and sweep callbacks dereference the result directly and need one that is set.
const PhysicsOwner* OwnerOf(const btCollisionObject* object) {
    return static_cast<const PhysicsOwner*>(object->getUserPointer());
}

// Which part of a compound body a hit landed on (-1 when the shape is not a compound).
int PartOf(const PhysicsOwner& owner, const btCollisionWorld::LocalShapeInfo* info) {
    // For a compound, Bullet reports shape part -1 and puts the child's number in the triangle
    // index, so a hit on the third collider gives 2. A triangle mesh reports a real shape part,
    // and its index is a triangle that must not be taken for a collider.
    if (info == nullptr || owner.colliders.size() < 2 || info->m_shapePart != -1) {
        return -1;
    }
    return info->m_triangleIndex;
}

// Writes to hit only when a collider is found; on false the caller's hit is left as it was.
bool FillHit(const btCollisionObject* object, int part, const Vector3& point, const Vector3& normal, float distance,
             RaycastHit& hit) {
    const PhysicsOwner* const owner = OwnerOf(object);
    Collider* const collider = owner != nullptr ? owner->ColliderAt(part) : nullptr;
    if (collider == nullptr) {
        return false;
    }
    hit.collider = collider;
    hit.rigidbody = collider->attachedRigidbody();
    hit.transform = hit.rigidbody != nullptr ? &hit.rigidbody->transform() : &collider->transform();
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    return true;
}

// Used from needsCollision, which Bullet asks before the exact shape test, so filtered objects
// skip that work.
struct QueryFilter {
    std::int32_t mask;
    bool triggers;
    bool Sees(const btBroadphaseProxy* proxy) const { return PhysicsWorld::QuerySees(*proxy, mask, triggers); }
};

// The nearest ray hit; a ray starting inside a collider ignores it.
struct NearestRay final : btCollisionWorld::ClosestRayResultCallback {
    NearestRay(const btVector3& from, const btVector3& to, QueryFilter filter_)
        : ClosestRayResultCallback(from, to), filter(filter_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Sees(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Returning the current fraction without calling the base leaves the search range as it
        // was, so a collider farther along can still be found.
        if (result.m_hitFraction <= 0.0f) {
            return m_closestHitFraction;
        }
        // The shape info is only there during this call, so the part is read now. Bullet reports
        // hits no farther than the closest so far, and the base stores each of them, so part and
        // stored object belong to the same hit.
        part = PartOf(*OwnerOf(result.m_collisionObject), result.m_localShapeInfo);
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    QueryFilter filter;
    int part = -1;
};

// The nearest sweep hit; colliders the sphere starts in are ignored.
struct NearestSweep final : btCollisionWorld::ClosestConvexResultCallback {
    NearestSweep(const btVector3& from, const btVector3& to, QueryFilter filter_)
        : ClosestConvexResultCallback(from, to), filter(filter_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Sees(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // A fraction of 0 means the sphere already touches the collider at the start.
        // SphereCastAll finds those with a separate overlap test.
        if (result.m_hitFraction <= 0.0f) {
            return m_closestHitFraction;
        }
        part = PartOf(*OwnerOf(result.m_hitCollisionObject), result.m_localShapeInfo);
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    QueryFilter filter;
    int part = -1;
};

struct SweepHit {
    const btCollisionObject* object;
    int part;
    float fraction;
    Vector3 point;
    Vector3 normal;
};

// Every sweep hit, nearest per object part.
struct AllSweep final : btCollisionWorld::ConvexResultCallback {
    explicit AllSweep(QueryFilter filter_) : filter(filter_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Sees(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 normal = result.m_hitNormalLocal;
        // A normal given in the object's own frame is turned by its rotation; otherwise hits on
        // rotated bodies would report a wrong direction.
        if (!normalInWorldSpace) {
            normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
        }
        // Despite its name, m_hitPointLocal is already a world position; Bullet's own closest-hit
        // callback uses it that way too.
        hits.push_back(SweepHit{result.m_hitCollisionObject,
                                PartOf(*OwnerOf(result.m_hitCollisionObject), result.m_localShapeInfo),
                                result.m_hitFraction, FromBt(result.m_hitPointLocal), FromBt(normal)});
        // The fraction is never lowered here, so Bullet keeps reporting hits behind the nearest
        // one. One collider may appear several times; SphereCastAll sorts that out.
        return m_closestHitFraction;
    }
    QueryFilter filter;
    std::vector<SweepHit> hits;
};

// Colliders touching a query object (contact distance 0 or less).
struct Touching final : btCollisionWorld::ContactResultCallback {
    Touching(const btCollisionObject* query_, QueryFilter filter_) : query(query_), filter(filter_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Sees(proxy); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        // Bullet can also report pairs that are close but still apart, with a positive distance.
        if (point.getDistance() > 0.0f) {
            return 0.0f;
        }
        // Bullet may pass the pair in either order, so the query object has to be looked for on
        // both sides.
        const bool firstIsQuery = wrap0->getCollisionObject() == query;
        const btCollisionObject* const other = firstIsQuery ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        const int index = firstIsQuery ? index1 : index0;
        const PhysicsOwner* const owner = OwnerOf(other);
        if (owner == nullptr) {
            return 0.0f;
        }
        // With a single collider the index can be a triangle number, so -1 is passed instead. Only
        // a body with several colliders uses it as a child number.
        Collider* const collider = owner->ColliderAt(owner->colliders.size() > 1 ? index : -1);
        // One collider can give several contact points, but it is listed once.
        if (collider != nullptr && std::find(found.begin(), found.end(), collider) == found.end()) {
            found.push_back(collider);
        }
        return 0.0f;
    }
    const btCollisionObject* query;
    QueryFilter filter;
    std::vector<Collider*> found;
};

// Does not flush the world, so callers do that first. The probe is never added to the world, and a
// negative radius counts as 0. Sorting by instance ID makes the order independent of the order in
// which Bullet finds the contacts.
std::vector<Collider*> TouchingSphere(const Vector3& center, float radius, QueryFilter filter) {
    btSphereShape sphere(std::max(radius, 0.0f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Touching callback(&probe, filter);
    PhysicsWorld::Get().bullet().contactTest(&probe, callback);
    std::sort(callback.found.begin(), callback.found.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    // A member of a local object is not moved on return by itself; without std::move the vector
    // would be copied.
    return std::move(callback.found);
}

// An infinite distance becomes 100000 and a negative one 0, which the casts treat as no hit.
float CastLength(float maxDistance) { return std::clamp(maxDistance, 0.0f, kLongestCast); }

}  // namespace

// --- Settings ---

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const Vector3& gravity) { PhysicsWorld::Get().SetGravity(gravity); }
bool Physics::queriesHitTriggers() noexcept { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) noexcept { PhysicsWorld::Get().queriesHitTriggers = hit; }

const PhysicsSettings& Physics::settings() noexcept { return PhysicsWorld::Get().settings(); }

void Physics::SetSettings(const PhysicsSettings& settings) {
    // All five values are checked before any is applied, so one bad value leaves the current
    // settings whole. The isfinite test also catches NaN, which would pass the comparison with 0.
    const auto check = [](float value, const char* name) {
        if (!std::isfinite(value) || value < 0.0f) {
            throw Runtime::ArgumentOutOfRangeException("Physics settings must be finite and not negative.", name);
        }
    };
    check(settings.friction, "friction");
    check(settings.rollingFriction, "rollingFriction");
    check(settings.sleepLinearVelocity, "sleepLinearVelocity");
    check(settings.sleepAngularVelocity, "sleepAngularVelocity");
    check(settings.sleepTime, "sleepTime");
    PhysicsWorld::Get().SetSettings(settings);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    CheckLayer(layer1, "layer1");
    CheckLayer(layer2, "layer2");
    PhysicsWorld::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    CheckLayer(layer1, "layer1");
    CheckLayer(layer2, "layer2");
    return PhysicsWorld::Get().GetIgnoreLayerCollision(layer1, layer2);
}

// --- Raycast ---

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::int32_t layerMask, QueryTriggerInteraction triggers) {
    const float length = CastLength(maxDistance);
    // A zero direction cannot be normalised; it would put NaN into the ray. The caller's hit stays
    // unchanged.
    if (glm::length(direction) <= 0.0f || length <= 0.0f) {
        return false;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Flush();
    // Only the direction's orientation counts: (0, 0, 5) with a maxDistance of 10 still ends 10
    // units away.
    const Vector3 unit = glm::normalize(direction);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * length);
    NearestRay callback(from, to, QueryFilter{layerMask, HitsTriggers(triggers)});
    world.bullet().rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return false;
    }
    // The fraction refers to the shortened ray, so it is multiplied by length and not by
    // maxDistance. With an infinite maxDistance, a fraction of 0.001 means 100 units.
    return FillHit(callback.m_collisionObject, callback.part, FromBt(callback.m_hitPointWorld),
                   glm::normalize(FromBt(callback.m_hitNormalWorld)), callback.m_closestHitFraction * length, hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::int32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::int32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

// --- Sphere casts ---

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, std::int32_t layerMask, QueryTriggerInteraction triggers) {
    const float length = CastLength(maxDistance);
    if (glm::length(direction) <= 0.0f || length <= 0.0f || radius <= 0.0f) {
        // A sphere without size is cast as a ray, and Raycast then repeats the checks on direction
        // and length itself.
        return radius <= 0.0f ? Raycast(origin, direction, hit, maxDistance, layerMask, triggers) : false;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Flush();
    const Vector3 unit = glm::normalize(direction);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    NearestSweep callback(from.getOrigin(), to.getOrigin(), QueryFilter{layerMask, HitsTriggers(triggers)});
    const btSphereShape sphere(radius);
    world.bullet().convexSweepTest(&sphere, from, to, callback);
    if (!callback.hasHit()) {
        return false;
    }
    // The distance is how far the sphere's centre travels, not how far away the contact point is.
    // A sphere of radius 1 that starts at x = 0 and meets a wall at x = 10 head-on reports a
    // distance of about 9 and a point at x = 10.
    return FillHit(callback.m_hitCollisionObject, callback.part, FromBt(callback.m_hitPointWorld),
                   glm::normalize(FromBt(callback.m_hitNormalWorld)), callback.m_closestHitFraction * length, hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, std::int32_t layerMask,
                         QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

// Works in two passes over the same filter and radius: an overlap test for colliders touched at
// the start, then a sweep for those along the way. The overlap hits go in first, so the sweep
// cannot add the same collider again.
std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, std::int32_t layerMask,
                                               QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    const float length = CastLength(maxDistance);
    if (glm::length(direction) <= 0.0f || length <= 0.0f) {
        return hits;
    }
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Flush();
    const Vector3 unit = glm::normalize(direction);
    const QueryFilter filter{layerMask, HitsTriggers(triggers)};
    // Unlike SphereCast, a radius of 0 or less is raised to a tiny sphere here instead of
    // switching to a ray.
    const float castRadius = std::max(radius, 1.0e-4f);

    // Colliders the sphere starts in: distance 0, point at the origin, normal against the cast.
    const std::vector<Collider*> inside = TouchingSphere(origin, castRadius, filter);
    for (Collider* collider : inside) {
        RaycastHit hit;
        hit.collider = collider;
        hit.rigidbody = collider->attachedRigidbody();
        hit.transform = hit.rigidbody != nullptr ? &hit.rigidbody->transform() : &collider->transform();
        // This is the world's origin, not the start of the cast, so the point of such a hit is no
        // contact position. The distance keeps its default of 0.
        hit.point = Vector3(0.0f);
        hit.normal = -unit;
        hits.push_back(hit);
    }

    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    AllSweep callback(filter);
    const btSphereShape sphere(castRadius);
    world.bullet().convexSweepTest(&sphere, from, to, callback);
    // The check for known colliders below keeps the first hit it meets, so the nearest must come
    // first: of fractions 0.6 and 0.3 on one collider, 0.3 stays.
    std::sort(callback.hits.begin(), callback.hits.end(),
              [](const SweepHit& a, const SweepHit& b) { return a.fraction < b.fraction; });
    for (const SweepHit& sweep : callback.hits) {
        RaycastHit hit;
        if (!FillHit(sweep.object, sweep.part, sweep.point, glm::normalize(sweep.normal), sweep.fraction * length, hit)) {
            continue;
        }
        // One hit per collider: the nearest, and none for those the sphere starts in.
        const bool known = std::any_of(hits.begin(), hits.end(),
                                       [&](const RaycastHit& other) { return other.collider == hit.collider; });
        if (!known) {
            hits.push_back(hit);
        }
    }
    // Being stable, the sort keeps the overlap hits in instance ID order and ahead of any sweep
    // hit that also has distance 0.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, std::int32_t layerMask,
                                               QueryTriggerInteraction triggers) {
    return SphereCastAll(ray.origin, radius, ray.direction, maxDistance, layerMask, triggers);
}

// --- Overlaps ---

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, std::int32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    // TouchingSphere relies on this flush, and it has to come before the search.
    PhysicsWorld::Get().Flush();
    return TouchingSphere(center, radius, QueryFilter{layerMask, HitsTriggers(triggers)});
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int size,
                                   std::int32_t layerMask, QueryTriggerInteraction triggers) {
    if (results == nullptr || size <= 0) {
        return 0;
    }
    // The search still fills a vector of its own, which is then copied to the caller's array.
    const std::vector<Collider*> found = OverlapSphere(center, radius, layerMask, triggers);
    // When more colliders are found than fit, those with the lowest instance IDs are kept: 5 found
    // with size 3 gives the first 3. Slots past the returned count are not written.
    const int count = std::min(size, static_cast<int>(found.size()));
    std::copy_n(found.begin(), count, results);
    return count;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                   std::int32_t layerMask, QueryTriggerInteraction triggers) {
    // An empty span has size 0 and so ends in the early return of 0, whatever its data pointer is.
    return OverlapSphereNonAlloc(center, radius, results.data(), static_cast<int>(results.size()), layerMask,
                                 triggers);
}

// --- Stepping ---

void Physics::Simulate(float step) { PhysicsWorld::Get().Step(step); }

void Physics::SyncTransforms() { PhysicsWorld::Get().Prepare(); }

void Physics::Reset() { PhysicsWorld::Get().ResetSettings(); }

}  // namespace Engine
