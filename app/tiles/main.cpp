// The game's executable: the game in a desktop window, offscreen (no display) or
// headless (no renderer), all through the same frame loop; a script can play it and the
// bus and tracking events can be logged, so whole sessions run and are checked unattended.
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BoardScene.hpp"
#include "EventLog.hpp"
#include "GameScript.hpp"
#include "Engine/Application.hpp"
#include "Engine/AudioSystem.hpp"
#include "Engine/Camera.hpp"
#include "Engine/Debug.hpp"
#include "Engine/GameObject.hpp"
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
#include "Pemble/Tiles/Root/TilesRootTemplates.hpp"
#include "QualityProfiles.hpp"
#include "Runtime/Exceptions.hpp"
#include "Runtime/Clock.hpp"
#include "Runtime/TimeSpan.hpp"
#include "Runtime/Version.hpp"
#include "Vesk/Bootstrapping/Bootstrapper.hpp"
#include "Vesk/CrashAnalytics/Initializer/CrashReporterInitializer.hpp"
#include "Vesk/RUVO/Deeplinks/API/Deeplinks.hpp"
#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "Vesk/RUVOInitializer/RuvoInitializer.hpp"

#include "Engine/Physics.hpp"

namespace {

constexpr float FixedFrameSeconds = 1.0f / 60.0f;

// Opens a deep link once start-up has finished. The game registers no step handlers of its
// own, so a listener logs each step as it is reached and how it ended: a developer sees the
// link was read and where it stopped. The link goes in through the deep-link library's own
// open entry, as the platform would hand it over.
class DeepLinkOpener {
public:
    explicit DeepLinkOpener(std::string link) : link_(std::move(link)) {
        Vesk::Bootstrapping::Bootstrapper::OnInitialized += Runtime::Delegate<void()>::Bind<&DeepLinkOpener::Open>(this);
    }
    ~DeepLinkOpener() {
        Vesk::Bootstrapping::Bootstrapper::OnInitialized -= Runtime::Delegate<void()>::Bind<&DeepLinkOpener::Open>(this);
        if (module_ && listener_ != 0) {
            module_->UnsubscribeListener(listener_);
        }
        if (handler_) {
            handler_->Dispose();
        }
    }
    DeepLinkOpener(const DeepLinkOpener&) = delete;
    DeepLinkOpener& operator=(const DeepLinkOpener&) = delete;

private:
    using Deeplinks = Vesk::RUVO::Deeplinks::API::Deeplinks;
    using Outcome = Vesk::RUVO::Deeplinks::Data::DeeplinksExecutionStepOutcome;

    static const char* ResolutionText(const Vesk::RUVO::Deeplinks::Data::DeeplinksDeeplinkResolutionOutcome outcome) {
        switch (static_cast<int>(outcome)) {
            case 0: return "success";
            case 1: return "validation error";
            case 2: return "server error";
            default: return "error";
        }
    }

