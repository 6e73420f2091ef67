// The game drawn by the offscreen renderer (Mesa llvmpipe here), as the player gets it
// through its composition root: level 2 (9 pieces) and level 36 (168 pieces) in the same
// run, each entered from the meta screen.
//
// BM_LevelFrame: one frame of the settled level, drawn (3D, HUD and tray) at the window's
// 540×960. The CPU time is the process's, so the rasterizer's threads count; level 36
// reports its ratio to level 2. `draws_3d` and `draws_ui` are the frame's draw calls:
// the renderer's, and the UI's draw commands.
// BM_LevelStart: the frames from the tap on Play to the level's tenth second, one by one:
// the slowest frame of the first second (from the tap), the median of all of them, and
// their ratio (goal: at most 3). Each level is entered from the meta screen of one game.
#include <benchmark/benchmark.h>

#include <imgui.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Di/Container.hpp"
#include "Di/ContextRoot.hpp"
#include "Engine/Application.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/Find.hpp"
#include "Engine/GlesRenderBackend.hpp"
#include "Engine/RenderSystem.hpp"
#include "Engine/SceneManager.hpp"
#include "Engine/UI/UiSystem.hpp"
#include "Engine/Window.hpp"
#include "Pemble/App/FirstScene.hpp"
#include "Pemble/Shared/Services/LevelProgression/ILevelProgressionService.hpp"
#include "Pemble/Shared/StateMachine/AppStateMachine.hpp"
#include "Pemble/Tiles/Gameplay/GameManager.hpp"
#include "Pemble/Tiles/Root/TilesRootTemplates.hpp"
#include "Vesk/RUVO/PopupWebview/View/PopupWebviewWindow.hpp"

