/*
 * Checks how the selected quality level, its pipeline asset and the lights in the scene decide the
 * state that reaches the render backend. A test changes a setting, runs a frame through the
 * fixture and then reads the state and counters the backend recorded, so the frame has to come
 * between the change and the check. Edits to an asset are a separate case, because a prepared
 * pipeline works from its own copy until it is cleaned up and prepared again. The last tests call
 * the sample count and target size helpers directly and need no engine.
 */
#include <gmock/gmock.h>

#include "Engine/GameObject.hpp"
#include "Engine/Light.hpp"
#include "Engine/Math.hpp"
#include "Engine/RenderPipelineManager.hpp"
#include "Engine/Transform.hpp"
#include "RenderFixture.hpp"
#include "Runtime/Exceptions.hpp"

using namespace Engine;
using RenderTest::RenderFixture;

namespace {

class QualitySettingsTest : public RenderFixture {
protected:
    // Returns the component by reference so that a test can change its shadows or disable it
    // between frames.
    Light& AddLight(LightShadows shadows) {
        GameObject& object = GameObject::Create("Light");
        object.transform().SetRotation(Math::Euler(50.0f, 0.0f, 0.0f));
        Light& light = object.AddComponent<Light>();
        light.shadows = shadows;
        return light;
    }
};

}  // namespace

TEST_F(QualitySettingsTest, DefaultLevelsWithMediumSelected) {
    EXPECT_THAT(QualitySettings::names(), ::testing::ElementsAre("Very Low", "Low", "Medium", "High"));
    // Levels count from zero, so 2 is the third name, Medium.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    Frame();
    EXPECT_EQ(backend.state().msaaSampleCount, 1);
    EXPECT_EQ(backend.state().target, (RenderTargetSize{720, 1280}));
}

TEST_F(QualitySettingsTest, SelectingALevelRebuildsThePipelineFromItsAsset) {
    Frame();
    // Read after a first frame, so that the initial preparation is not counted as a rebuild caused
    // by the level change.
    const uint64_t builds = backend.stats().pipelineBuilds;
    QualitySettings::SetQualityLevel(3);
    Frame();
    EXPECT_EQ(backend.state().msaaSampleCount, 4);
    EXPECT_EQ(backend.stats().pipelineBuilds, builds + 1);
    QualitySettings::SetQualityLevel(0);
    Frame();
    EXPECT_EQ(backend.state().msaaSampleCount, 1);
    // This level renders at three quarters of the fixture's 720 by 1280 screen: 720 * 0.75 = 540
    // and 1280 * 0.75 = 960.
    EXPECT_EQ(backend.state().target, (RenderTargetSize{540, 960}));
}

TEST_F(QualitySettingsTest, LevelOutsideTheListIsRefusedAndNothingChanges) {
    // With four levels the highest index is 3, so 4 is the first one refused at the upper end.
    EXPECT_THROW(QualitySettings::SetQualityLevel(4), Runtime::ArgumentOutOfRangeException);
    EXPECT_THROW(QualitySettings::SetQualityLevel(-1), Runtime::ArgumentOutOfRangeException);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
}

TEST_F(QualitySettingsTest, AssetEditsReachTheRendererOnlyAfterTheRebuild) {
    Frame();
    // This refers to the level's own asset, so the edits below change what the next preparation
    // reads.
    const RenderPipelineAssetPtr& asset = QualitySettings::renderPipeline();
    asset->msaaSampleCount = 8;
    asset->renderScale = 0.5f;
    Frame();
    EXPECT_EQ(backend.state().msaaSampleCount, 1) << "the prepared pipeline keeps its copy";
    // The old pipeline is dropped first and the edited asset is then prepared by hand. Selecting
    // another level is not needed for that.
    RenderPipelineManager::CleanupRenderPipeline();
    RenderPipelineManager::PrepareRenderPipeline(QualitySettings::renderPipeline());
    Frame();
    EXPECT_EQ(backend.state().msaaSampleCount, 8);
    EXPECT_EQ(backend.state().target, (RenderTargetSize{360, 640}));
}

