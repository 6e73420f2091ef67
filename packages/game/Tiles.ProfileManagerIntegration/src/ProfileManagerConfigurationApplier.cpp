/*
 * Carries the profile stack's values into the engine settings and the render pipeline.
 * RegisterCallbacks ties OnChangedTriggered to the profile manager and OnSceneLoaded to scene
 * loads; the second passes the current stack to the first, so both events take one path. That path
 * fetches three components, writes their values, rebuilds the pipeline and logs a summary if it
 * differs from the last. ComputeRenderScaleMaxDPI supplies the render scale from the settings, the
 * display and the main camera.
 */
#include "Vesk/Tiles/ProfileManagerIntegration/ProfileManagerConfigurationApplier.hpp"

#include <optional>
#include <string>

#include <fmt/format.h>

#include <Engine/Camera.hpp>
#include <Engine/Debug.hpp>
#include <Engine/Find.hpp>
#include <Engine/Light.hpp>
#include <Engine/QualitySettings.hpp>
#include <Engine/SceneManager.hpp>
#include <Engine/Time.hpp>
#include <Runtime/Exceptions.hpp>
#include <Vesk/Pemble/ProfileManagerIntegration/DisplayMetrics.hpp>
#include <Vesk/Pemble/ProfileManagerIntegration/GeneralSettingsComponent.hpp>
#include <Vesk/Pemble/ProfileManagerIntegration/RenderPipelineManagerUtility.hpp>
#include <Vesk/Performance/ProfileComponentTypes.hpp>
#include <Vesk/Performance/ProfileManager.hpp>

#include "Vesk/Tiles/ProfileManagerIntegration/ShadowsProfileComponent.hpp"

