#pragma once
// Holds the mesh that the object's MeshRenderer draws.
#include "Engine/Component.hpp"
#include "Engine/Mesh.hpp"

namespace Engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;

    const MeshPtr& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(MeshPtr mesh) { sharedMesh_ = std::move(mesh); }
    // The object's own copy: the shared mesh is copied on first use, so changes made
    // through it stay on this object.
    const MeshPtr& mesh();

    Component* CloneTo(GameObject& target) const override;

private:
    MeshPtr sharedMesh_;
    bool ownsCopy_ = false;
};

}  // namespace Engine
