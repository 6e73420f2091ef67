#pragma once
// A component whose colour animation clips may drive (mesh renderers, UI graphics).
#include <glm/glm.hpp>

namespace Engine {

class IAnimatedColor {
public:
    virtual ~IAnimatedColor() = default;
    virtual glm::vec4 animatedColor() const = 0;
    virtual void SetAnimatedColor(const glm::vec4& color) = 0;
};

}  // namespace Engine
