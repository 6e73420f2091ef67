#pragma once
// The settings a render pipeline is built from. Each quality level owns one; the
// renderer takes a copy of them when the pipeline is prepared, so edits reach the
// screen after the next CleanupRenderPipeline / PrepareRenderPipeline (or the next
// change of quality level).
#include <memory>
#include <string>

namespace Engine {

class RenderPipelineAsset {
public:
    std::string name;
    // 1 (off), 2, 4 or 8; other values are rounded down to one of these.
    int msaaSampleCount = 1;
    // Size of the 3D render target relative to the screen, clamped to [0.1, 2].
    float renderScale = 1.0f;
    // Whether the main light may cast shadows at all; the light's own mode decides
    // between none, hard and soft.
    bool supportsMainLightShadows = true;
    int mainLightShadowmapResolution = 2048;
    // World distance from the camera that the shadow map covers.
    float shadowDistance = 30.0f;
};

using RenderPipelineAssetPtr = std::shared_ptr<RenderPipelineAsset>;

// What a prepared pipeline renders with: the asset's values, normalised.
struct PipelineSettings {
    int msaaSampleCount = 1;
    float renderScale = 1.0f;
    bool supportsMainLightShadows = true;
    int mainLightShadowmapResolution = 2048;
    float shadowDistance = 30.0f;

    bool operator==(const PipelineSettings&) const = default;

    static PipelineSettings From(const RenderPipelineAsset& asset);
};

// 1, 2, 4 or 8: the largest of them not above `requested` (1 for anything below 2).
int NormalizeMsaaSampleCount(int requested);
float ClampRenderScale(float renderScale);

}  // namespace Engine
