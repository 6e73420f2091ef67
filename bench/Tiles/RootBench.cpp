// The game as the player gets it, headless, through its composition root.
//
// Start-up: the game executable from its launch to the meta screen (a script quits there),
// against the same executable running the same number of frames without the game (the
// engine, the windowless back-ends and the interface test screen): what the game's own
// start adds to the engine's.
//
// One frame of the busiest level (level 36, 168 pieces) in the full game: the level
// controller, touch input, game system, HUD and pile, after the first scene, splash and
// meta ran in this process; against the raw Bullet step of the same world in the same run.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Di/Container.hpp"
#include "Di/ContextRoot.hpp"
#include "Engine/Application.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/Find.hpp"
#include "Engine/RenderBackend.hpp"
#include "Engine/RenderSystem.hpp"
#include "Engine/SceneManager.hpp"
#include "Engine/Time.hpp"
#include "Engine/UI/UiSystem.hpp"
#include "Pemble/App/FirstScene.hpp"
#include "Pemble/Shared/StateMachine/AppStateMachine.hpp"
#include "Pemble/Tiles/Gameplay/GameManager.hpp"
#include "Pemble/Tiles/Root/TilesRootTemplates.hpp"
#include "PhysicsWorld.hpp"

namespace {

constexpr float Dt = 1.0f / 60.0f;

std::filesystem::path ScratchFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("tiles_root_bench_" + std::to_string(::getpid()) + "_" + name);
}

int RunTiles(const std::string& environment, const std::string& args) {
    const std::string command = environment + " " + TILES_EXECUTABLE + " " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Frames the game takes from its first frame to the meta screen shown.
constexpr int FramesToMeta = 135;

void BM_StartupToMetaScreen(benchmark::State& state) {
    const std::filesystem::path folder = ScratchFolder("startup");
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "meta.script") << "wait screen MetaScreen timeout=10\nquit\n";
    for (auto _ : state) {
        std::filesystem::remove_all(folder / "data");
        const int code = RunTiles("TILES_DATA_DIR=" + (folder / "data").string() + " SDL_AUDIODRIVER=dummy",
                                  "--headless --script " + (folder / "meta.script").string());
        if (code != 0) {
            state.SkipWithError("the game did not reach the meta screen");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}

void BM_BareEngineStartup(benchmark::State& state) {
    for (auto _ : state) {
        if (RunTiles("SDL_AUDIODRIVER=dummy", "--headless --ui-test --frames " + std::to_string(FramesToMeta)) != 0) {
            state.SkipWithError("the bare engine run failed");
            break;
        }
    }
}

// The whole game in this process, from its first scene into level 36 with the pile settled.
class BusiestLevel {
public:
    BusiestLevel() : folder_(ScratchFolder("level")) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "pemble" / "tiles");
        // Level index 35 is the 36th level, the busiest.
        std::ofstream(folder_ / "pemble" / "tiles" / "_LevelProgression.json")
            << R"({"currentLevel":35,"lastPlayedLevelId":-1})";
        ::setenv("TILES_DATA_DIR", folder_.c_str(), 1);
        Engine::RenderSystem::Instance().Install();
        Engine::RenderSystem::Instance().SetBackend(&renderer_);
        Engine::UI::UiSystem::Install();
        Pemble::Tiles::TilesRootTemplates::RegisterAll({Engine::Application::streamingAssetsPath()});
        Pemble::App::FirstSceneOptions options;
        options.standInGameRoot = false;
        Pemble::App::RegisterFirstScene(options);
        Engine::SceneManager::LoadScene(Pemble::App::FirstSceneName);
        Engine::StepFrames(180, Dt);  // splash, then the meta screen
        Di::ContextRoot::GetContainer(Pemble::Shared::InjectionContainers::Root)
            ->Resolve<Pemble::Shared::IAppStateMachine>()
            ->Transition(Pemble::Shared::AppStateEvents::Play, nullptr, false);
        Engine::StepFrames(600, Dt);  // the pile drops and settles
        manager_ = Engine::FindObjectOfType<Pemble::Tiles::GameManager>();
    }
    ~BusiestLevel() {
        Engine::Reset();
        Engine::RenderSystem::Instance().SetBackend(nullptr);
        std::filesystem::remove_all(folder_);
    }

    bool Playing() const {
        return manager_ != nullptr && manager_->GetState() == Pemble::Tiles::GameManager::State::Playing &&
               manager_->GetGameSystem() != nullptr;
    }
    int Pieces() const { return manager_->GetGameSystem()->ViewsCount(); }

private:
    std::filesystem::path folder_;
    Engine::NullRenderBackend renderer_;
    Pemble::Tiles::GameManager* manager_ = nullptr;
};

BusiestLevel& Level() {
    static BusiestLevel level;
    return level;
}

void BM_BusiestLevelFrame(benchmark::State& state) {
    if (!Level().Playing()) {
        state.SkipWithError("level 36 is not being played");
        return;
    }
    for (auto _ : state) {
        Engine::RunFrame(Dt);
    }
    state.counters["pieces"] = Level().Pieces();
}

void BM_RawBulletStepBusiestLevel(benchmark::State& state) {
    if (!Level().Playing()) {
        state.SkipWithError("level 36 is not being played");
        return;
    }
    const float step = Engine::Time::fixedDeltaTime();
    for (auto _ : state) {
        Engine::Detail::PhysicsWorld::Get().bullet().stepSimulation(step, 0, step);
    }
}

}  // namespace

BENCHMARK(BM_StartupToMetaScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareEngineStartup)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletStepBusiestLevel)->Unit(benchmark::kMicrosecond);