    void Open() {
        if (opened_) {
            return;
        }
        opened_ = true;
        const Vesk::Bootstrapping::Bootstrapper* const runner = Vesk::Bootstrapping::Bootstrapper::Instance();
        const auto step = runner != nullptr ? runner->GetInitializer<Vesk::RUVOInitializer::RuvoInitializer>() : nullptr;
        const auto registry = step != nullptr ? step->RUVO() : nullptr;
        if (registry == nullptr) {
            std::fprintf(stderr, "tiles: --open-link: the SDK did not start; the link is not opened\n");
            return;
        }
        if (!registry->Configuration() || !registry->Configuration()->InitializeDeeplinks()) {
            std::fprintf(stderr,
                         "tiles: --open-link: deep links are switched off in the SDK's run configuration "
                         "(initializeDeeplinks); the link is not opened\n");
            return;
        }
        module_ = std::dynamic_pointer_cast<Deeplinks>(registry->Deeplinks());
        if (module_ == nullptr) {
            std::fprintf(stderr, "tiles: --open-link: the deep-link module was not created; the link is not opened\n");
            return;
        }
        listener_ = module_->SubscribeListener(
            [](const Vesk::RUVO::Deeplinks::Data::Text link) {
                std::printf("tiles: deep link opened: %s\n", link.value_or("").c_str());
            },
            [](const Vesk::RUVO::Deeplinks::Data::DeeplinksExecutionStepInfo info) {
                std::printf("tiles: deep link step '%s' reached\n", info.Name.value_or("").c_str());
            },
            [](const Vesk::RUVO::Deeplinks::Data::DeeplinksExecutionStepInfo info,
               const Vesk::RUVO::Deeplinks::Data::DeeplinksExecutionStepResult result) {
                if (result.Outcome == Outcome::RUVO_DEEPLINKS_STEP_OUTCOME_SUCCESS) {
                    std::printf("tiles: deep link step '%s' done\n", info.Name.value_or("").c_str());
                } else {
                    // The game has no handlers, so a failed step is one no handler took.
                    std::printf("tiles: deep link step '%s' reached no handler (outcome %d, status %d)\n",
                                info.Name.value_or("").c_str(), static_cast<int>(result.Outcome), result.Status);
                }
            },
            [](const Vesk::RUVO::Deeplinks::Data::Text link,
               const Vesk::RUVO::Deeplinks::Data::DeeplinksDeeplinkResolutionOutcome outcome) {
                std::printf("tiles: deep link finished: %s: %s\n", link.value_or("").c_str(), ResolutionText(outcome));
                std::fflush(stdout);
            },
            handler_);
        try {
            const auto library = Vesk::RUVO::ModuleApiBase::Native::NativeLibrary::Load(
                Vesk::RUVO::Deeplinks::API::DeeplinksDescriptor::LibraryName);
            const auto openLink = library->Symbol<std::int32_t (*)(void*, const char*)>("ruvo_deeplinks_standin_open_link");
            if (openLink(reinterpret_cast<void*>(module_->NativeInstancePtr()), link_.c_str()) == 0) {
                std::fprintf(stderr,
                             "tiles: --open-link: '%s' is not a deep link: it needs the form "
                             "scheme://host/step[/step...][?name=value&...]\n",
                             link_.c_str());
                return;
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "tiles: --open-link: %s\n", error.what());
            return;
        }
        // Runs wait until processing is enabled; the game has nothing else to wait for.
        module_->EnableDeeplinksProcessing();
        std::fflush(stdout);
    }