namespace {

constexpr float Dt = 1.0f / 60.0f;
constexpr int FramesToMeta = 180;
constexpr int StartFrames = 600;  // ten seconds: the pile drops and settles

double Now(const clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

struct FrameTime {
    double cpuMs = 0.0;   // the process, rasterizer threads included
    double wallMs = 0.0;
};

// The game in an offscreen window, from its first scene to the meta screen; levels are
// entered from there, one after the other, as the player would.
class GameInWindow {
public:
    GameInWindow() : folder_(std::filesystem::temp_directory_path() / ("tiles_render_bench_" + std::to_string(::getpid()))) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Engine::Debug::SetConsoleOutput(false);
        std::filesystem::remove_all(folder_);
        Engine::Application::SetPersistentDataPathForTests(folder_.string());
        Engine::WindowOptions options;
        options.offscreen = true;
        options.vsync = false;
        window_ = std::make_unique<Engine::Window>(options);
        window_->Install();
        Engine::UI::UiSystem::Install();
        Pemble::Tiles::TilesRootTemplates::RegisterAll({Engine::Application::streamingAssetsPath()});
        Pemble::App::FirstSceneOptions sceneOptions;
        sceneOptions.standInGameRoot = false;
        Pemble::App::RegisterFirstScene(sceneOptions);
        Engine::SceneManager::LoadScene(Pemble::App::FirstSceneName);
        Engine::StepFrames(FramesToMeta, Dt);
        // The terms page the service's stand-in shows at first start, accepted as a player would.
        if (auto* const terms = Engine::FindObjectOfType<Vesk::RUVO::PopupWebview::View::PopupWebviewWindow>()) {
            terms->Press("accept");
        }
        Engine::StepFrames(30, Dt);
    }
    ~GameInWindow() {
        Engine::Reset();
        window_.reset();
        Engine::Application::SetPersistentDataPathForTests(std::nullopt);
        std::filesystem::remove_all(folder_);
    }
    GameInWindow(const GameInWindow&) = delete;
    GameInWindow& operator=(const GameInWindow&) = delete;

    // Back to the meta screen when a level is on, the progression set to `level`, then
    // Play (the state machine's event); runs the level's first frames, each timed.
    std::vector<FrameTime> EnterLevel(const int level) {
        const auto root = Di::ContextRoot::GetContainer(Pemble::Shared::InjectionContainers::Root);
        const auto states = root->Resolve<Pemble::Shared::IAppStateMachine>();
        if (manager_ != nullptr) {
            states->Transition(Pemble::Shared::AppStateEvents::Meta, nullptr, false);
            Engine::StepFrames(60, Dt);
        }
        Di::ContextRoot::GetContainer(Pemble::Shared::InjectionContainers::TilesRoot)
            ->Resolve<Pemble::Shared::ILevelProgressionService>()
            ->SetCurrentLevel(level - 1);
        states->Transition(Pemble::Shared::AppStateEvents::Play, nullptr, false);
        std::vector<FrameTime> frames(StartFrames);
        for (FrameTime& frame : frames) {
            const double cpu = Now(CLOCK_PROCESS_CPUTIME_ID);
            const double wall = Now(CLOCK_MONOTONIC);
            Engine::RunFrame(Dt);
            frame = FrameTime{Now(CLOCK_PROCESS_CPUTIME_ID) - cpu, Now(CLOCK_MONOTONIC) - wall};
        }
        manager_ = Engine::FindObjectOfType<Pemble::Tiles::GameManager>();
        return frames;
    }

    bool Playing() const {
        return manager_ != nullptr && manager_->GetState() == Pemble::Tiles::GameManager::State::Playing &&
               manager_->GetGameSystem() != nullptr;
    }
    int Pieces() const { return manager_->GetGameSystem()->ViewsCount(); }

    // The last frame's draw calls: the renderer's, and one per UI draw command.
    std::size_t SceneDrawCalls() const { return window_->renderer().stats().drawCalls; }
    static std::size_t UiDrawCalls() {
        std::size_t draws = 0;
        if (const ImDrawData* const data = ImGui::GetDrawData()) {
            for (int i = 0; i < data->CmdListsCount; ++i) {
                draws += static_cast<std::size_t>(data->CmdLists[i]->CmdBuffer.Size);
            }
        }
        return draws;
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<Engine::Window> window_;
    Pemble::Tiles::GameManager* manager_ = nullptr;
};

GameInWindow& Game() {
    static GameInWindow game;
    return game;
}

// Level 2's CPU time per frame, for level 36's ratio.
double level2CpuPerFrame = 0.0;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_LevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    GameInWindow& game = Game();
    game.EnterLevel(level);
    if (!game.Playing()) {
        state.SkipWithError("the level is not being played");
        return;
    }
    const double cpuStart = Now(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        Engine::RunFrame(Dt);
    }
    const double cpuPerFrame = (Now(CLOCK_PROCESS_CPUTIME_ID) - cpuStart) / static_cast<double>(state.iterations());
    state.counters["pieces"] = game.Pieces();
    state.counters["draws_3d"] = static_cast<double>(game.SceneDrawCalls());
    state.counters["draws_ui"] = static_cast<double>(GameInWindow::UiDrawCalls());
    state.counters["cpu_ms"] = cpuPerFrame;
    if (level == 2) {
        level2CpuPerFrame = cpuPerFrame;
    } else if (level2CpuPerFrame > 0.0) {
        state.counters["ratio_to_level_2"] = cpuPerFrame / level2CpuPerFrame;
    }
}

void BM_LevelStart(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::vector<FrameTime> frames;
    for (auto _ : state) {
        frames = Game().EnterLevel(level);
        if (!Game().Playing()) {
            state.SkipWithError("the level is not being played");
            return;
        }
    }
    std::vector<double> cpu;
    std::vector<double> wall;
    for (const FrameTime& frame : frames) {
        cpu.push_back(frame.cpuMs);
        wall.push_back(frame.wallMs);
    }
    const auto firstSecond = static_cast<std::ptrdiff_t>(60);
    const double slowestCpu = *std::max_element(cpu.begin(), cpu.begin() + firstSecond);
    const double slowestWall = *std::max_element(wall.begin(), wall.begin() + firstSecond);
    state.counters["first_second_max_cpu_ms"] = slowestCpu;
    state.counters["first_second_max_wall_ms"] = slowestWall;
    state.counters["median_cpu_ms"] = Median(cpu);
    state.counters["median_wall_ms"] = Median(wall);
    state.counters["max_over_median_cpu"] = slowestCpu / Median(cpu);
    state.counters["max_over_median_wall"] = slowestWall / Median(wall);
}

}  // namespace

BENCHMARK(BM_LevelFrame)->Arg(2)->Arg(36)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_LevelStart)->Arg(2)->Arg(36)->Unit(benchmark::kMillisecond)->Iterations(1);
