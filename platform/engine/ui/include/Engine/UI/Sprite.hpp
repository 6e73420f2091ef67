#pragma once
// Sprite: a rectangle of a texture, with its size in pixels for SetNativeSize.
#include <memory>
#include <string>

#include <Engine/Texture2D.hpp>

#include "Engine/UI/Painter.hpp"

namespace Engine::UI {

struct Sprite {
    std::string name;
    // The picture: a Texture2D (kept alive by the sprite, handed to the drawing backend
    // when painted), or else a handle the backend already knows (0: none).
    std::shared_ptr<const Texture2D> image;
    TextureHandle texture = 0;
    // The sprite's area in the texture, in pixels (origin bottom-left), and the
    // texture's size, which turn into texture coordinates.
    Rect rect;
    Vector2 textureSize{1.0f, 1.0f};
    float pixelsPerUnit = 100.0f;

    // A sprite showing the whole texture. Throws ArgumentNullException for a null texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Texture2D> texture, std::string name = {},
                                          float pixelsPerUnit = 100.0f);

    bool hasTexture() const { return image != nullptr || texture != 0; }
    // The handle to paint with: the backend's name for `image`, or `texture`.
    TextureHandle HandleForPainting() const;

    Vector2 uvMin() const { return {rect.x / textureSize.x, rect.y / textureSize.y}; }
    Vector2 uvMax() const { return {rect.xMax() / textureSize.x, rect.yMax() / textureSize.y}; }
};

// A material for UI drawing: a shader name and a colour; the UI backends draw with
// the colour and hand the shader name to renderers that understand it.
struct UiMaterial {
    std::string name;
    std::string shader;
    Color color = Color::White();
};

}  // namespace Engine::UI
