// The game's executable: the board in a desktop window, offscreen (no display) or
// headless (no renderer), all through the same frame loop.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "BoardScene.hpp"
#include "Engine/Application.hpp"
#include "Engine/AudioSystem.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GlesRenderBackend.hpp"
#include "Engine/RenderBackend.hpp"
#include "Engine/RenderSystem.hpp"
#include "Engine/SceneManager.hpp"
#include "Engine/SdlAudioDevice.hpp"
#include "Engine/Time.hpp"
#include "Engine/Screen.hpp"
#include "Engine/UI/UiSystem.hpp"
#include "Engine/UI/UiTestScreen.hpp"
#include "Engine/Window.hpp"
#include "Options.hpp"
#include "Pemble/App/FirstScene.hpp"
#include "QualityProfiles.hpp"
#include "Runtime/Version.hpp"

#include "Engine/Physics.hpp"

namespace {

constexpr float FixedFrameSeconds = 1.0f / 60.0f;

int RunFrames(const Tiles::Options& options, Engine::Window* window) {
    if (!options.frames) {
        return Engine::Run();
    }
    const int frames = *options.frames;
    for (int i = 0; i < frames && !Engine::Application::isQuitting(); ++i) {
        if (i == frames - 1 && options.screenshot && window != nullptr) {
            window->RequestScreenshot(*options.screenshot);
        }
        // Fixed steps make offscreen output the same from run to run.
        Engine::RunFrame(FixedFrameSeconds);
    }
    return Engine::Application::exitCode();
}

int Play(const Tiles::Options& options) {
    Engine::Time::SetTargetFrameRate(60);

    std::unique_ptr<Engine::Window> window;
    Engine::NullRenderBackend nullBackend;
    if (options.headless) {
        Engine::RenderSystem::Instance().Install();
        Engine::RenderSystem::Instance().SetBackend(&nullBackend);
    } else {
        Engine::WindowOptions windowOptions;
        windowOptions.offscreen = options.offscreen;
        window = std::make_unique<Engine::Window>(windowOptions);
        window->Install();
    }
    // Headless runs keep the null audio device and its virtual clock, and so does a
    // machine with nothing to play on (said once, without the sound library's noise).
    Engine::AudioSystem& audio = Engine::AudioSystem::Instance();
    if (!options.headless) {
        if (Engine::SdlAudioDevice::OutputAvailable()) {
            audio.SetDevice(std::make_unique<Engine::SdlAudioDevice>());
        } else {
            Engine::Debug::Log("No sound device found; audio runs on the null device");
        }
    }
    Engine::UI::UiSystem::Install();

    // The application's first scene (start-up runner and scene root), with the board's
    // pile of pieces behind its screens.
    if (!options.uiTest) {
        // Before the first scene: its load already pushes the quality settings.
        Tiles::InstallQualityProfiles();
        Pemble::App::RegisterFirstScene();
        Engine::SceneManager::LoadScene(Pemble::App::FirstSceneName);
    }
    Tiles::BuildBoardScene();
    if (options.uiTest) {
        Engine::UiTestScreen::Build();
    }

    const int exitCode = RunFrames(options, window.get());
    int result = exitCode;
    if (options.screenshot) {
        if (window == nullptr || !window->lastScreenshotResult().value_or(false)) {
            std::fprintf(stderr, "tiles: %s\n",
                         window != nullptr ? window->renderer().lastError().c_str() : "no screenshot was taken");
            result = 1;
        }
        if (window != nullptr && !window->lastScreenshotResult()) {
            std::fprintf(stderr, "tiles: the run ended before the screenshot frame\n");
            result = 1;
        }
    }
    Engine::Reset();
    Engine::RenderSystem::Instance().SetBackend(nullptr);
    Engine::RenderSystem::Instance().Uninstall();
    window.reset();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const Tiles::ParseResult parsed = Tiles::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tiles: %s\n%s", parsed.error.c_str(), Tiles::UsageText());
        return 2;
    }
    if (parsed.options.showHelp) {
        std::fputs(Tiles::UsageText(), stdout);
        return 0;
    }
    if (parsed.options.showVersion) {
        std::printf("tiles %.*s\n", static_cast<int>(Runtime::ApplicationVersion().size()),
                    Runtime::ApplicationVersion().data());
        return 0;
    }
    try {
        return Play(parsed.options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tiles: %s\n", error.what());
        return 1;
    }
}
