/*
 * Builds materials and changes their state. The factories fix the shader and set the few fields
 * that differ from the defaults. DrawsLike compares two materials while leaving some fields out.
 */
#include "Engine/Material.hpp"

namespace Engine {

Material::Material(ShaderKind shaderKind, glm::vec4 baseColor) : shader(shaderKind), color(baseColor) {}

bool Material::DrawsLike(const Material& other) const {
    // A kept copy (main thread only): its name keeps its capacity, so this allocates
    // nothing once warm.
    static Material like;
    // Taking name, color and emission from other makes those three equal by construction, so only
    // the remaining fields that operator== looks at can make the result false.
    like = *this;
    like.name = other.name;
    like.color = other.color;
    like.emission = other.emission;
    return like == other;
}

void Material::SetTransparent(bool transparent) {
    // An unchanged state returns early, so a castShadows value set by hand survives a repeated
    // call.
    if (transparent == isTransparent()) {
        return;
    }
    renderQueue = transparent ? RenderQueue::Transparent : RenderQueue::Geometry;
    castShadows = !transparent;
}

std::shared_ptr<Material> Material::CreateLit(const glm::vec4& color) {
    return std::make_shared<Material>(ShaderKind::Lit, color);
}

std::shared_ptr<Material> Material::CreateUnlit(const glm::vec4& color) {
    return std::make_shared<Material>(ShaderKind::Unlit, color);
}

std::shared_ptr<Material> Material::CreateOutline(const glm::vec4& color, float width) {
    auto material = std::make_shared<Material>(ShaderKind::Outline, color);
    material->outlineWidth = width;
    material->castShadows = false;
    material->receiveShadows = false;
    return material;
}

}  // namespace Engine
