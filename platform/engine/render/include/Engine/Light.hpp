#pragma once
// A directional light: shines along its object's forward axis. The first enabled
// light is the scene's main light, the one that lights and casts shadows.
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Behaviour.hpp"
#include "Engine/LightShadows.hpp"

namespace Engine {

enum class LightType {
    Directional,
};

class Light : public Behaviour {
public:
    Light() = default;

    LightType type = LightType::Directional;
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.75f;
    // Light from the sky that reaches every surface.
    glm::vec3 ambient{0.38f, 0.40f, 0.48f};

    // The direction the light travels, world space.
    glm::vec3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
    Component* CloneTo(GameObject& target) const override;

    // The first enabled light on an active object, or nullptr.
    static Light* FindFirst();
    static const std::vector<Light*>& active();
};

}  // namespace Engine
