#pragma once
// How a mesh is drawn: the shader kind, a base colour, an optional texture and the
// render queue that orders opaque before transparent drawing.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "Engine/Texture2D.hpp"

namespace Engine {

enum class ShaderKind {
    Unlit,    // colour × texture × vertex colour, no lighting
    Lit,      // diffuse and specular from the main light, ambient, shadows received
    Outline,  // the mesh inflated along its normals, back faces only, flat colour
};

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
// Queues from here on are transparent: drawn after the opaque ones, back to front.
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, glm::vec4 color = glm::vec4(1.0f));

    std::string name;
    ShaderKind shader;
    glm::vec4 color;
    Texture2DPtr mainTexture;
    // Emission added after lighting; a highlight brightens a piece with it.
    glm::vec3 emission{0.0f};
    float smoothness = 0.4f;
    // Outline shader only: how far the copy is pushed out along the normals, in local units.
    float outlineWidth = 0.06f;
    int renderQueue = RenderQueue::Geometry;
    bool castShadows = true;
    bool receiveShadows = true;

    bool isTransparent() const { return renderQueue >= RenderQueue::Transparent; }
    // True when both are the same in every property but colour, emission and name:
    // colour and emission are per object in an instanced draw, so such materials share
    // a draw call. Built on the member-wise ==, so a new property takes part by itself.
    bool DrawsLike(const Material& other) const;
    bool operator==(const Material&) const = default;
    // Makes the material blend with what is behind it, in the transparent queue.
    void SetTransparent(bool transparent);

    static std::shared_ptr<Material> CreateLit(const glm::vec4& color);
    static std::shared_ptr<Material> CreateUnlit(const glm::vec4& color);
    static std::shared_ptr<Material> CreateOutline(const glm::vec4& color, float width = 0.06f);
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace Engine
