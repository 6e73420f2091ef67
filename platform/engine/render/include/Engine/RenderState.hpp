#pragma once
// What a renderer draws with this frame, worked out the same way by every backend
// from the screen size, the prepared pipeline and the main light.
#include <cstdint>

#include "Engine/LightShadows.hpp"
#include "Engine/RenderFrame.hpp"
#include "Engine/RenderPipelineAsset.hpp"

namespace Engine {

struct RenderTargetSize {
    int width = 1;
    int height = 1;
    bool operator==(const RenderTargetSize&) const = default;
};

// The 3D target for a screen at a render scale: each side truncated, at least 1.
RenderTargetSize ScaledTargetSize(int screenWidth, int screenHeight, float renderScale);

struct RenderState {
    int screenWidth = 0;
    int screenHeight = 0;
    RenderTargetSize target;
    int msaaSampleCount = 1;
    float renderScale = 1.0f;
    // Effective shadows: the light's mode when the pipeline supports them, else none.
    LightShadows shadows = LightShadows::None;
    int shadowMapResolution = 0;
    uint64_t pipelineGeneration = 0;

    bool operator==(const RenderState&) const = default;
};

RenderState ResolveRenderState(int screenWidth, int screenHeight, const PipelineSettings& pipeline,
                               uint64_t pipelineGeneration, const RenderLight& light);

// The squared distance from the camera to the item's mesh centre: the back-to-front key
// of transparent items.
float SortDistance(const DrawItem& item, const glm::vec3& camera);

// Opaque items first (in submission order), then transparent ones back to front by
// distance from the camera; returns indices into view.items.
std::vector<size_t> DrawOrder(const CameraView& view);

}  // namespace Engine
