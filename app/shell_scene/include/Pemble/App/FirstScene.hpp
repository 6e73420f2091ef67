#pragma once
// The application's first scene.
//
//   Pemble::App::RegisterFirstScene();                       // templates and the scene
//   Engine::SceneManager::LoadScene(Pemble::App::FirstSceneName);
//   Engine::StepFrames(300, 1.0f / 60.0f);                    // or the window's loop
//
// The scene holds the start-up runner (configuration provider, then the SDK's step) and
// the scene root with its canvases, cameras, input blocker and audio service. The root
// enters the initial state, which instantiates the game root template "TilesRoot". Until
// the game's composition root registers that template, RegisterFirstScene registers a
// stand-in that sets up the audio, registers the splash, meta and game states with
// stand-in screens and fires Splash; the splash starts the terms-of-use flow after 0.5 s
// and moves to Meta 1.5 s later; the meta screen opens the settings popup.
//
// The root is given the game's tier database asset (assets/profiles/TierDatabase.json);
// the tier detector only reads it.
#include <filesystem>
#include <memory>
#include <string>

namespace Pemble::Shared {
class Root;
}

namespace Vesk::Performance::TierDetectionModule {
class Base;
}

namespace Pemble::App {

inline constexpr const char* FirstSceneName = "Shell";
// Template names registered here.
inline constexpr const char* ConfigurationProviderTemplate = "ConfigurationProvider";
inline constexpr const char* GameRootTemplate = "TilesRoot";
inline constexpr const char* SettingsPopupTemplate = "SettingsPopup";

struct FirstSceneOptions {
    // Prefix of the save folder.
    std::string gameName = "tiles";
    // The audio data folder (containers, events, init pack, sound packs).
    std::filesystem::path audioAssetsFolder = DefaultAudioAssetsFolder();
    // Registers the stand-in game root as "TilesRoot" unless a template of that name exists.
    bool standInGameRoot = true;
    // The tier database asset the root binds.
    std::filesystem::path devicesDatabasePath = DefaultDevicesDatabasePath();

    static std::filesystem::path DefaultAudioAssetsFolder();
    static std::filesystem::path DefaultDevicesDatabasePath();
};

// The tier database read from path; none when the file is missing (detection then reports
// the missing database), and none with a warning naming the file and the reason when it
// cannot be read.
std::shared_ptr<const Vesk::Performance::TierDetectionModule::Base> LoadDevicesDatabase(const std::filesystem::path& path);

// Runs the load-time hooks and registers the templates and the scene FirstSceneName.
void RegisterFirstScene(const FirstSceneOptions& options = {});

// Builds the scene's objects into the active scene at once (what loading the scene does):
// the start-up runner, then the scene root.
Shared::Root& BuildFirstScene(const FirstSceneOptions& options = {});

// The two halves of the scene, for tests that order them differently.
void CreateStartupRunner();
Shared::Root& CreateSceneRoot(const FirstSceneOptions& options = {});

}  // namespace Pemble::App
