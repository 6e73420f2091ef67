#pragma once
// A collider shaped like a mesh: with `convex`, the convex hull of its vertices (may
// move with a dynamic body); otherwise its triangles (static or kinematic only: on a
// dynamic body a concave mesh collider is used as its convex hull, with a warning).
// A hull keeps at most 32 points: a finely shaded mesh gets a simplified hull that keeps
// the mesh's box and its outline within a few percent, built once per mesh and scale.
// Editing the mesh (a new version) rebuilds the shape before the next step.
#include "Engine/Collider.hpp"
#include "Engine/Mesh.hpp"

namespace Engine {

class MeshCollider : public Collider {
public:
    const MeshPtr& sharedMesh() const noexcept { return sharedMesh_; }
    void SetSharedMesh(MeshPtr mesh);
    bool convex() const noexcept { return convex_; }
    void SetConvex(bool convex);

protected:
    void BuildShape(Detail::ShapeBundle& bundle, const Vector3& scale) const override;
    bool shapeOutdated() const override { return sharedMesh_ != nullptr && sharedMesh_->version() != builtVersion_; }

private:
    friend class Detail::PhysicsWorld;
    MeshPtr sharedMesh_;
    std::uint64_t builtVersion_ = 0;
    bool convex_ = false;
    bool forceConvex_ = false;  // set by the world for a concave mesh on a dynamic body
};

}  // namespace Engine
