/*
 * Turns collider settings into Bullet shapes and tells the physics world when they change. A
 * collider registers on construction, and its setters store the value first and then go through
 * ShapeChanged, which has the world rebuild the whole object. BuildShape fills a ShapeBundle for
 * the scale it is given. The offset in center_ is not applied there, so whoever places the shape
 * has to add it.
 */
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>

#include <Runtime/Exceptions.hpp>

#include "Engine/BoxCollider.hpp"
#include "Engine/CapsuleCollider.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/MeshCollider.hpp"
#include "Engine/SphereCollider.hpp"
#include "PhysicsWorld.hpp"

namespace Engine {

using Detail::PhysicsWorld;
using Detail::ShapeBundle;

// --- Collider ---

Collider::Collider() { PhysicsWorld::Get().Register(*this); }

Collider::~Collider() {
    // Normally gone already (OnMarkedDestroyed); never touch the object from here.
    if (registered_) {
        // With attached_ cleared, ShapeChanged and attachedRigidbody no longer reach for
        // gameObject().
        attached_ = false;
        PhysicsWorld::Get().Unregister(*this);
    }
}

void Collider::OnMarkedDestroyed() { PhysicsWorld::Get().Unregister(*this); }

// A collider that is not yet attached has no object to rebuild, so setters called that early only
// store their value.
void Collider::ShapeChanged() {
    if (registered_ && attached_) {
        PhysicsWorld::Get().Rebuild(gameObject());
    }
}

void Collider::SetEnabled(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        ShapeChanged();
    }
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ != trigger) {
        isTrigger_ = trigger;
        ShapeChanged();
    }
}

// The body_ pointer wins, then the proxy's answer, which counts even when it is nullptr. The
// component lookup is the last resort and needs an attached collider, because it goes through the
// object.
Rigidbody* Collider::attachedRigidbody() const {
    if (body_ != nullptr) {
        return body_;
    }
    if (proxy_ != nullptr) {
        return proxy_->follow;
    }
    if (!attached_) {
        return nullptr;
    }
    Rigidbody* const body = gameObject().GetComponent<Rigidbody>();
    return body;
}

Bounds Collider::bounds() const {
    PhysicsWorld::Get().Flush();
    return PhysicsWorld::Get().BoundsOf(*this);
}

// --- Box ---

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

// Bullet boxes take half extents, and abs keeps them positive for mirrored scales: size (2, 1, 4)
// at scale (1, -2, 1) gives (1, 1, 2).
void BoxCollider::BuildShape(ShapeBundle& bundle, const Vector3& scale) const {
    const Vector3 half = glm::abs(size_ * scale) * 0.5f;
    bundle.shape = std::make_unique<btBoxShape>(Detail::ToBt(half));
}

// --- Sphere ---

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::BuildShape(ShapeBundle& bundle, const Vector3& scale) const {
    const float largest = std::max({scale.x, scale.y, scale.z});
    bundle.shape = std::make_unique<btSphereShape>(std::abs(radius_) * largest);
}

// --- Capsule ---

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

// 0, 1 and 2 stand for the x, y and z axis. A bad value throws before anything is stored, so the
// old shape stays.
void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        throw Runtime::ArgumentOutOfRangeException("Capsule direction must be 0, 1 or 2.", "direction");
    }
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider::BuildShape(ShapeBundle& bundle, const Vector3& scale) const {
    const int a = direction_;
    const float along = scale[a];
    const float across = std::max(scale[(a + 1) % 3], scale[(a + 2) % 3]);
    const float radius = std::abs(radius_) * across;
    // height_ includes both round ends, while Bullet wants only the straight part between them.
    // Height 2 and radius 0.5 at scale 1 leave 1; a capsule shorter than its two radii becomes a
    // sphere.
    const float straight = std::max(0.0f, std::abs(height_) * along - 2.0f * radius);
    switch (direction_) {
        case 0:
            bundle.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
            break;
        case 2:
            bundle.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
            break;
        default:
            bundle.shape = std::make_unique<btCapsuleShape>(radius, straight);
            break;
    }
}

// --- Mesh ---

void MeshCollider::SetSharedMesh(MeshPtr mesh) {
    sharedMesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex_ != convex) {
        convex_ = convex;
        ShapeChanged();
    }
}

void MeshCollider::BuildShape(ShapeBundle& bundle, const Vector3& scale) const {
    if (sharedMesh_ != nullptr) {
        // Noted before the empty check, so a mesh without vertices also counts as built at this
        // version.
        const_cast<MeshCollider*>(this)->builtVersion_ = sharedMesh_->version();
    }
    if (sharedMesh_ == nullptr || sharedMesh_->vertexCount() == 0) {
        // No mesh yet: a shape that touches nothing.
        bundle.shape = std::make_unique<btCompoundShape>();
        return;
    }
    // Fewer than three indices make no triangle to build a tree from, so such a mesh falls back to
    // a hull as well.
    if (convex_ || forceConvex_ || sharedMesh_->triangles().size() < 3) {
        const float margin = CONVEX_DISTANCE_MARGIN;
        const std::vector<btVector3>& points = PhysicsWorld::Get().hulls().Points(*sharedMesh_, scale, margin);
        auto hull = std::make_unique<btConvexHullShape>();
        for (const btVector3& point : points) {
            hull->addPoint(point, false);
        }
        hull->recalcLocalAabb();
        // Must be the margin passed to Points, which moved the points in by that amount; another
        // value would make the collider too large or too small.
        hull->setMargin(margin);
        bundle.shape = std::move(hull);
        return;
    }
    auto triangles = std::make_unique<btTriangleMesh>();
    const auto& vertices = sharedMesh_->vertices();
    const auto& indices = sharedMesh_->triangles();
    // Leftover indices that do not fill a triangle are dropped: 7 indices give 2 triangles.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3 a = vertices[indices[i]] * scale;
        const glm::vec3 b = vertices[indices[i + 1]] * scale;
        const glm::vec3 c = vertices[indices[i + 2]] * scale;
        triangles->addTriangle(Detail::ToBt(a), Detail::ToBt(b), Detail::ToBt(c), false);
    }
    bundle.shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    // The Bullet shape only points at the triangle data, so the bundle has to keep it alive as
    // long as the shape.
    bundle.triangles = std::move(triangles);
}

}  // namespace Engine
