#include "Engine/UI/Sprite.hpp"

#include <Engine/RenderSystem.hpp>
#include <Runtime/Exceptions.hpp>

namespace Engine::UI {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture2D> texture, std::string name,
                                       const float pixelsPerUnit) {
    if (!texture) {
        throw Runtime::ArgumentNullException("A sprite needs a texture.", "texture");
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    const auto width = static_cast<float>(texture->width());
    const auto height = static_cast<float>(texture->height());
    sprite->rect = Rect(0.0f, 0.0f, width, height);
    sprite->textureSize = Vector2(width, height);
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->image = std::move(texture);
    return sprite;
}

// The installed renderer backend names (and uploads) textures; headless, the texture's
// id stands in so that drawing records still tell pictures apart.
TextureHandle Sprite::HandleForPainting() const {
    if (!image) {
        return texture;
    }
    RenderBackend* const backend = RenderSystem::Instance().backend();
    return backend != nullptr ? backend->UiTexture(*image) : image->id();
}

}  // namespace Engine::UI
