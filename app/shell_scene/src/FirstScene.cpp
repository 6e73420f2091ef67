/*
 * Sets up the application's first scene in two phases. Registration prepares the hooks,
 * configurations, templates and a scene callback; loading the scene later runs that callback,
 * which builds the start-up runner and then the scene root. The root is assembled while inactive
 * from cameras, canvases, input blocker and audio service, and activating it starts its own
 * set-up. Templates are joined to their users by name alone, so registration has to come before
 * the scene is loaded.
 */
#include "Pemble/App/FirstScene.hpp"

#include "Engine/Application.hpp"

#include <exception>
#include <system_error>

#include <Engine/Camera.hpp>
#include <Engine/Debug.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/SceneManager.hpp>
#include <Engine/UI/Canvas.hpp>
#include <Engine/UI/CanvasScaler.hpp>
#include <Engine/UI/RaycastBlocker.hpp>
#include <Engine/UI/UiObjects.hpp>
#include <Runtime/Delegate.hpp>
#include <Runtime/TypeName.hpp>
#include <Vaula/Components/VaulaContainerPlayer.hpp>
#include <Vesk/Bootstrapping/Bootstrapper.hpp>
#include <Vesk/CrashAnalytics/Configuration/CrashAnalyticsConfiguration.hpp>
#include <Vesk/CrashAnalytics/Initializer/CrashReporterInitializer.hpp>
#include <Vesk/CrashAnalytics/Initializer/RuvoCrashReporterInitializer.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/ConfigurationProvider.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/ConfigurationProviderInitializer.hpp>
#include <Vesk/Performance/TierDetectionModule/BaseReader.hpp>
#include <Vesk/RUVOInitializer/RuvoInitializer.hpp>
#include <Vesk/VeskConsole/Console/CMD.hpp>

#include "Pemble/App/SettingsPopup.hpp"
#include "Pemble/Shared/Audio/AudioService.hpp"
#include "Pemble/Shared/Root/Root.hpp"
#include "StandInRoots.hpp"

