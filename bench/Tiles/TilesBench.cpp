// One frame of a 150-piece level, headless: physics, the game system and the HUD, on the
// null renderer. Against it, the raw Bullet step of the same pile (the same bodies with
// the same hull shapes, in the engine's own world) in the same run. "Settling" times the
// first 120 frames after the drop, "Settled" a pile at rest (600 frames after the drop).
// Every frame is one fixed step (frame time = fixed step), so both sides step the same.
// The allocation figure counts heap allocations per steady frame (goal: none).
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "Engine/EngineLoop.hpp"
#include "Engine/Physics.hpp"
#include "Engine/Random.hpp"
#include "Engine/Scene.hpp"
#include "Engine/SceneManager.hpp"
#include "Engine/RenderBackend.hpp"
#include "Engine/RenderSystem.hpp"
#include "Engine/Time.hpp"
#include "Engine/UI/UiSystem.hpp"
#include "PhysicsWorld.hpp"
#include "Pemble/Tiles/Gameplay/GameSystem.hpp"
#include "Pemble/Tiles/Gameplay/LevelScene.hpp"
#include "Pemble/Tiles/Pieces/PieceLooks.hpp"
#include "Pemble/Tiles/Pieces/PieceTemplates.hpp"

namespace {

std::atomic<long long> allocations{0};

}  // namespace

// Counting replacements of the global operators. g++ reports the free() of a pointer from
// this operator new as mismatched once both are inlined; they are a matched pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace Pemble::Tiles;

constexpr int SettlingFrames = 120;
constexpr int SettleFirst = 600;

struct Level150 {
    Engine::NullRenderBackend renderer;
    LevelScene scene;
    std::unique_ptr<GameSystem> game;

    Level150() {
        Engine::Reset();
        Engine::Physics::Reset();
        PieceLooks::Reset();
        Engine::RenderSystem::Instance().Install();
        Engine::RenderSystem::Instance().SetBackend(&renderer);
        Engine::UI::UiSystem::Install();
        Engine::Random::InitState(150);
        const PieceModelCollectionPtr models = PieceTemplates::RegisterAll();
        scene = BuildLevelScene();
        auto streak = std::make_shared<StreakConfig>();
        streak->streakTiers = {StreakTier{Tag::None, 5.0f, nullptr, "RewardPop"}};
        game = std::make_unique<GameSystem>(models, streak, nullptr, nullptr);
        game->SetBoard(scene.board.Get());
        scene.board->SetGameSystem(game.get());
        game->Init(nullptr, scene.hud.Get(), nullptr, nullptr);
        // Ten kinds of the sixteen shapes, fifteen of each: 150 pieces.
        auto level = std::make_shared<LevelConfig>();
        level->name = "bench_150";
        for (int kind = 0; kind < 10; ++kind) {
            level->Pieces.Add(BasicKind(kind), 15);
        }
        level->Goals = {LevelGoal{BasicKind(0), 15, false}, LevelGoal{BasicKind(1), 15, false}};
        level->Time = 600.0f;
        game->LoadLevel(level);
        scene.hud->SetLevel("36");
        scene.hud->SetupGoals(*level);
        Engine::Physics::SyncTransforms();
    }
    ~Level150() {
        game.reset();
        Engine::Reset();
        Engine::RenderSystem::Instance().SetBackend(nullptr);
    }

    void Frame() {
        Engine::RunFrame(Engine::Time::fixedDeltaTime());
        game->UpdateTimer();
    }
};

void RawStep() {
    const float step = Engine::Time::fixedDeltaTime();
    Engine::Detail::PhysicsWorld::Get().bullet().stepSimulation(step, 0, step);
}

template <bool Raw>
void Settling(benchmark::State& state) {
    auto level = std::make_unique<Level150>();
    int frames = 0;
    for (auto _ : state) {
        if (frames == SettlingFrames) {
            state.PauseTiming();
            level.reset();
            level = std::make_unique<Level150>();
            frames = 0;
            state.ResumeTiming();
        }
        if constexpr (Raw) {
            RawStep();
        } else {
            level->Frame();
        }
        ++frames;
    }
}

template <bool Raw>
void Settled(benchmark::State& state) {
    Level150 level;
    for (int i = 0; i < SettleFirst; ++i) {
        level.Frame();
    }
    for (auto _ : state) {
        if constexpr (Raw) {
            RawStep();
        } else {
            level.Frame();
        }
    }
}

void BM_GameFrameSettling(benchmark::State& state) { Settling<false>(state); }
void BM_RawBulletStepSettling(benchmark::State& state) { Settling<true>(state); }
void BM_GameFrameSettled(benchmark::State& state) { Settled<false>(state); }
void BM_RawBulletStepSettled(benchmark::State& state) { Settled<true>(state); }

// Heap allocations of one steady frame (a settled pile, the timer and HUD running).
void BM_GameFrameSettledAllocations(benchmark::State& state) {
    Level150 level;
    for (int i = 0; i < SettleFirst; ++i) {
        level.Frame();
    }
    long long frames = 0;
    const long long before = allocations.load();
    for (auto _ : state) {
        level.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(frames));
}

}  // namespace

// Where a steady frame's allocations come from: the engine frame alone, the game step alone.
// Argument 0: the whole scene; 1: the HUD hidden; 2: only the pile on the board; 3, 4, 5:
// the pile with the camera, the kill zone or the tray kept.
void BM_AllocationSources(benchmark::State& state) {
    Level150 level;
    for (int i = 0; i < SettleFirst; ++i) {
        level.Frame();
    }
    if (state.range(0) == 1) {
        level.scene.hud->SetMainCanvasActive(false);
    }
    if (state.range(0) >= 2) {
        // Only the pile: every piece kept, everything else gone.
        for (Engine::GameObject* object : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
            const bool keep = object->name() == "Board" || (state.range(0) == 3 && object->name() == "Main Camera") ||
                              (state.range(0) == 4 && object->name() == "KillZone") ||
                              (state.range(0) == 5 && object->name() == "Tray");
            if (object->GetComponent<PieceView>() == nullptr && !keep) {
                Engine::Destroy(object);
            }
        }
        level.game->Pause(true);
        Engine::RunFrame(Engine::Time::fixedDeltaTime());
    }
    long long frames = 0;
    long long engine = 0;
    long long game = 0;
    for (auto _ : state) {
        const long long a = allocations.load();
        Engine::RunFrame(Engine::Time::fixedDeltaTime());
        const long long b = allocations.load();
        level.game->UpdateTimer();
        const long long c = allocations.load();
        engine += b - a;
        game += c - b;
        ++frames;
    }
    state.counters["engine_frame"] = benchmark::Counter(static_cast<double>(engine) / static_cast<double>(frames));
    state.counters["game_step"] = benchmark::Counter(static_cast<double>(game) / static_cast<double>(frames));
}
BENCHMARK(BM_AllocationSources)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_GameFrameSettling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletStepSettling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameSettled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletStepSettled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameSettledAllocations)->Unit(benchmark::kMicrosecond);
