/*
 * Implements the mesh, renderer and light components that the render system reads. Enabled
 * renderers and lights enter a global list in OnEnable and leave it in OnDisable, and frame
 * building walks those lists. Meshes and materials start out shared between components; the
 * non-const accessors mesh(), materials() and material() swap in private copies on first use,
 * while the shared accessors leave sharing as it is.
 */
#include <algorithm>

#include "Engine/GameObject.hpp"
#include "Engine/Light.hpp"
#include "Engine/MeshFilter.hpp"
#include "Engine/MeshRenderer.hpp"
#include "Engine/Transform.hpp"

namespace Engine {

namespace {

// Built on first use, so it does not depend on the order in which static objects are set up. The
// pointers are not owned: OnDisable has to run before a renderer goes away.
std::vector<MeshRenderer*>& ActiveRenderers() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}

std::vector<Light*>& ActiveLights() {
    static std::vector<Light*> lights;
    return lights;
}

}  // namespace

// --- MeshFilter ---

const MeshPtr& MeshFilter::mesh() {
    // The copy happens once; ownsCopy_ makes later calls return the same mesh. Without a mesh
    // nothing is copied and the flag stays unset.
    if (sharedMesh_ && !ownsCopy_) {
        sharedMesh_ = std::make_shared<Mesh>(*sharedMesh_);
        ownsCopy_ = true;
    }
    return sharedMesh_;
}

Component* MeshFilter::CloneTo(GameObject& target) const {
    auto& copy = target.AddComponent<MeshFilter>();
    copy.sharedMesh_ = sharedMesh_;
    return &copy;
}

// --- MeshRenderer ---

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    sharedMaterials_ = std::move(materials);
    // The new materials belong to someone else, so the next materials() call must copy them.
    ownsCopies_ = false;
}

MaterialPtr MeshRenderer::sharedMaterial() const { return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front(); }

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
    if (sharedMaterials_.empty()) {
        sharedMaterials_.push_back(std::move(material));
    } else {
        sharedMaterials_.front() = std::move(material);
    }
    // One flag covers all slots. After this call materials() copies the other slots again too,
    // even if they were already private.
    ownsCopies_ = false;
}

// Null slots stay null so that indices keep their meaning. Two slots holding the same material end
// up with separate copies.
const std::vector<MaterialPtr>& MeshRenderer::materials() {
    if (!ownsCopies_) {
        for (MaterialPtr& material : sharedMaterials_) {
            if (material) {
                material = std::make_shared<Material>(*material);
            }
        }
        ownsCopies_ = true;
    }
    return sharedMaterials_;
}

const MaterialPtr& MeshRenderer::material() {
    if (sharedMaterials_.empty()) {
        sharedMaterials_.push_back(std::make_shared<Material>());
        // The new material is already private, so the flag stops materials() from copying it
        // straight away.
        ownsCopies_ = true;
    }
    return materials().front();
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = meshFilter();
    // Without a mesh the bounds shrink to a point at the object's position.
    if (filter == nullptr || !filter->sharedMesh()) {
        return Bounds{transform().position(), glm::vec3(0.0f)};
    }
    const Bounds local = filter->sharedMesh()->bounds();
    const glm::mat4 model = transform().localToWorldMatrix();
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks the sign of one axis: corner 5 is binary 101 and gives (1, -1,
        // 1). All eight corners are needed because rotation can make any of them the extreme one.
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        const glm::vec3 p = glm::vec3(model * glm::vec4(local.center + local.extents * sign, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Bounds::FromMinMax(lo, hi);
}

glm::vec4 MeshRenderer::animatedColor() const {
    const MaterialPtr first = sharedMaterial();
    return first ? first->color : glm::vec4(1.0f);
}

// Writing goes through material() and may create a private copy; animatedColor() reads the shared
// slot and does not.
void MeshRenderer::SetAnimatedColor(const glm::vec4& color) { material()->color = color; }

void MeshRenderer::OnEnable() { ActiveRenderers().push_back(this); }

void MeshRenderer::OnDisable() { std::erase(ActiveRenderers(), this); }

const MeshFilter* MeshRenderer::meshFilter() const {
    if (!filter_) {
        // The found filter is cached; while there is none, each call looks again.
        filter_ = gameObject().GetComponent<MeshFilter>();
    }
    return filter_.Get();
}

// Fields are copied by hand, so a new setting has to be added here to survive cloning. The
// materials are shared with the clone, not duplicated.
Component* MeshRenderer::CloneTo(GameObject& target) const {
    auto& copy = target.AddComponent<MeshRenderer>();
    copy.sharedMaterials_ = sharedMaterials_;
    copy.castShadows = castShadows;
    copy.receiveShadows = receiveShadows;
    copy.SetEnabled(enabled());
    return &copy;
}

const std::vector<MeshRenderer*>& MeshRenderer::active() { return ActiveRenderers(); }

// --- Light ---

glm::vec3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() { ActiveLights().push_back(this); }

void Light::OnDisable() { std::erase(ActiveLights(), this); }

Component* Light::CloneTo(GameObject& target) const {
    auto& copy = target.AddComponent<Light>();
    copy.type = type;
    copy.color = color;
    copy.intensity = intensity;
    copy.shadows = shadows;
    copy.shadowStrength = shadowStrength;
    copy.ambient = ambient;
    copy.SetEnabled(enabled());
    return &copy;
}

// The list is in order of enabling, so this is the light enabled longest. Disabling and
// re-enabling it moves it to the back.
Light* Light::FindFirst() { return ActiveLights().empty() ? nullptr : ActiveLights().front(); }

const std::vector<Light*>& Light::active() { return ActiveLights(); }

}  // namespace Engine