namespace Vesk::Tiles::ProfileManagerIntegration {

namespace {

using Pemble::ProfileManagerIntegration::DisplayMetrics;
using Pemble::ProfileManagerIntegration::GeneralSettingsComponent;
using Pemble::ProfileManagerIntegration::RenderPipelineManagerUtility;
using Pemble::ProfileManagerIntegration::RenderScaleComponent;

constexpr float RenderScaleSnap = 0.95f;

// Said once per change, so a run logs its quality at start and again only when it moves.
void LogWhenChanged(const std::string& summary) {
    // Empty at first, and an empty optional differs from any string, so the first summary is
    // logged.
    static std::optional<std::string> last;
    if (last != summary) {
        last = summary;
        Engine::Debug::Log(summary);
    }
}

std::string ShadowName(const Engine::LightShadows shadows) {
    switch (shadows) {
        case Engine::LightShadows::None: return "None";
        case Engine::LightShadows::Hard: return "Hard";
        case Engine::LightShadows::Soft: return "Soft";
    }
    // Reached by a value outside the three cases, which is logged as its number: 7 gives "7".
    return std::to_string(static_cast<int>(shadows));
}

}  // namespace

void ProfileManagerConfigurationApplier::RegisterCallbacks() {
    // The classes are registered before Instance() below, which may make the manager: one made
    // earlier can lack these components, and OnChangedTriggered then returns without pushing
    // anything.
    Performance::ProfileComponentTypes::Register<GeneralSettingsComponent>();
    Performance::ProfileComponentTypes::Register<RenderScaleComponent>();
    Performance::ProfileComponentTypes::Register<ShadowsProfileComponent>();

    Performance::ProfileManager& manager = Performance::ProfileManager::Instance();
    const Performance::ProfileManager::OnProfileApplied changed(&ProfileManagerConfigurationApplier::OnChangedTriggered);
    // Without this test a second call would subscribe again, and each change would rebuild the
    // pipeline twice.
    if (!manager.OnChanged.Contains(changed)) {
        manager.OnChanged += changed;
    }
    const Runtime::Delegate<void(Engine::Scene, Engine::LoadSceneMode)> loaded(&OnSceneLoaded);
    if (!Engine::SceneManager::sceneLoaded.Contains(loaded)) {
        Engine::SceneManager::sceneLoaded += loaded;
    }
}

// The stack as it stands: the profiles are not evaluated again.
void ProfileManagerConfigurationApplier::OnSceneLoaded(Engine::Scene /*scene*/, Engine::LoadSceneMode /*mode*/) {
    OnChangedTriggered(Performance::ProfileManager::Instance().Stack());
}

void ProfileManagerConfigurationApplier::OnChangedTriggered(const Performance::ProfileStack& profilestack) {
    const Engine::Ref<GeneralSettingsComponent> general = profilestack.GetComponent<GeneralSettingsComponent>();
    const Engine::Ref<RenderScaleComponent> renderScale = profilestack.GetComponent<RenderScaleComponent>();
    const Engine::Ref<ShadowsProfileComponent> shadows = profilestack.GetComponent<ShadowsProfileComponent>();
    if (!general || !renderScale || !shadows) {
        // A manager made before the game's classes were registered has nothing to push.
        return;
    }
    // Set before renderPipeline() is read, so that the writes below go to the asset in use at the
    // new level.
    Engine::QualitySettings::SetQualityLevel(static_cast<int>(general->Quality->Value()));
    const Engine::RenderPipelineAssetPtr pipeline = Engine::QualitySettings::renderPipeline();
    // The quality level has already changed when this throws; frame rate, render scale and shadows
    // are left as they were.
    if (pipeline == nullptr) {
        throw Runtime::InvalidCastException("Specified cast is not valid.");
    }
    pipeline->msaaSampleCount = static_cast<int>(general->MSAASamples->Value());
    Engine::Time::SetTargetFrameRate(static_cast<int>(general->TargetFPS->Value()));
    pipeline->renderScale = ComputeRenderScaleMaxDPI(*renderScale);

    const Engine::LightShadows shadowType = shadows->ShadowType->Value();
    // In a scene with no light only this step is skipped; the rebuild and the summary still
    // follow.
    if (Engine::Light* const light = Engine::FindObjectOfType<Engine::Light>()) {
        light->shadows = shadowType;
    }
    // The rebuild comes after the writes above, so the pipeline is prepared with the new values in
    // place.
    RenderPipelineManagerUtility::CleanupRenderPipeline();
    RenderPipelineManagerUtility::PrepareRenderPipeline(Engine::QualitySettings::renderPipeline());

    // Level, sample count, frame rate and scale are read back from the engine and the asset; the
    // shadow type is the profile's, even when no light took it.
    LogWhenChanged(fmt::format("Quality: level {}, MSAA {}, {} fps, render scale {}, shadows {}",
                               Engine::QualitySettings::GetQualityLevel(), pipeline->msaaSampleCount,
                               Engine::Time::targetFrameRate(), pipeline->renderScale, ShadowName(shadowType)));
}

// The order matters, as each limit works on the scale the one before it left. The minimum
// resolution comes after the maximum and so has the later say, and the snap comes last, so that
// 0.97 left by the limits still becomes 1.
float ProfileManagerConfigurationApplier::ComputeRenderScaleMaxDPI(const RenderScaleComponent& settings) {
    const Engine::Camera* const camera = Engine::Camera::main();
    float scale = settings.RenderScale->Value();
    if (settings.LimitMaxDPI->Value()) {
        scale = DisplayMetrics::LimitMaxDpi(scale, settings.MaxDPI->Value());
    }
    // With no main camera there is no pixel size to limit against, so only the density limit and
    // the snap apply.
    if (camera != nullptr) {
        const int width = camera->pixelWidth();
        const int height = camera->pixelHeight();
        const float aspect = camera->aspect();
        if (settings.LimitMaxResolution->Value()) {
            const glm::ivec2 max = settings.MaxResolution->Value();
            scale = DisplayMetrics::LimitMaxResolution(scale, max.x, max.y, width, height, aspect);
        }
        if (settings.LimitMinResolution->Value()) {
            const glm::ivec2 min = settings.MinResolution->Value();
            scale = DisplayMetrics::LimitMinResolution(scale, min.x, min.y, width, height, aspect);
        }
    }
    return DisplayMetrics::RenderScaleThreshold(scale, RenderScaleSnap);
}

}  // namespace Vesk::Tiles::ProfileManagerIntegration
