#pragma once
// Pushes the profile stack's effective settings into the engine: the quality level, the
// pipeline's anti-aliasing and render scale, the target frame rate and the main light's
// shadows, then rebuilds the render pipeline. It runs after every profile apply and after
// every scene load (a new scene brings its own light and camera; conditions are not
// evaluated again).
//
//   ProfileManagerConfigurationApplier::RegisterCallbacks();   // once, before the first scene
#include <Engine/SceneManager.hpp>
#include <Vesk/Pemble/ProfileManagerIntegration/RenderScaleComponent.hpp>
#include <Vesk/Performance/ProfileStack.hpp>

namespace Vesk::Tiles::ProfileManagerIntegration {

class ProfileManagerConfigurationApplier {
public:
    // Registers the game's component classes, subscribes to the manager's OnChanged (which
    // makes the manager) and to scene loads. Subscribes once: calling again only renews a
    // subscription that an engine or manager reset dropped.
    static void RegisterCallbacks();

    // The render scale for the main camera: the component's scale limited by the density,
    // then by the maximum and minimum resolution (with a camera), then snapped to 1 within
    // 0.05.
    static float ComputeRenderScaleMaxDPI(const Pemble::ProfileManagerIntegration::RenderScaleComponent& settings);

private:
    static void OnSceneLoaded(Engine::Scene scene, Engine::LoadSceneMode mode);
    static void OnChangedTriggered(const Performance::ProfileStack& profilestack);
};

}  // namespace Vesk::Tiles::ProfileManagerIntegration
