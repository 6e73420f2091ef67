/*
 * Lets an image be drawn with a shader of its own in place of the one in its base material.
 */
#include "Pemble/Shared/UI/ImageWithShader.hpp"

namespace Pemble::Shared {

std::shared_ptr<Engine::UI::UiMaterial> ImageWithShader::materialForRendering() const {
    std::shared_ptr<Engine::UI::UiMaterial> base = Image::materialForRendering();
    if (!customShader.has_value() || !enableShader) {
        return base;
    }
    // Works on a copy, since the base material may be shared and a change would show elsewhere
    // too.
    auto replaced = base != nullptr ? std::make_shared<Engine::UI::UiMaterial>(*base)
                                    : std::make_shared<Engine::UI::UiMaterial>();
    replaced->shader = *customShader;
    return replaced;
}

void ImageWithShader::ResetShader() {
    // Names the base class explicitly; the override here could return the custom shader that is
    // being reset.
    const std::shared_ptr<Engine::UI::UiMaterial> base = Image::materialForRendering();
    customShader = base != nullptr ? std::optional<std::string>(base->shader) : std::nullopt;
}

}  // namespace Pemble::Shared
