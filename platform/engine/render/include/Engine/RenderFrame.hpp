#pragma once
// One frame as a renderer backend sees it: the cameras to draw in order (a base
// camera followed by its overlay stack), each with the objects it sees, and the
// main light. Built from the scene each frame; holds plain pointers that are valid
// for the frame only.
#include <vector>

#include <glm/glm.hpp>

#include "Engine/LightShadows.hpp"
#include "Engine/Material.hpp"
#include "Engine/Mesh.hpp"

namespace Engine {

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    // The renderer's own shadow switches; the material's apply as well.
    bool castShadows = true;
    bool receiveShadows = true;
};

// A camera-facing coloured square of a particle system, in world space.
struct ParticleQuad {
    glm::vec3 position{0.0f};
    float size = 0.1f;
    glm::vec4 color{1.0f};
};

enum class CameraClear {
    Color,      // colour and depth
    DepthOnly,  // keep what earlier cameras drew (overlay cameras)
    Nothing,
};

struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClear clear = CameraClear::Color;
    // Normalised viewport rectangle (x, y, width, height) on the screen.
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    // Overlay cameras draw into the base camera's target after it.
    bool isOverlay = false;
    std::vector<DrawItem> items;
    std::vector<ParticleQuad> particles;
};

struct RenderLight {
    bool enabled = false;
    // Direction the light travels, world space.
    glm::vec3 direction{0.3f, -1.0f, 0.4f};
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 0.8f;
    glm::vec3 ambient{0.35f, 0.38f, 0.45f};
};

struct RenderFrame {
    std::vector<CameraView> cameras;
    RenderLight light;
};

}  // namespace Engine
