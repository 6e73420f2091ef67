/*
 * Works out what a frame needs before drawing: target size, sample count, shadow mode and the
 * order of a camera's items. ResolveRenderState combines the screen size, the pipeline settings
 * and the main light into one RenderState. NullRenderBackend goes through the same steps as a real
 * renderer but only records the state and counts, drawing nothing.
 */
#include "Engine/RenderState.hpp"

#include <algorithm>
#include <cmath>

#include "Engine/RenderBackend.hpp"
#include "Engine/RenderPipelineManager.hpp"

namespace Engine {

RenderTargetSize ScaledTargetSize(int screenWidth, int screenHeight, float renderScale) {
    const float scale = ClampRenderScale(renderScale);
    const auto side = [scale](int pixels) {
        // Sizes below 1 count as 1 before scaling, and the result is cut to a whole number and
        // held at 1 or more. 1920 by 1080 at 0.75 gives 1440 by 810; a single pixel at 0.5 stays
        // 1.
        const float scaled = static_cast<float>(std::max(pixels, 1)) * scale;
        return std::max(1, static_cast<int>(scaled));
    };
    return RenderTargetSize{side(screenWidth), side(screenHeight)};
}

RenderState ResolveRenderState(int screenWidth, int screenHeight, const PipelineSettings& pipeline,
                               uint64_t pipelineGeneration, const RenderLight& light) {
    RenderState state;
    state.screenWidth = screenWidth;
    state.screenHeight = screenHeight;
    // Scale and sample count are limited again here, so settings filled in without
    // PipelineSettings::From give valid values too.
    state.renderScale = ClampRenderScale(pipeline.renderScale);
    state.target = ScaledTargetSize(screenWidth, screenHeight, state.renderScale);
    state.msaaSampleCount = NormalizeMsaaSampleCount(pipeline.msaaSampleCount);
    const bool lightCasts = light.enabled && light.shadows != LightShadows::None;
    // Shadows need both the pipeline's support and a casting light. The light then decides the
    // kind, and without shadows the map resolution is 0.
    state.shadows = (pipeline.supportsMainLightShadows && lightCasts) ? light.shadows : LightShadows::None;
    state.shadowMapResolution = state.shadows == LightShadows::None ? 0 : pipeline.mainLightShadowmapResolution;
    state.pipelineGeneration = pipelineGeneration;
    return state;
}

namespace {

// The items DrawOrder would return, without ordering them.
size_t DrawableCount(const CameraView& view) {
    return static_cast<size_t>(std::count_if(view.items.begin(), view.items.end(), [](const DrawItem& item) {
        return item.mesh != nullptr && item.material != nullptr;
    }));
}

}  // namespace

// Returns the squared distance from the camera to the mesh centre in world space, which sorts the
// same as the distance without a square root: an offset of (3, 0, 4) gives 25. The mesh must not
// be null.
float SortDistance(const DrawItem& item, const glm::vec3& camera) {
    const glm::vec3 centre = glm::vec3(item.model * glm::vec4(item.mesh->bounds().center, 1.0f));
    const glm::vec3 d = centre - camera;
    return glm::dot(d, d);
}

// Returns indices into view.items, opaque items first. Items without a mesh or material are left
// out, so the result can be shorter than the list.
std::vector<size_t> DrawOrder(const CameraView& view) {
    std::vector<size_t> opaque;
    std::vector<std::pair<float, size_t>> transparent;
    for (size_t i = 0; i < view.items.size(); ++i) {
        const DrawItem& item = view.items[i];
        if (item.mesh == nullptr || item.material == nullptr) {
            continue;
        }
        if (item.material->isTransparent()) {
            transparent.emplace_back(SortDistance(item, view.position), i);
        } else {
            opaque.push_back(i);
        }
    }
    // Queue order first, then submission order, for the opaque ones.
    std::stable_sort(opaque.begin(), opaque.end(), [&view](size_t a, size_t b) {
        return view.items[a].material->renderQueue < view.items[b].material->renderQueue;
    });
    // The queue outranks distance. Within one queue, squared distance 25 comes before 4, so nearer
    // surfaces blend over farther ones; stable sorting keeps equal distances in submission order.
    std::stable_sort(transparent.begin(), transparent.end(), [&view](const auto& a, const auto& b) {
        const int qa = view.items[a.second].material->renderQueue;
        const int qb = view.items[b.second].material->renderQueue;
        if (qa != qb) {
            return qa < qb;
        }
        return a.first > b.first;
    });
    for (const auto& entry : transparent) {
        opaque.push_back(entry.second);
    }
    return opaque;
}

void NullRenderBackend::Render(const RenderFrame& frame, int screenWidth, int screenHeight) {
    // Must run before generation() is read, because preparing the pipeline raises that number.
    const PipelineSettings& pipeline = RenderPipelineManager::EnsurePrepared();
    const uint64_t generation = RenderPipelineManager::generation();
    // built_ covers the first frame, when there is no earlier generation to compare with.
    if (!built_ || generation != builtGeneration_) {
        built_ = true;
        builtGeneration_ = generation;
        ++stats_.pipelineBuilds;
    }
    state_ = ResolveRenderState(screenWidth, screenHeight, pipeline, generation, frame.light);
    // Draw calls and particles restart each frame, while frames and pipelineBuilds keep adding up.
    // Each drawable item counts as one call, without batching.
    stats_.drawCalls = 0;
    stats_.particlesDrawn = 0;
    for (const CameraView& view : frame.cameras) {
        stats_.drawCalls += DrawableCount(view);
        stats_.particlesDrawn += view.particles.size();
    }
    stats_.camerasDrawn = frame.cameras.size();
    ++stats_.frames;
}

bool NullRenderBackend::Screenshot(const std::string& path) {
    lastError_ = "The null renderer has no pixels to write to " + path + ".";
    return false;
}

}  // namespace Engine
