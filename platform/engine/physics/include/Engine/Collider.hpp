#pragma once
// Collider: the shape of a scene object for physics and queries. On an object with a
// Rigidbody the solid colliders form that body; without one they are static. A
// trigger collider never blocks: it reports OnTriggerEnter/Stay/Exit instead.
//
// Shapes take the object's world scale when they are built (when the collider is
// added or enabled, or any of its settings change), and are built again at the new
// scale when the object's scale or a parent's changes, or what the shape was built
// from changed (a mesh collider's mesh), before the next step or Physics::SyncTransforms.
#include <cstdint>
#include <memory>

#include "Engine/Bounds.hpp"
#include "Engine/Component.hpp"
#include "Engine/Math.hpp"

namespace Engine {

class Rigidbody;

namespace Detail {
class PhysicsWorld;
struct ColliderProxy;
struct ShapeBundle;
}  // namespace Detail

class Collider : public Component {
public:
    ~Collider() override;

    // A disabled collider takes no part in physics or queries.
    bool enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);

    bool isTrigger() const noexcept { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The Rigidbody on this collider's object, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;

    // World-space box around the collider; empty (all zero) while it is not in the world.
    Bounds bounds() const;

protected:
    Collider();
    void OnMarkedDestroyed() override;

    // Settings changed: the shape is rebuilt before the next step or query.
    void ShapeChanged();

    // The Bullet shape at the object's world scale, centred on the collider's centre.
    virtual void BuildShape(Detail::ShapeBundle& bundle, const Vector3& scale) const = 0;
    // Offset of the shape from the object's origin, in the object's local space.
    virtual Vector3 shapeCenter() const { return Vector3(0.0f); }
    // True when what the built shape was made from has changed since (checked each sync).
    virtual bool shapeOutdated() const { return false; }

private:
    friend class Detail::PhysicsWorld;
    bool enabled_ = true;
    bool isTrigger_ = false;
    bool registered_ = false;
    bool attached_ = false;                    // the world has seen it on its object
    std::uint64_t order_ = 0;                  // creation order, for stable query results
    bool built_ = false;                       // in the world (own object or a body part)
    Detail::ColliderProxy* proxy_ = nullptr;  // own Bullet object (static or trigger)
    Rigidbody* body_ = nullptr;               // body whose shape holds this collider
    int childIndex_ = -1;                     // index in that body's compound, -1 when sole
};

}  // namespace Engine
