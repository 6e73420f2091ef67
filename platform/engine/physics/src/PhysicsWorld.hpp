#pragma once
// The Bullet world behind Physics, Rigidbody and the colliders.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Engine/Collider.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/ForceMode.hpp"
#include "Engine/LayerMask.hpp"
#include "Engine/PhysicsSettings.hpp"
#include "Engine/Rigidbody.hpp"
#include "Engine/Ref.hpp"
#include "HullCache.hpp"

namespace Engine::Detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// A built shape with what it references (child shapes, triangle data).
struct ShapeBundle {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> triangles;
    std::vector<ShapeBundle> parts;  // children of a compound
};

// The user pointer of every Bullet object in the world.
struct PhysicsOwner {
    Rigidbody* rigidbody = nullptr;   // the body this object is or follows
    std::vector<Collider*> colliders;  // compound child index -> collider; one entry otherwise
    std::uint64_t order = 0;           // creation order of the first collider, for stable results
    int layer = 0;
    bool trigger = false;
    bool moving = false;               // has a rigidbody (dynamic or kinematic)
    bool dynamic = false;              // moving and not kinematic

    Collider* ColliderAt(int childIndex) const {
        if (colliders.empty()) {
            return nullptr;
        }
        if (childIndex >= 0 && childIndex < static_cast<int>(colliders.size())) {
            return colliders[static_cast<std::size_t>(childIndex)];
        }
        return colliders.front();
    }
};

// A Rigidbody in the world.
struct BodyProxy {
    PhysicsOwner owner;
    ShapeBundle shape;
    std::unique_ptr<btRigidBody> body;
    bool compound = false;
    Vector3 builtScale{1.0f};  // the object's world scale the shapes were built at
    Vector3 syncedPosition{0.0f};
    Quaternion syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition{0.0f};
    Quaternion moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A static or trigger collider with its own Bullet object.
struct ColliderProxy {
    PhysicsOwner owner;
    ShapeBundle shape;
    std::unique_ptr<btCollisionObject> object;
    Vector3 builtScale{1.0f};
    Vector3 syncedPosition{0.0f};
    Quaternion syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 offset{0.0f};  // the collider's centre at the object's scale, local space
    Rigidbody* follow = nullptr;  // a trigger riding on a body
};

// A trigger pair touching after a step, by collider creation order.
struct TriggerPair {
    std::uint64_t keyA = 0;
    std::uint64_t keyB = 0;
    Ref<Collider> a;
    Ref<Collider> b;
    bool operator<(const TriggerPair& other) const {
        return keyA != other.keyA ? keyA < other.keyA : keyB < other.keyB;
    }
    bool SameAs(const TriggerPair& other) const { return keyA == other.keyA && keyB == other.keyB; }
};

class PhysicsWorld final : public IEngineSystem, private btOverlapFilterCallback {
public:
    static PhysicsWorld& Get();

    PhysicsWorld();
    ~PhysicsWorld() override;

    btDiscreteDynamicsWorld& bullet() { return *world_; }
    HullCache& hulls() { return hulls_; }

    // --- Components ---
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // Rebuilds the object's Bullet objects from its components now.
    void Rebuild(GameObject& object);

    // Builds pending and changed objects (before a step or a query).
    void Flush();
    // Flush, then rebuild objects deactivated or moved to another layer and move the
    // other Bullet objects to Transforms that changed since the last sync.
    void Prepare();
    void Step(float step);

    // Body state the components read and write.
    BodyProxy* ProxyOf(const Rigidbody& body) const { return body.proxy_; }
    void Teleport(Rigidbody& body, const Vector3& position, const Quaternion& rotation);
    void ApplyDamping(Rigidbody& body);
    Bounds BoundsOf(const Collider& collider) const;

    // --- Settings ---
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& gravity);
    bool queriesHitTriggers = true;
    const PhysicsSettings& settings() const { return settings_; }
    // Takes checked settings and applies them to everything in the world.
    void SetSettings(const PhysicsSettings& settings);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Filter for queries: enabled object of a layer in the mask, triggers as asked.
    static bool QuerySees(const btBroadphaseProxy& proxy, std::int32_t mask, bool hitTriggers);

    // --- IEngineSystem ---
    void OnFixedStep(float fixedDeltaTime) override;
    void OnReset() override;
    void Clear();
    // Gravity, collision matrix, trigger setting and layer names back to their defaults.
    void ResetSettings();

private:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

    void RemoveBody(Rigidbody& body);
    void RemoveCollider(Collider& collider);
    void BuildBody(Rigidbody& body, const std::vector<Collider*>& solids);
    void BuildColliderObject(Collider& collider, Rigidbody* follow);
    void BuildColliderShape(const Collider& collider, ShapeBundle& bundle, const Vector3& scale, bool dynamicBody);
    void Mark(GameObject& object);
    void SyncFromTransforms();
    void SyncBody(const Rigidbody& body, BodyProxy& proxy, const Transform& transform);
    void SyncStatic(ColliderProxy& proxy, const Transform& transform);
    void WriteBackTransforms();
    void FollowBodies();
    // Touching trigger pairs from the manifolds the last step recorded (stepped) or, when
    // no step ran, from every manifold in the world.
    void CollectTriggerPairs(bool stepped);
    void DispatchTriggers(bool stepped);
    // Bullet's narrow phase, noting the manifolds of pairs with a trigger on the way.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    void RefilterAll();

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    HullCache hulls_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Ref<Component>> pending_;  // constructed, not yet seen on an object
    std::vector<GameObject*> scratchObjects_;
    std::vector<TriggerPair> triggerPairs_;
    std::vector<TriggerPair> scratchPairs_;
    btManifoldArray triggerManifolds_;  // recorded by NearCallback during the step
    std::uint64_t nextOrder_ = 1;
    int triggerCount_ = 0;  // trigger objects in the world
    std::uint32_t ignoreMatrix_[LayerMask::LayerCount] = {};
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    PhysicsSettings settings_;
    float dampingStep_ = 0.0f;
    bool matrixChanged_ = false;

    friend class Engine::Collider;
};

}  // namespace Engine::Detail
