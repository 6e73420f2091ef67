/*
 * Builds profiles, calls ProfileManager::Apply and checks what arrives in the engine: quality
 * level, anti-aliasing, frame rate, shadows and render scale. The engine settings, the manager,
 * the screen and the display density are global state, so the fixture resets them around a test
 * and then creates a tagged main camera and one light for the applier to work on. Tests change
 * their inputs before Apply and read the results after it. Two helpers feed the later tests: a
 * device provider that counts its reads, to show when conditions are evaluated, and a log handler
 * that collects lines, to show when the applied quality is reported.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Android/DisplayMetrics.hpp>
#include <Engine/Camera.hpp>
#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Light.hpp>
#include <Engine/QualitySettings.hpp>
#include <Engine/RenderPipelineManager.hpp>
#include <Engine/SceneManager.hpp>
#include <Engine/Screen.hpp>
#include <Engine/Time.hpp>
#include <Vesk/Pemble/ProfileManagerIntegration/DisplayMetrics.hpp>
#include <Vesk/Pemble/ProfileManagerIntegration/GeneralSettingsComponent.hpp>
#include <Vesk/Pemble/ProfileManagerIntegration/RenderScaleComponent.hpp>
#include <Vesk/Performance/ProfileManager.hpp>
#include <Vesk/Tiles/ProfileManagerIntegration/ProfileManagerConfigurationApplier.hpp>
#include <Vesk/Tiles/ProfileManagerIntegration/ShadowsProfileComponent.hpp>

namespace {

using namespace Vesk::Performance;
using Vesk::Pemble::ProfileManagerIntegration::DisplayMetrics;
using Vesk::Pemble::ProfileManagerIntegration::GeneralSettingsComponent;
using Vesk::Pemble::ProfileManagerIntegration::MSAASamples;
using Vesk::Pemble::ProfileManagerIntegration::QualitySetting;
using Vesk::Pemble::ProfileManagerIntegration::RenderScaleComponent;
using Vesk::Pemble::ProfileManagerIntegration::TargetFPS;
using Vesk::Tiles::ProfileManagerIntegration::ProfileManagerConfigurationApplier;
using Vesk::Tiles::ProfileManagerIntegration::ShadowsProfileComponent;

// The default provider's facts, with every condition evaluation counted.
class CountingDevice final : public IDeviceSpecsProvider {
public:
    // Mutable because the overrides are const. A test keeps a copy of the number and compares it
    // later to prove that no condition was evaluated in between.
    mutable int reads = 0;
    // The comma operator counts the read first and then returns the value on its right.
    std::int32_t DeviceType() const override { return ++reads, 3; }
    std::string DeviceModel() const override { return ++reads, "desk"; }
    std::int32_t GraphicsDeviceType() const override { return ++reads, 1; }
    std::string GraphicsDeviceName() const override { return ++reads, "gpu"; }
    std::int32_t GraphicsMemorySize() const override { return ++reads, 0; }
    std::int32_t SystemMemorySize() const override { return ++reads, 8192; }
    float ScreenDpi() const override { return ++reads, 300.0f; }
    ::Tier DeviceTier() const override { return ++reads, ProfileManager::Instance().DeviceTier(); }
    std::int32_t RuntimePlatform() const override { return ++reads, 1; }
};

class QualityApplierTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::QualitySettings::Reset();
        ProfileManager::ResetForTests();
        Android::ActivityBridge::SetDpi(300.0f);
        // DisplayMetrics is reset after the DPI is set, here and in the density test, so that a
        // density read earlier is not used in place of the new one.
        DisplayMetrics::Reset();
        ProfileManagerConfigurationApplier::RegisterCallbacks();
        device_ = std::make_shared<CountingDevice>();
        // The fixture keeps its own pointer to the provider, so a test can read the counter while
        // the manager uses the same object.
        ProfileManager::Instance().SetDeviceSpecsProvider(device_);
        Engine::Debug::logMessageReceivedThreaded += handler_;

        Engine::GameObject& cameraObject = Engine::GameObject::Create("Main Camera");
        // The tag marks this camera as the main one; the name alone would not.
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<Engine::Camera>();
        light_ = &Engine::GameObject::Create("Sun").AddComponent<Engine::Light>();
    }
    void TearDown() override {
        // Must be the same member that SetUp added, which is why the handler is stored and not
        // written in place.
        Engine::Debug::logMessageReceivedThreaded -= handler_;
        ProfileManager::ResetForTests();
        Engine::Reset();
        Engine::QualitySettings::Reset();
        Engine::Screen::Reset();
        Android::ActivityBridge::Reset();
        DisplayMetrics::Reset();
    }

    // Two views of the pipeline: the asset of the current quality settings, and the settings the
    // pipeline manager holds as active. Checking both shows that a change went beyond the asset.
    // They return references, so call them after Apply.
    static const Engine::RenderPipelineAsset& Pipeline() { return *Engine::QualitySettings::renderPipeline(); }
    static const Engine::PipelineSettings& Prepared() { return *Engine::RenderPipelineManager::active(); }

    // The manager is handed a raw pointer, so profiles_ keeps the profile alive. TearDown resets
    // the manager before the fixture's members are destroyed, and that order must stay.
    std::shared_ptr<Profile> Register(std::shared_ptr<Profile> profile) {
        profiles_.push_back(profile);
        ProfileManager::Instance().Register(profile.get());
        return profile;
    }

    // Counts only lines starting with "Quality: ", so other messages logged during a test do not
    // disturb the result.
    int QualityLines() const {
        return static_cast<int>(std::count_if(lines_->begin(), lines_->end(),
                                              [](const std::string& line) { return line.starts_with("Quality: "); }));
    }

    std::shared_ptr<CountingDevice> device_;
    Engine::Ref<Engine::Light> light_;
    std::vector<std::shared_ptr<Profile>> profiles_;
    // Declared before handler_, whose initialiser copies this pointer: members are initialised in
    // order of declaration. The shared copy keeps the vector alive for as long as the handler
    // exists.
    std::shared_ptr<std::vector<std::string>> lines_ = std::make_shared<std::vector<std::string>>();
    Engine::Debug::MessageHandler handler_{
        [lines = lines_](const std::string& text, const std::string&, Engine::LogType) { lines->push_back(text); }};
};

TEST_F(QualityApplierTest, WithoutProfilesTheDefaultsReachTheEngine) {
    // Starts from a value other than the expected Soft, so the check below passes only if Apply
    // wrote to the light.
    light_->shadows = Engine::LightShadows::None;
    ProfileManager::Instance().Apply();
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(Pipeline().msaaSampleCount, 1);
    EXPECT_EQ(Engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(light_->shadows, Engine::LightShadows::Soft);
    EXPECT_EQ(Pipeline().renderScale, 1.0f);
    EXPECT_EQ(Prepared().renderScale, 1.0f);
}

TEST_F(QualityApplierTest, AProfileChangesQualityAntiAliasingFrameRateAndShadows) {
    auto profile = std::make_shared<Profile>("High");
    const auto general = profile->Add<GeneralSettingsComponent>();
    general->Quality->Override(QualitySetting::High);
    general->MSAASamples->Override(MSAASamples::_4x);
    general->TargetFPS->Override(TargetFPS::_30);
    profile->Add<ShadowsProfileComponent>()->ShadowType->Override(Engine::LightShadows::None);
    Register(profile);
    // Taken before Apply; a higher number afterwards shows that the pipeline was prepared again
    // with the new settings.
    const std::uint64_t generation = Engine::RenderPipelineManager::generation();

    ProfileManager::Instance().Apply();
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(Pipeline().msaaSampleCount, 4);
    EXPECT_EQ(Prepared().msaaSampleCount, 4);
    EXPECT_EQ(Engine::Time::targetFrameRate(), 30);
    EXPECT_EQ(light_->shadows, Engine::LightShadows::None);
    EXPECT_GT(Engine::RenderPipelineManager::generation(), generation);
}

TEST_F(QualityApplierTest, DensityAboveTheMaximumLowersTheRenderScale) {
    Android::ActivityBridge::SetDpi(400.0f);
    DisplayMetrics::Reset();
    ProfileManager::Instance().Apply();
    // 300 / 400 = 0.75: at the fixture's 300 DPI the scale stays 1, and at 400 it shrinks by that
    // ratio.
    EXPECT_FLOAT_EQ(Prepared().renderScale, 0.75f);
}

// The first number of the pair is the scale a profile asks for, the second the scale expected in
// the pipeline asset.
class QualityApplierRenderScale : public QualityApplierTest, public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(QualityApplierRenderScale, SnapsToOneWithinTheThreshold) {
    auto profile = std::make_shared<Profile>("Scale");
    profile->Add<RenderScaleComponent>()->RenderScale->Override(GetParam().first);
    Register(profile);
    ProfileManager::Instance().Apply();
    EXPECT_FLOAT_EQ(Pipeline().renderScale, GetParam().second);
}

// 0.97 lies 0.03 below one and becomes 1, while 0.94 lies 0.06 below and is kept, so the threshold
// is somewhere between those distances.
INSTANTIATE_TEST_SUITE_P(Scales, QualityApplierRenderScale,
                         ::testing::Values(std::make_pair(0.97f, 1.0f), std::make_pair(0.94f, 0.94f)));

TEST_F(QualityApplierTest, MaximumResolutionLimitsAWideCamera) {
    Engine::Screen::SetResolution(2400, 1080);
    auto profile = std::make_shared<Profile>("Limit");
    // Only the switch is overridden, so the maximum itself is the component's default.
    profile->Add<RenderScaleComponent>()->LimitMaxResolution->Override(true);
    Register(profile);
    ProfileManager::Instance().Apply();
    // 2400 * 0.8 = 1920, so the width sets the scale; the height follows to 1080 * 0.8 = 864.
    EXPECT_FLOAT_EQ(Pipeline().renderScale, 0.8f);
}

TEST_F(QualityApplierTest, WithoutALightTheOtherSettingsAreStillApplied) {
    // Destroys the whole object at once, so the applier finds no light when Apply runs. The 120
    // expected below differs from the default of 60 and so must come from the profile.
    Engine::Object::DestroyImmediate(light_->gameObject());
    auto profile = std::make_shared<Profile>("Fps");
    profile->Add<GeneralSettingsComponent>()->TargetFPS->Override(TargetFPS::_120);
    Register(profile);
    ProfileManager::Instance().Apply();
    EXPECT_EQ(Engine::Time::targetFrameRate(), 120);
}

TEST_F(QualityApplierTest, ASceneLoadPushesTheStackAgainWithoutEvaluatingConditions) {
    auto profile = std::make_shared<Profile>("Hard shadows");
    profile->Add<ShadowsProfileComponent>()->ShadowType->Override(Engine::LightShadows::Hard);
    // The device reports 8192 for memory, which is greater than 1, so the condition holds and the
    // profile takes part.
    profile->condition.AddComparisonGroup(
        {DeviceSpecsComparison(DeviceSpecField::SystemMemorySize, DeviceSpecsComparison::Comparison::Greater, 1)});
    Register(profile);
    ProfileManager::Instance().Apply();
    const int reads = device_->reads;
    // Without this check the equality at the end would also pass if the conditions had not been
    // read at all.
    ASSERT_GT(reads, 0);

    // With the old light gone, FindFirst can only return the one the new scene creates.
    Engine::Object::DestroyImmediate(light_->gameObject());
    Engine::SceneManager::RegisterScene("Extra", [](Engine::Scene&) {
        Engine::GameObject::Create("Extra Sun").AddComponent<Engine::Light>().shadows = Engine::LightShadows::Soft;
    });
    Engine::SceneManager::LoadScene("Extra", Engine::LoadSceneMode::Additive);

    Engine::Light* const sceneLight = Engine::Light::FindFirst();
    ASSERT_NE(sceneLight, nullptr);
    // The scene made its light Soft and the test does not call Apply again, so Hard can only come
    // from the applied values being pushed once more on load.
    EXPECT_EQ(sceneLight->shadows, Engine::LightShadows::Hard);
    EXPECT_EQ(device_->reads, reads);
}

TEST_F(QualityApplierTest, TheAppliedQualityIsLoggedOnceUntilItChanges) {
    ProfileManager::Instance().Apply();
    ProfileManager::Instance().Apply();
    Engine::SceneManager::RegisterScene("Empty", [](Engine::Scene&) {});
    Engine::SceneManager::LoadScene("Empty", Engine::LoadSceneMode::Additive);
    // Two calls of Apply and a scene load may give one line at most. Zero passes as well, so this
    // half only rules out repeats.
    EXPECT_LE(QualityLines(), 1);
    auto profile = std::make_shared<Profile>("Fps");
    profile->Add<GeneralSettingsComponent>()->TargetFPS->Override(TargetFPS::_30);
    Register(profile);
    const int before = QualityLines();
    ProfileManager::Instance().Apply();
    // Only the frame rate differs from before, 30 in place of 60, and that alone is enough for
    // exactly one new line.
    EXPECT_EQ(QualityLines(), before + 1);
}

}  // namespace
