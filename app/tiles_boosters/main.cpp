// tiles_boosters: a level with every booster in the pile, played with the mouse.
//
//   tiles_boosters [--level FILE] [--dev] [--offscreen] [--frames N]
//   tiles_boosters --screenshot PREFIX [--booster Bomb|ColorBomb|TimeFreeze|Hunter|Fever|...] [--wait FRAMES]
//
// In the window the mouse is the finger: press and hold on a piece to pick it, release on
// it to send it to the tray; release on a booster to fire it. --dev turns the development
// keys on (R restarts, W wins, L loses, 1 to 7 drop a booster). With --screenshot it runs
// offscreen, taps the booster through the same input path and writes PREFIX-before.png
// and PREFIX-after.png.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Engine/Behaviour.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/GlesRenderBackend.hpp"
#include "Engine/Input.hpp"
#include "Engine/Random.hpp"
#include "Engine/ScriptedInput.hpp"
#include "Engine/Transform.hpp"
#include "Engine/UI/UiSystem.hpp"
#include "Engine/Window.hpp"
#include "Pemble/Tiles/Boosters/BoosterTemplates.hpp"
#include "Pemble/Tiles/Gameplay/Board.hpp"
#include "Pemble/Tiles/Gameplay/GameSystem.hpp"
#include "Pemble/Tiles/Gameplay/LevelManager.hpp"
#include "Pemble/Tiles/Gameplay/LevelScene.hpp"
#include "Pemble/Tiles/Gameplay/StreakConfig.hpp"
#include "Pemble/Tiles/Input/InputHandler.hpp"
#include "Pemble/Tiles/Pieces/PieceLooks.hpp"
#include "Pemble/Tiles/Pieces/PieceTemplates.hpp"
#include "Pemble/Tiles/Sounds/PieceSoundCollection.hpp"
#include "Runtime/Exceptions.hpp"
#include "Vaula/Components/IVaulaAudioService.hpp"

