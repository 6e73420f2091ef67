#pragma once
// ImageWithShader: an image whose material can be drawn with a replacement shader.
#include <Engine/UI/Image.hpp>

#include <memory>
#include <optional>
#include <string>

namespace Pemble::Shared {

class ImageWithShader : public Engine::UI::Image {
public:
    // Shader name; none draws with the base image's material.
    std::optional<std::string> customShader;
    bool enableShader = false;

    // With a custom shader enabled: a new copy of the base material with that shader,
    // made on every query; otherwise the base image's material.
    std::shared_ptr<Engine::UI::UiMaterial> materialForRendering() const override;

    // Takes the shader of the base image's material as the custom shader.
    void ResetShader();
};

}  // namespace Pemble::Shared
