#include "Vesk/Pemble/ProfileManagerIntegration/RenderPipelineManagerUtility.hpp"

#include <Engine/RenderPipelineManager.hpp>

namespace Vesk::Pemble::ProfileManagerIntegration {

// The engine offers both operations openly, so nothing has to be looked up.
void RenderPipelineManagerUtility::CleanupRenderPipeline() { Engine::RenderPipelineManager::CleanupRenderPipeline(); }

void RenderPipelineManagerUtility::PrepareRenderPipeline(const Engine::RenderPipelineAssetPtr& asset) {
    Engine::RenderPipelineManager::PrepareRenderPipeline(asset);
}

}  // namespace Vesk::Pemble::ProfileManagerIntegration