namespace {

using namespace Pemble::Tiles;

// Plays one level with a booster of each kind dropped over its pile, in a window, for a set number
// of frames, or as one scripted tap between two screenshots. The window and UI system are
// installed first; Start then loads the assets, links board, game system, HUD and input, and adds
// a component that steps input and game inside each engine frame. The run modes therefore just
// advance the engine. They share one Game object, whose address is held by handlers and
// components, so it must stay in place until the game system is torn down.
constexpr float Dt = 1.0f / 60.0f;
const std::string Assets = VESK_ASSETS_DIR;

// Prints what the game asks to be played.
class PrintingAudio final : public Vaula::IVaulaAudioService {
public:
    void AddSoundPack(const std::shared_ptr<Vaula::VaulaSoundPack>&) override {}
    void RemoveSoundPack(const std::shared_ptr<Vaula::VaulaSoundPack>&) override {}
    void TriggerEvent(const std::string& id) override { std::printf("  sound \"%s\"\n", id.c_str()); }
    // Calling the one-argument overload drops the emitting object, so positional and plain events
    // print the same line.
    void TriggerEvent(const std::string& id, Engine::GameObject&) override { TriggerEvent(id); }
    void TriggerEvent(const int id) override { std::printf("  sound %d\n", id); }
    void TriggerEvent(const int id, Engine::GameObject&) override { TriggerEvent(id); }
};

// What the level controller does each frame while a level is played: input, then the
// game system's step.
class LevelDriver : public Engine::Behaviour {
public:
    // Both pointers are dereferenced in Update without a test, so Start fills them in before the
    // first frame runs.
    InputHandler* input = nullptr;
    GameSystem* game = nullptr;
    void Update() override {
        // Input comes first so that what the player does this frame reaches the game before its
        // step for the same frame.
        input->Update();
        game->UpdateTimer();
    }
};

struct Options {
    std::string level = Assets + "/levels/level_004.json";
    std::string screenshot;
    std::string booster = "Bomb";
    bool dev = false;
    bool offscreen = false;
    // Zero means no limit: main then enters the engine's own loop. A screenshot run ignores this
    // value.
    int frames = 0;
    int wait = 12;  // frames from the tap to the second screenshot
};

// Members are destroyed in reverse order, so the input handler goes before the game system it
// points to, and the system before the audio and scene it was given. Keep that order when adding
// members.
struct Game {
    LevelScene scene;
    PrintingAudio audio;
    std::unique_ptr<GameSystem> system;
    InputHandler input;
};

// Wires a complete, playable level into game. The window and UI system must already be installed,
// and no frame may run until it returns, because the driver is connected last.
void Start(Game& game, const Options& options) {
    PieceLooks::Reset();
    const PieceModelCollectionPtr models = BoosterTemplates::RegisterAll(*PieceTemplates::RegisterAll());
    game.scene = BuildLevelScene();
    const auto streak = std::make_shared<const StreakConfig>(StreakConfig::Load(Assets + "/tuning/streak.json"));
    const auto sounds =
        std::make_shared<const PieceSoundCollection>(PieceSoundCollection::Load(Assets + "/tuning/piece_sounds.json"));
    const auto gameplay = std::make_shared<const GameplayConfig>(GameplayConfig::Load(Assets + "/tuning/gameplay.json"));
    game.system = std::make_unique<GameSystem>(models, streak, nullptr, sounds);
    GameSystem& system = *game.system;
    system.SetBoard(game.scene.board.Get());
    // Board and game system refer to each other; both directions are set before Init and before a
    // level is loaded.
    game.scene.board->SetGameSystem(&system);
    game.scene.board->SetAudioServiceForSlots(&game.audio);
    system.Init(gameplay, game.scene.hud.Get(), &game.audio, nullptr);
    // The capture refers to the GameSystem itself, not to the local reference, so it still holds
    // after Start returns. Frames keep running after the level ends, hence the pause.
    system.OnGameEnd += Runtime::Event<EndGameCondition>::Handler([&system](const EndGameCondition condition) {
        std::printf("*** level ends: %s ***\n", Runtime::EnumName(condition).c_str());
        system.Pause(true);
    });
    UIManager* const hud = game.scene.hud.Get();
    // Subscribed before LoadLevel so that events raised while loading reach the HUD too. The HUD
    // pointer is captured by value because the local is gone once Start returns.
    system.OnPieceAdded += Runtime::Event<Tag>::Handler([hud](const Tag kind) { hud->AddToGoal(kind); });
    system.OnPieceRemoved += Runtime::Event<Tag>::Handler([hud](const Tag kind) { hud->RemoveFromGoal(kind); });
    const std::shared_ptr<const LevelConfig> level = LevelLibrary::LoadFile(options.level);
    system.LoadLevel(level);
    hud->SetupGoals(*level);
    // One of each booster among the pieces, dropped apart over the pile.
    const Engine::Vector3 drops[BoosterKindCount] = {{-3.5f, 9.0f, -3.0f}, {3.0f, 9.0f, 4.0f}, {3.0f, 9.0f, -3.0f},
                                                     {-3.5f, 9.0f, 4.0f}, {0.0f, 9.0f, 1.0f}, {-3.5f, 9.0f, 0.5f},
                                                     {3.0f, 9.0f, 0.5f}};
    // Booster tags are consecutive, so the index serves both tag and position: i = 2 spawns
    // BOOSTER + 2 at (3, 9, -3).
    for (int i = 0; i < BoosterKindCount; ++i) {
        system.SpawnPieceByTag(static_cast<Tag>(TilesGroup::BOOSTER + i), drops[i]);
    }
    // The shift turns a layer index into a bit mask; layer 3, for instance, would become 8.
    game.input.Init(game.scene.camera.Get(), &system, gameplay, &game.audio, sounds, 1 << PieceTemplates::PiecesLayer);
    game.input.SetDevelopmentKeysEnabled(options.dev);
    Engine::GameObject& driverObject = Engine::GameObject::Create("LevelDriver");
    LevelDriver& driver = driverObject.AddComponent<LevelDriver>();
    driver.input = &game.input;
    driver.game = &system;
}

// Returns the first live view with the tag, or null. References are tested first because the list
// can hold empty ones.
PieceView* FindBooster(const GameSystem& system, const Tag tag) {
    for (const Engine::Ref<PieceView>& view : system.Views()) {
        if (view && view->GetTag() == tag) {
            return view.Get();
        }
    }
    return nullptr;
}

// The request is only fulfilled by drawing, so a frame is run before the result is read. Each shot
// thus also moves the game on by one frame. A missing result counts as failure.
bool Shoot(Engine::Window& window, const std::string& path) {
    window.RequestScreenshot(path);
    Engine::RunFrame(Dt);
    const bool ok = window.lastScreenshotResult().value_or(false);
    std::printf("screenshot %s: %s\n", path.c_str(), ok ? "written" : window.renderer().lastError().c_str());
    return ok;
}

// Returns 0 when both pictures were written, 1 when one failed or the booster is not in play, and
// 2 for a name that is not a booster. The name is checked before any frames are spent.
int Screenshots(Game& game, Engine::Window& window, const Options& options) {
    const Tag tag = ParseTagOrNone(options.booster);
    if (!IsBooster(tag)) {
        std::fprintf(stderr, "tiles_boosters: %s is not a booster\n", options.booster.c_str());
        return 2;
    }
    // 150 steps of 1/60 s are 2.5 s of game time.
    for (int i = 0; i < 150; ++i) {
        Engine::RunFrame(Dt);  // the pile falls and settles
    }
    PieceView* const booster = FindBooster(*game.system, tag);
    if (booster == nullptr) {
        std::fprintf(stderr, "tiles_boosters: no %s in play\n", options.booster.c_str());
        return 1;
    }
    const int before = game.system->ViewsCount();
    bool ok = Shoot(window, options.screenshot + "-before.png");
    // Projected after the first shot, since that shot ran a frame in which the booster may still
    // have moved.
    const Engine::Vector3 point = game.scene.camera->WorldToScreenPoint(booster->transform().position());
    Engine::ScriptedInput tap;
    tap.Tap(Engine::ScriptedInput::At::Frame(0), glm::vec2(point.x, point.y), Engine::ScriptedInput::Span::Frames(2));
    Engine::Input::AddSource(&tap);
    // The default wait of 12 frames is 0.2 s, which covers the two frames of the tap.
    for (int i = 0; i < options.wait; ++i) {
        Engine::RunFrame(Dt);
    }
    // Shoot stands on the left of && so that the second picture is taken even when the first one
    // failed.
    ok = Shoot(window, options.screenshot + "-after.png") && ok;
    // The source was registered by address and lives on this stack, so it has to be removed before
    // returning.
    Engine::Input::RemoveSource(&tap);
    std::printf("%s tapped at (%.0f, %.0f): %d pieces in play before, %d after\n", options.booster.c_str(),
                static_cast<double>(point.x), static_cast<double>(point.y), before, game.system->ViewsCount());
    return ok ? 0 : 1;
}

bool ParseOptions(const int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        // Consumes the following argument by advancing i. At the end of the list it returns null
        // without moving, so a flag lacking its value matches no branch and parsing fails.
        const auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* value = nullptr;
        if (std::strcmp(argv[i], "--level") == 0 && (value = next()) != nullptr) {
            options.level = value;
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && (value = next()) != nullptr) {
            options.screenshot = value;
            options.offscreen = true;
        } else if (std::strcmp(argv[i], "--booster") == 0 && (value = next()) != nullptr) {
            options.booster = value;
        } else if (std::strcmp(argv[i], "--wait") == 0 && (value = next()) != nullptr) {
            options.wait = std::atoi(value);
        } else if (std::strcmp(argv[i], "--frames") == 0 && (value = next()) != nullptr) {
            options.frames = std::atoi(value);
        } else if (std::strcmp(argv[i], "--dev") == 0) {
            options.dev = true;
        } else if (std::strcmp(argv[i], "--offscreen") == 0) {
            options.offscreen = true;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: tiles_boosters [--level FILE] [--dev] [--offscreen] [--frames N]\n"
                     "       tiles_boosters --screenshot PREFIX [--booster NAME] [--wait FRAMES]\n");
        return 2;
    }
    try {
        Engine::Random::InitState(2026);
        Engine::WindowOptions windowOptions;
        windowOptions.title = "Tiles: boosters";
        windowOptions.offscreen = options.offscreen;
        // Waiting for the display would only slow an offscreen run; game time comes from the fixed
        // Dt passed to RunFrame.
        windowOptions.vsync = !options.offscreen;
        // Declared before game, so the window outlives everything that is drawn in it.
        Engine::Window window(windowOptions);
        window.Install();
        Engine::UI::UiSystem::Install();
        Game game;
        Start(game, options);
        int result = 0;
        if (!options.screenshot.empty()) {
            result = Screenshots(game, window, options);
        } else if (options.frames > 0) {
            for (int i = 0; i < options.frames; ++i) {
                Engine::RunFrame(Dt);
            }
        } else {
            result = Engine::Run();
        }
        // The system is torn down while scene and engine still exist, then freed, and the engine
        // is reset last.
        game.system->Teardown();
        game.system.reset();
        Engine::Reset();
        return result;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tiles_boosters: %s\n", error.what());
        return 1;
    }
}
