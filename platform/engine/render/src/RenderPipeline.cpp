/*
 * Holds the quality levels and turns the selected level's pipeline asset into the settings that
 * rendering uses. Choosing a level or replacing the levels prepares the pipeline at once;
 * otherwise EnsurePrepared does so on first need. Preparing copies the asset's values into
 * range-limited settings and raises a generation number, by which a renderer can tell that its own
 * resources are out of date. Both states are process-wide and are accessed without locking.
 */
#include <algorithm>
#include <cmath>

#include "Engine/QualitySettings.hpp"
#include "Engine/RenderPipelineManager.hpp"
#include "Runtime/Exceptions.hpp"

namespace Engine {

// Rounds down to 8, 4, 2 or 1: a request for 6 gives 4, and zero or a negative number gives 1.
int NormalizeMsaaSampleCount(int requested) {
    if (requested >= 8) {
        return 8;
    }
    if (requested >= 4) {
        return 4;
    }
    if (requested >= 2) {
        return 2;
    }
    return 1;
}

float ClampRenderScale(float renderScale) {
    // Tested first because std::clamp would let NaN through. Infinity also ends up as 1 here, not
    // as the upper limit 2.
    if (!std::isfinite(renderScale)) {
        return 1.0f;
    }
    return std::clamp(renderScale, 0.1f, 2.0f);
}

// The result is a snapshot. Later edits to the asset have no effect until the pipeline is prepared
// again.
PipelineSettings PipelineSettings::From(const RenderPipelineAsset& asset) {
    PipelineSettings settings;
    settings.msaaSampleCount = NormalizeMsaaSampleCount(asset.msaaSampleCount);
    settings.renderScale = ClampRenderScale(asset.renderScale);
    settings.supportsMainLightShadows = asset.supportsMainLightShadows;
    settings.mainLightShadowmapResolution = std::clamp(asset.mainLightShadowmapResolution, 256, 4096);
    // With 1.0f as the first argument, a NaN distance also yields 1, since the comparison with NaN
    // is false. There is no upper limit.
    settings.shadowDistance = std::max(1.0f, asset.shadowDistance);
    return settings;
}

namespace {

RenderPipelineAssetPtr MakeAsset(const char* name, int msaa, float scale, bool shadows, int resolution) {
    auto asset = std::make_shared<RenderPipelineAsset>();
    asset->name = name;
    asset->msaaSampleCount = msaa;
    asset->renderScale = scale;
    asset->supportsMainLightShadows = shadows;
    asset->mainLightShadowmapResolution = resolution;
    return asset;
}

// Each call creates new asset objects, so edits made to earlier default assets do not return after
// a reset.
std::vector<QualityLevel> DefaultLevels() {
    return {
        QualityLevel{"Very Low", MakeAsset("Pipeline Very Low", 1, 0.75f, false, 512), 1},
        QualityLevel{"Low", MakeAsset("Pipeline Low", 1, 1.0f, true, 1024), 1},
        QualityLevel{"Medium", MakeAsset("Pipeline Medium", 1, 1.0f, true, 1024), 1},
        QualityLevel{"High", MakeAsset("Pipeline High", 4, 1.0f, true, 2048), 1},
    };
}

struct QualityState {
    std::vector<QualityLevel> levels = DefaultLevels();
    // Must be a valid index into levels, because the readers below use it unchecked. It starts at
    // the level named "Medium".
    int current = 2;
};

struct PipelineState {
    // Empty until a pipeline is prepared, and again after a cleanup or reset.
    std::optional<PipelineSettings> active;
    RenderPipelineAssetPtr asset;
    uint64_t generation = 0;
};

QualityState& Quality() {
    static QualityState state;
    return state;
}

PipelineState& Pipeline() {
    static PipelineState state;
    return state;
}

}  // namespace

const std::vector<QualityLevel>& QualitySettings::levels() { return Quality().levels; }

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> result;
    for (const QualityLevel& level : Quality().levels) {
        result.push_back(level.name);
    }
    return result;
}

// All checks come before the first assignment, so a rejected call leaves the old levels and
// selection in place.
void QualitySettings::SetLevels(std::vector<QualityLevel> levels, int selected) {
    if (levels.empty()) {
        throw Runtime::ArgumentException("At least one quality level is needed.", "levels");
    }
    for (const QualityLevel& level : levels) {
        if (!level.renderPipeline) {
            throw Runtime::ArgumentNullException("Every quality level needs a render pipeline asset.", "levels");
        }
    }
    if (selected < 0 || selected >= static_cast<int>(levels.size())) {
        throw Runtime::ArgumentOutOfRangeException("Selected quality level is out of range.", "selected");
    }
    Quality().levels = std::move(levels);
    // Levels and selection must both be set before renderPipeline() is called below, since it
    // looks up the asset through them.
    Quality().current = selected;
    RenderPipelineManager::PrepareRenderPipeline(renderPipeline());
}

int QualitySettings::GetQualityLevel() { return Quality().current; }

// The second argument has no effect. Selecting the current level again still prepares the pipeline
// and raises the generation, which picks up edits to its asset.
void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
    QualityState& state = Quality();
    if (index < 0 || index >= static_cast<int>(state.levels.size())) {
        throw Runtime::ArgumentOutOfRangeException("Quality level index is out of range.", "index");
    }
    state.current = index;
    // The level's asset becomes the one in use; the pipeline is rebuilt from it.
    RenderPipelineManager::PrepareRenderPipeline(renderPipeline());
}

// The reference points into the levels list, so it does not outlive a SetLevels or Reset; keep a
// copy of the pointer for longer use.
const RenderPipelineAssetPtr& QualitySettings::renderPipeline() {
    const QualityState& state = Quality();
    return state.levels[static_cast<size_t>(state.current)].renderPipeline;
}

int QualitySettings::vSyncCount() {
    const QualityState& state = Quality();
    return state.levels[static_cast<size_t>(state.current)].vSyncCount;
}

void QualitySettings::Reset() {
    // Restores the default levels and selection. The pipeline is only cleared, and the next
    // EnsurePrepared builds it from them.
    Quality() = QualityState{};
    RenderPipelineManager::Reset();
}

void RenderPipelineManager::CleanupRenderPipeline() {
    PipelineState& state = Pipeline();
    state.active.reset();
    state.asset.reset();
    // Dropping the settings counts as a change too, so a renderer comparing generations notices
    // it.
    ++state.generation;
}

void RenderPipelineManager::PrepareRenderPipeline(const RenderPipelineAssetPtr& asset) {
    if (!asset) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "asset");
    }
    PipelineState& state = Pipeline();
    // The settings are derived before the asset and generation change, so the three move together
    // once the null check has passed.
    state.active = PipelineSettings::From(*asset);
    state.asset = asset;
    ++state.generation;
}

// Prepares from the current quality level if nothing is active. The reference stays usable until
// CleanupRenderPipeline or Reset empties the optional; preparing again changes the values behind
// it.
const PipelineSettings& RenderPipelineManager::EnsurePrepared() {
    if (!Pipeline().active) {
        PrepareRenderPipeline(QualitySettings::renderPipeline());
    }
    return *Pipeline().active;
}

const std::optional<PipelineSettings>& RenderPipelineManager::active() { return Pipeline().active; }

const RenderPipelineAssetPtr& RenderPipelineManager::activeAsset() { return Pipeline().asset; }

uint64_t RenderPipelineManager::generation() { return Pipeline().generation; }

void RenderPipelineManager::Reset() { Pipeline() = PipelineState{}; }

}  // namespace Engine