namespace Pemble::App {

using Vesk::Bootstrapping::Bootstrapper;
using Vesk::Bootstrapping::StartupInitializer;
using Vesk::EnvironmentConfigurator::Runtime::ConfigurationProvider;
using Vesk::EnvironmentConfigurator::Runtime::ConfigurationProviderInitializer;
using Vesk::RUVOInitializer::RuvoInitializer;
using Vesk::RUVOInitializer::RuvoRunConfiguration;

namespace {

// Each step's outcome goes to the log, so a run shows how far start-up came.
void LogStepOutcomes(StartupInitializer& step, const std::string& name) {
    // The name is captured by value because the handlers live as long as the step, well after this
    // function has returned.
    step.OnInitialized += Runtime::Delegate<void()>([name] { Engine::Debug::Log("[shell] start-up step ready: " + name); });
    step.OnInitializationError += Runtime::Delegate<void(std::string)>([name](std::string message) {
        Engine::Debug::LogError("[shell] start-up step failed: " + name + ": " + message);
    });
}

void OnStartupFinished() { Engine::Debug::Log("[shell] start-up runner: every step initialized"); }

void OnStartupFailed() { Engine::Debug::LogError("[shell] start-up runner stopped at a failed step"); }

}  // namespace

void CreateStartupRunner() {
    // Both events are static, so they can be subscribed before a runner exists and its first
    // outcome is not missed.
    Bootstrapper::OnInitialized += Runtime::Delegate<void()>(&OnStartupFinished);
    Bootstrapper::OnInitializationError += Runtime::Delegate<void()>(&OnStartupFailed);
    // Receives only the template's name. RegisterFirstScene registers the provider under the same
    // constant, which has to happen before this step runs.
    auto configurationStep = std::make_shared<ConfigurationProviderInitializer>(ConfigurationProviderTemplate);
    // Crash capture comes up before the SDK, so its hooks see every module; the SDK's
    // crash-reporter module is handed to it once the SDK has started.
    auto crashStep = std::make_shared<Vesk::CrashAnalytics::CrashReporterInitializer>();
    auto sdkStep = std::make_shared<RuvoInitializer>();
    auto sdkCrashStep = std::make_shared<Vesk::CrashAnalytics::RuvoCrashReporterInitializer>();
    LogStepOutcomes(*configurationStep, "ConfigurationProviderInitializer");
    LogStepOutcomes(*crashStep, "CrashReporterInitializer");
    LogStepOutcomes(*sdkStep, "RuvoInitializer");
    LogStepOutcomes(*sdkCrashStep, "RuvoCrashReporterInitializer");
    // The order of this list is the start order. Placing sdkCrashStep ahead of sdkStep would have
    // it look for the SDK's crash module before the SDK is up.
    Bootstrapper::InitializerList steps = {configurationStep, crashStep, sdkStep, sdkCrashStep};
    Engine::GameObject::Create("Bootstrapper").AddComponent<Bootstrapper>(std::move(steps));
}

namespace {

// Canvases with a higher sortingOrder are drawn over lower ones.
Engine::UI::Canvas& CreateCanvas(const std::string& name, const int sortingOrder) {
    Engine::GameObject& object = Engine::UI::CreateUiObject(name);
    Engine::UI::Canvas& canvas = object.AddComponent<Engine::UI::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    // Screens are laid out for a portrait phone and scaled to the real screen.
    Engine::UI::CanvasScaler& scaler = object.AddComponent<Engine::UI::CanvasScaler>();
    scaler.uiScaleMode = Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = Engine::Vector2(1080.0f, 1920.0f);
    // Weighs width and height equally when the screen's shape differs from the reference; at
    // exactly 1080 by 1920 the scale is 1 either way.
    scaler.matchWidthOrHeight = 0.5f;
    // Called after the scaler's fields are set, so the canvas has its placement before children
    // are added to it.
    canvas.UpdateScreenPlacement();
    return canvas;
}

// The blocker component sits on an object that stays active; what it switches is a
// full-screen raycast target of its own, off until BlockInput. It is wired while its
// object is inactive, so its Awake (AllowInput) already sees that target.
Shared::InputBlocker& CreateInputBlocker(Engine::UI::Canvas& canvas) {
    Engine::GameObject& object = Engine::UI::CreateUiObject("InputBlocker", Engine::UI::GetRectTransform(canvas));
    Engine::UI::RectTransform& rect = *Engine::UI::GetRectTransform(object);
    // The blocking target is created inside this rectangle, so it covers the full canvas only if
    // its parent does.
    Engine::UI::Stretch(rect);
    object.SetActive(false);
    Shared::InputBlocker& blocker = object.AddComponent<Shared::InputBlocker>();
    blocker.blockingObject = &Engine::UI::RaycastBlocker::CreateFullScreen(rect, "Blocking").gameObject();
    object.SetActive(true);
    return blocker;
}

Engine::Camera& CreateCamera(const std::string& name) {
    return Engine::GameObject::Create(name).AddComponent<Engine::Camera>();
}

}  // namespace

std::filesystem::path FirstSceneOptions::DefaultAudioAssetsFolder() {
    return std::filesystem::path(Engine::Application::streamingAssetsPath()) / "audio";
}

std::filesystem::path FirstSceneOptions::DefaultDevicesDatabasePath() {
    return std::filesystem::path(Engine::Application::streamingAssetsPath()) / "profiles" / "TierDatabase.json";
}

// Turns each failure into a null result, so a missing or broken database costs only tier detection
// and not the scene. A missing file is silent, while one that fails to read leaves a warning with
// the reason.
std::shared_ptr<const Vesk::Performance::TierDetectionModule::Base> LoadDevicesDatabase(const std::filesystem::path& path) {
    std::error_code error;
    // symlink_status does not follow links, so a link to a missing target counts as present and
    // reaches the reader, which gives a warning instead of silence. The error_code overload keeps
    // the check from throwing.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        return nullptr;
    }
    try {
        return Vesk::Performance::TierDetectionModule::ReadBase(path);
    } catch (const std::exception& failure) {
        Engine::Debug::LogWarning(std::string("Tier database not loaded; the device tier stays undetected: ") + failure.what());
        return nullptr;
    }
}