    std::string link_;
    bool opened_ = false;
    std::shared_ptr<Deeplinks> module_;
    Vesk::RUVO::Deeplinks::API::HandlerPtr handler_;
    std::int64_t listener_ = 0;
};

// The script and the event log look at the game before each frame runs. A scripted run
// keeps the runtime's clock (wall and monotonic) on the frames' fixed steps, from the real
// time of its start: what goes by the clock (lives coming back, the buttons' double-click
// guard) sees the same seconds the game's timers see, however fast the run goes.
struct Session {
    std::optional<Tiles::GameScript> script;
    std::unique_ptr<Tiles::EventLog> eventLog;
    std::shared_ptr<Runtime::ManualClock> clock;
    std::unique_ptr<DeepLinkOpener> deepLink;
};

int RunScripted(const Tiles::Options& options, Engine::Window* window, Session& session) {
    for (int frame = 0; !Engine::Application::isQuitting(); ++frame) {
        if (options.frames && frame >= *options.frames) {
            break;
        }
        if (options.frames && frame == *options.frames - 1 && options.screenshot && window != nullptr) {
            window->RequestScreenshot(*options.screenshot);
        }
        if (session.eventLog) {
            session.eventLog->Poll(frame);
        }
        if (options.crashAtFrame && frame == *options.crashAtFrame) {
            Engine::Debug::LogException(Runtime::Exception("Forced error at frame " + std::to_string(frame)));
        }
        const bool ended = session.script && session.script->Finished();
        if (session.script && !ended) {
            session.script->Step(window);
        }
        // Fixed steps make a run the same from one time to the next.
        Engine::RunFrame(FixedFrameSeconds);
        if (session.clock) {
            session.clock->Advance(Runtime::TimeSpan::FromSeconds(FixedFrameSeconds));
        }
        // One frame past the script's end, so its last tap, key or screenshot lands.
        if (ended) {
            break;
        }
    }
    if (session.script && !session.script->Error().empty()) {
        std::fprintf(stderr, "tiles: %s\n", session.script->Error().c_str());
        return 1;
    }
    if (session.script && !session.script->Finished()) {
        std::fprintf(stderr, "tiles: the run ended before the script did\n");
        return 1;
    }
    return Engine::Application::exitCode();
}

// Once start-up has finished, the crash reporter uploads what earlier runs stored.
void SyncCrashReportsAfterStartup() {
    Vesk::Bootstrapping::Bootstrapper::OnInitialized += Runtime::Delegate<void()>([] {
        const Vesk::Bootstrapping::Bootstrapper* const runner = Vesk::Bootstrapping::Bootstrapper::Instance();
        const auto step =
            runner != nullptr ? runner->GetInitializer<Vesk::CrashAnalytics::CrashReporterInitializer>() : nullptr;
        const auto reporter = step != nullptr ? step->CrashReporter() : nullptr;
        if (reporter == nullptr) {
            std::fprintf(stderr, "tiles: no crash reporter to synchronize\n");
            return;
        }
        reporter->Sync([](const bool result) { std::printf("tiles: crash reports synchronized: %s\n", result ? "true" : "false"); },
                       5);
    });
}

int RunFrames(const Tiles::Options& options, Engine::Window* window, Session& session) {
    if (options.crashAtFrame && !options.frames && !session.script) {
        std::fprintf(stderr, "tiles: --crash-at-frame needs --frames N or --script\n");
        return 2;
    }
    if (!options.frames && !session.script) {
        return Engine::Run();
    }
    return RunScripted(options, window, session);
}

// The frames before the splash screen opens, and the moments between two screens, show
// the base camera's background: the splash screen's own navy, so the game starts on the
// splash's colour from its very first frame.
void PaintBehindTheScreens() {
    constexpr Engine::Vector4 SplashNavy{0.10f, 0.14f, 0.32f, 1.0f};
    for (const char* name : {"BaseCamera", "UICamera"}) {
        if (Engine::GameObject* const object = Engine::GameObject::Find(name)) {
            if (Engine::Camera* const camera = object->GetComponent<Engine::Camera>()) {
                camera->SetBackgroundColor(SplashNavy);
            }
        }
    }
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

    // The script and the log are read and opened before anything runs, so a bad path
    // fails the run at once.
    Session session;
    if (options.script) {
        session.script = Tiles::GameScript::Load(*options.script);
        session.clock = std::make_shared<Runtime::ManualClock>(Runtime::SystemClock().UtcNow());
        Runtime::SetClock(session.clock);
    }
    if (options.logEvents) {
        session.eventLog = std::make_unique<Tiles::EventLog>(*options.logEvents);
    }

    // The application's first scene (start-up runner and scene root), whose scene root
    // enters the game's composition root.
    if (options.uiTest) {
        Tiles::BuildBoardScene();
        Engine::UiTestScreen::Build();
    } else {
        // Before the first scene: its load already pushes the quality settings.
        Tiles::InstallQualityProfiles();
        Pemble::Tiles::TilesRootTemplates::RegisterAll({Engine::Application::streamingAssetsPath(), options.devKeys});
        Pemble::App::FirstSceneOptions sceneOptions;
        sceneOptions.standInGameRoot = false;
        Pemble::App::RegisterFirstScene(sceneOptions);
        if (options.syncCrashReports) {
            SyncCrashReportsAfterStartup();
        }
        if (options.openLink) {
            session.deepLink = std::make_unique<DeepLinkOpener>(*options.openLink);
        }
        Engine::SceneManager::LoadScene(Pemble::App::FirstSceneName);
        PaintBehindTheScreens();
    }

    const int exitCode = RunFrames(options, window.get(), session);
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
    session.eventLog.reset();
    session.deepLink.reset();
    Engine::Reset();
    Runtime::SetClock(nullptr);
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