TEST_F(QualitySettingsTest, AfterACleanupTheNextFramePreparesFromTheCurrentLevel) {
    QualitySettings::renderPipeline()->msaaSampleCount = 2;
    RenderPipelineManager::CleanupRenderPipeline();
    // Cleanup leaves no pipeline behind. The next frame has to notice this and prepare one,
    // picking up the sample count edited above.
    EXPECT_FALSE(RenderPipelineManager::active().has_value());
    Frame();
    ASSERT_TRUE(RenderPipelineManager::active().has_value());
    EXPECT_EQ(backend.state().msaaSampleCount, 2);
}

TEST_F(QualitySettingsTest, PrepareWithoutAnAssetIsRefused) {
    EXPECT_THROW(RenderPipelineManager::PrepareRenderPipeline(nullptr), Runtime::ArgumentNullException);
}

TEST_F(QualitySettingsTest, ShadowsNeedALightThatCastsThemAndAPipelineThatAllowsThem) {
    Frame();
    EXPECT_EQ(backend.state().shadows, LightShadows::None) << "no light";
    Light& light = AddLight(LightShadows::Soft);
    Frame();
    EXPECT_EQ(backend.state().shadows, LightShadows::Soft);
    EXPECT_EQ(backend.state().shadowMapResolution, 1024);
    // The light is changed in place without touching the pipeline, so its shadow mode must be read
    // again for each frame.
    light.shadows = LightShadows::Hard;
    Frame();
    EXPECT_EQ(backend.state().shadows, LightShadows::Hard);
    QualitySettings::SetQualityLevel(0);  // its pipeline has no shadows
    Frame();
    EXPECT_EQ(backend.state().shadows, LightShadows::None);
    // The light still asks for hard shadows here. The pipeline overrules it, and no shadow map
    // size is reported.
    EXPECT_EQ(backend.state().shadowMapResolution, 0);
}

TEST_F(QualitySettingsTest, FirstLightIsTheMainOne) {
    EXPECT_EQ(Light::FindFirst(), nullptr);
    Light& first = AddLight(LightShadows::Hard);
    AddLight(LightShadows::None);
    EXPECT_EQ(Light::FindFirst(), &first);
    first.SetEnabled(false);
    // Only checks that the disabled light is passed over, not which light is returned in its
    // place.
    EXPECT_NE(Light::FindFirst(), &first);
}

TEST(MsaaTest, SampleCountsRoundDownToSupportedOnes) {
    // Requests between two supported counts take the lower one, so 3 gives 2 and 7 gives 4.
    // Anything below 1 becomes 1 and anything above 8 becomes 8.
    const std::pair<int, int> cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {7, 4}, {8, 8}, {64, 8}};
    for (const auto& [requested, expected] : cases) {
        EXPECT_EQ(NormalizeMsaaSampleCount(requested), expected) << requested;
    }
}

struct TargetCase {
    int width;
    int height;
    float scale;
    RenderTargetSize expected;
};

class RenderScaleTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(RenderScaleTest, TargetIsTheTruncatedScaledScreen) {
    const TargetCase& c = GetParam();
    EXPECT_EQ(ScaledTargetSize(c.width, c.height, c.scale), c.expected);
}

// A 5 by 3 screen at 0.1 gives 0.5 by 0.3, which truncates to zero and is raised to 1 by 1. A
// scale of 0.01 is lifted to 0.1, so 100 becomes 10, and 5.0 is lowered to 2. A scale that is not
// a number must leave the screen size unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderScaleTest,
    ::testing::Values(TargetCase{720, 1280, 1.0f, {720, 1280}}, TargetCase{720, 1280, 0.5f, {360, 640}},
                      TargetCase{1080, 1920, 0.75f, {810, 1440}}, TargetCase{1080, 2400, 0.8f, {864, 1920}},
                      // Never below one pixel; the scale is clamped to [0.1, 2].
                      TargetCase{5, 3, 0.1f, {1, 1}}, TargetCase{100, 100, 0.01f, {10, 10}},
                      TargetCase{100, 50, 5.0f, {200, 100}},
                      TargetCase{100, 50, std::numeric_limits<float>::quiet_NaN(), {100, 50}}));