void RegisterFirstScene(const FirstSceneOptions& options) {
    // Load-time hooks, before the first scene.
    Vesk::VeskConsole::CMD::InitializeOnLoad();

    // Both configuration types are registered before their files are loaded and handed to the
    // provider template.
    RuvoRunConfiguration::RegisterConfigurationType();
    Vesk::CrashAnalytics::CrashAnalyticsConfiguration::RegisterConfigurationType();
    const std::filesystem::path assets(Engine::Application::streamingAssetsPath());
    // The two files are loaded now, at registration, so later edits to them are not picked up when
    // the scene loads.
    ConfigurationProvider::RegisterTemplate(
        ConfigurationProviderTemplate,
        {RuvoRunConfiguration::Load(assets / "sdk" / "RuvoRunConfiguration.json"),
         Vesk::CrashAnalytics::CrashAnalyticsConfiguration::Load(assets / "crash" / "CrashAnalyticsConfiguration.json")});
    Vaula::VaulaContainerPlayer::RegisterTemplate();
    SettingsPopup::RegisterTemplate();
    if (options.standInGameRoot) {
        RegisterStandInRoots(options);
    }
    // The options are copied into the callback. It runs when the scene loads, by which time the
    // caller's object, possibly the temporary default argument, may be gone.
    Engine::SceneManager::RegisterScene(FirstSceneName, [options](Engine::Scene&) { BuildFirstScene(options); });
}

Shared::Root& BuildFirstScene(const FirstSceneOptions& options) {
    CreateStartupRunner();
    return CreateSceneRoot(options);
}

Shared::Root& CreateSceneRoot(const FirstSceneOptions& options) {

    Engine::Camera& baseCamera = CreateCamera("BaseCamera");
    Engine::Camera& uiCamera = CreateCamera("UICamera");
    // The orders 0, 10 and 20 put popups over the HUD and the HUD over screens, with gaps for
    // canvases in between.
    Engine::UI::Canvas& screenCanvas = CreateCanvas("ScreenCanvas", 0);
    Engine::UI::Canvas& hudCanvas = CreateCanvas("HudCanvas", 10);
    Engine::UI::Canvas& popupCanvas = CreateCanvas("PopupCanvas", 20);
    if (options.standInGameRoot) {
        CreateSplashPanel(screenCanvas);
    }
    // Sits on the topmost of the three canvases, so its raycast target lies over both the screen
    // and the HUD.
    Shared::InputBlocker& inputBlocker = CreateInputBlocker(popupCanvas);

    // The root's fields are set while its object is inactive: it sets up its container
    // when activated and starts on the next frame.
    Engine::GameObject& rootObject = Engine::GameObject::Create("Root");
    rootObject.SetActive(false);
    auto& audioService = rootObject.AddComponent<Vesk::Pemble::Shared::AudioService>();
    Shared::Root& root = rootObject.AddComponent<Shared::Root>();
    // Holds just the template's name. A template must be registered under it by the time the root
    // enters its initial state, not yet here.
    root.gameRoot = std::make_shared<Shared::ValdryContextTemplate>(GameRootTemplate);
    root.gameName = options.gameName;
    // These fields point at components owned by their own game objects; the root does not create
    // or own them.
    root.popupCanvas = &popupCanvas;
    root.screenCanvas = &screenCanvas;
    root.hudCanvas = &hudCanvas;
    root.baseCamera = &baseCamera;
    root.uiCamera = &uiCamera;
    root.inputBlocker = &inputBlocker;
    root.audioService = &audioService;
    // May be null, which the root has to accept as no database.
    root.devicesDatabase = LoadDevicesDatabase(options.devicesDatabasePath);
    // Must stay the last step: a field assigned below this line would be missing when the root
    // sets up its container.
    rootObject.SetActive(true);
    return root;
}

}  // namespace Pemble::App
