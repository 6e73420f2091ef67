#pragma once
// Makes the engine rebuild its render pipeline after the pipeline settings changed.
#include <Engine/RenderPipelineAsset.hpp>

namespace Vesk::Pemble::ProfileManagerIntegration {

class RenderPipelineManagerUtility {
public:
    // Disposes of the active pipeline.
    static void CleanupRenderPipeline();
    // Builds the pipeline from the asset; ArgumentNullException for a null asset.
    static void PrepareRenderPipeline(const Engine::RenderPipelineAssetPtr& asset);
};

}  // namespace Vesk::Pemble::ProfileManagerIntegration
