#pragma once
// Quality levels: each names a render pipeline asset and a vsync setting. Selecting
// a level makes its asset the one in use and rebuilds the pipeline from it. The
// target frame rate lives with the frame loop (Time::SetTargetFrameRate).
#include <string>
#include <vector>

#include "Engine/RenderPipelineAsset.hpp"

namespace Engine {

struct QualityLevel {
    std::string name;
    RenderPipelineAssetPtr renderPipeline;
    // 0: no vsync, 1: every vertical blank.
    int vSyncCount = 1;
};

class QualitySettings {
public:
    // The default levels: 0 "Very Low", 1 "Low", 2 "Medium", 3 "High"; 2 is selected.
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    static void SetLevels(std::vector<QualityLevel> levels, int selected);

    static int GetQualityLevel();
    // Throws ArgumentOutOfRangeException for an index outside the levels.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);

    // The pipeline asset of the current level: the one in use.
    static const RenderPipelineAssetPtr& renderPipeline();
    static int vSyncCount();

    // Defaults restored, pipeline state dropped (tests).
    static void Reset();
};

}  // namespace Engine
