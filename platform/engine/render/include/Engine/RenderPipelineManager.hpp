#pragma once
// The active render pipeline. CleanupRenderPipeline disposes of it and
// PrepareRenderPipeline builds it again from an asset; renderer backends watch
// generation() and rebuild their targets when it moves. With no pipeline prepared
// (after a cleanup), the next frame prepares one from the current quality level.
#include <cstdint>
#include <optional>

#include "Engine/RenderPipelineAsset.hpp"

namespace Engine {

class RenderPipelineManager {
public:
    static void CleanupRenderPipeline();
    // Throws ArgumentNullException for a null asset.
    static void PrepareRenderPipeline(const RenderPipelineAssetPtr& asset);

    // The prepared pipeline's settings, preparing one from the current quality
    // level's asset first when there is none.
    static const PipelineSettings& EnsurePrepared();
    static const std::optional<PipelineSettings>& active();
    static const RenderPipelineAssetPtr& activeAsset();
    // Grows with every cleanup and prepare.
    static uint64_t generation();

    // Back to the state of a new process (tests).
    static void Reset();
};

}  // namespace Engine
