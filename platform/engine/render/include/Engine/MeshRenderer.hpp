#pragma once
// Draws the mesh of the object's MeshFilter with its materials, one pass a material
// (so an outline material added as a second one draws around the first).
#include <vector>

#include "Engine/AnimatedColor.hpp"
#include "Engine/Behaviour.hpp"
#include "Engine/Bounds.hpp"
#include "Engine/Material.hpp"
#include "Engine/Ref.hpp"

namespace Engine {

class MeshFilter;

class MeshRenderer : public Behaviour, public IAnimatedColor {
public:
    MeshRenderer() = default;

    const std::vector<MaterialPtr>& sharedMaterials() const { return sharedMaterials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    // The first material, or null.
    MaterialPtr sharedMaterial() const;
    void SetSharedMaterial(MaterialPtr material);

    // This renderer's own copies: each shared material is copied on first use, so
    // changes (a colour, a highlight) stay on this object.
    const std::vector<MaterialPtr>& materials();
    const MaterialPtr& material();
    void SetMaterials(std::vector<MaterialPtr> materials) { SetSharedMaterials(std::move(materials)); }

    bool castShadows = true;
    bool receiveShadows = true;

    // World-space box around the mesh (empty without a mesh filter).
    Bounds bounds() const;
    // The object's MeshFilter, or null; kept between calls until it is destroyed.
    const MeshFilter* meshFilter() const;

    // Colour animation drives the first material's colour.
    glm::vec4 animatedColor() const override;
    void SetAnimatedColor(const glm::vec4& color) override;

    void OnEnable() override;
    void OnDisable() override;
    Component* CloneTo(GameObject& target) const override;

    // Enabled renderers on active objects, in the order they were enabled.
    static const std::vector<MeshRenderer*>& active();

private:
    std::vector<MaterialPtr> sharedMaterials_;
    mutable Ref<MeshFilter> filter_;
    bool ownsCopies_ = false;
};

}  // namespace Engine
