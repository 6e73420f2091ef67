// The engine's physics step and sphere cast against the raw Bullet world they wrap,
// on the same pile: N pieces (boxes, spheres, convex hulls) dropped onto a walled board.
// "Settling" measures the first 150 steps after the drop; "Settled" steps a pile that
// has come to rest (1500 steps after the drop). The raw figures step (or sweep) the
// engine's own Bullet world directly, so both see the same bodies in the same state.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Engine/BoxCollider.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/MeshCollider.hpp"
#include "Engine/Physics.hpp"
#include "Engine/Rigidbody.hpp"
#include "Engine/SphereCollider.hpp"
#include "Engine/Transform.hpp"
#include "PhysicsWorld.hpp"

namespace {

using namespace Engine;

constexpr float kStep = 0.02f;
constexpr int kSettlingSteps = 150;
constexpr int kSettleFirst = 1500;

struct Slab {
    Vector3 position;
    Vector3 size;
};
const Slab kBoard[] = {
    {{0.0f, -0.5f, 0.5f}, {10.0f, 1.0f, 10.0f}}, {{-5.5f, 4.0f, 0.5f}, {1.0f, 8.0f, 10.0f}},
    {{5.5f, 4.0f, 0.5f}, {1.0f, 8.0f, 10.0f}},   {{0.0f, 4.0f, -5.0f}, {12.0f, 8.0f, 1.0f}},
    {{0.0f, 4.0f, 6.0f}, {12.0f, 8.0f, 1.0f}},
};

std::vector<glm::vec3> HexVertices() {
    std::vector<glm::vec3> vertices;
    for (int ring = 0; ring < 2; ++ring) {
        for (int i = 0; i < 6; ++i) {
            const float angle = glm::radians(60.0f * static_cast<float>(i));
            vertices.emplace_back(0.45f * std::cos(angle), ring == 0 ? -0.25f : 0.25f, 0.45f * std::sin(angle));
        }
    }
    return vertices;
}

struct Placement {
    Vector3 position;
    Quaternion rotation;
};

std::vector<Placement> Placements(int count) {
    std::vector<Placement> out;
    std::uint32_t seed = 12345u;
    const auto jitter = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * 0.2f;
    };
    for (int i = 0; i < count; ++i) {
        const int layer = i / 64;
        const int cell = i % 64;
        Placement p;
        p.position = Vector3(-3.85f + 1.1f * static_cast<float>(cell % 8) + jitter(), 1.0f + 1.1f * static_cast<float>(layer),
                             -3.35f + 1.1f * static_cast<float>(cell / 8) + jitter());
        p.rotation = Math::Euler(jitter() * 200.0f, jitter() * 400.0f, 0.0f);
        out.push_back(p);
    }
    return out;
}

// --- The engine's world ---

void BuildEnginePile(int count) {
    Engine::Reset();
    for (const Slab& slab : kBoard) {
        GameObject& object = GameObject::Create("Board");
        object.transform().SetPosition(slab.position);
        object.AddComponent<BoxCollider>().SetSize(slab.size);
    }
    // The game's kill zone: a trigger below the board, so trigger tracking runs.
    GameObject& killZone = GameObject::Create("KillZone");
    killZone.transform().SetPosition(Vector3(0.0f, -6.0f, 0.5f));
    BoxCollider& zone = killZone.AddComponent<BoxCollider>();
    zone.SetSize(Vector3(40.0f, 1.0f, 40.0f));
    zone.SetIsTrigger(true);
    auto hex = std::make_shared<Mesh>("Hex");
    hex->SetVertices(HexVertices());
    const std::vector<Placement> placements = Placements(count);
    for (int i = 0; i < count; ++i) {
        GameObject& piece = GameObject::Create("Piece");
        piece.transform().SetPositionAndRotation(placements[i].position, placements[i].rotation);
        if (i % 3 == 0) {
            piece.AddComponent<BoxCollider>().SetSize(Vector3(0.8f));
        } else if (i % 3 == 1) {
            piece.AddComponent<SphereCollider>().SetRadius(0.45f);
        } else {
            MeshCollider& collider = piece.AddComponent<MeshCollider>();
            collider.SetConvex(true);
            collider.SetSharedMesh(hex);
        }
        piece.AddComponent<Rigidbody>();
    }
    Physics::SyncTransforms();
}

// The Bullet world the engine wraps, stepped directly: the same bodies in the same
// state, without the engine's work around the step (transform sync both ways,
// membership checks, trigger dispatch).
void RawStep() { Detail::PhysicsWorld::Get().bullet().stepSimulation(kStep, 0, kStep); }

// --- Step benchmarks ---

void BM_EngineStepSettling(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    int steps = 0;
    BuildEnginePile(count);
    for (auto _ : state) {
        if (steps == kSettlingSteps) {
            state.PauseTiming();
            BuildEnginePile(count);
            steps = 0;
            state.ResumeTiming();
        }
        Physics::Simulate(kStep);
        ++steps;
    }
    Engine::Reset();
}

void BM_RawStepSettling(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    int steps = 0;
    BuildEnginePile(count);
    for (auto _ : state) {
        if (steps == kSettlingSteps) {
            state.PauseTiming();
            BuildEnginePile(count);
            steps = 0;
            state.ResumeTiming();
        }
        RawStep();
        ++steps;
    }
    Engine::Reset();
}

void BM_EngineStepSettled(benchmark::State& state) {
    BuildEnginePile(static_cast<int>(state.range(0)));
    for (int i = 0; i < kSettleFirst; ++i) {
        Physics::Simulate(kStep);
    }
    for (auto _ : state) {
        Physics::Simulate(kStep);
    }
    Engine::Reset();
}

void BM_RawStepSettled(benchmark::State& state) {
    BuildEnginePile(static_cast<int>(state.range(0)));
    for (int i = 0; i < kSettleFirst; ++i) {
        Physics::Simulate(kStep);
    }
    for (auto _ : state) {
        RawStep();
    }
    Engine::Reset();
}

// --- One sphere cast into a settled pile of 300, straight down through its middle ---

// Bullet's nearest-hit sweep over every object (the engine's query filter does the
// layer and trigger selection on top of this).
struct SeeEverything final : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
};

const Vector3 kCastOrigin(0.2f, 20.0f, 0.7f);
const Vector3 kCastDirection(0.0f, -1.0f, 0.0f);

void BM_EngineSphereCast(benchmark::State& state) {
    BuildEnginePile(300);
    for (int i = 0; i < kSettleFirst; ++i) {
        Physics::Simulate(kStep);
    }
    RaycastHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Physics::SphereCast(kCastOrigin, 0.05f, kCastDirection, hit, 100.0f));
    }
    Engine::Reset();
}

void BM_RawSphereCast(benchmark::State& state) {
    BuildEnginePile(300);
    for (int i = 0; i < kSettleFirst; ++i) {
        Physics::Simulate(kStep);
    }
    btCollisionWorld& world = Detail::PhysicsWorld::Get().bullet();
    const btSphereShape sphere(0.05f);
    const btTransform from(btQuaternion::getIdentity(), btVector3(kCastOrigin.x, kCastOrigin.y, kCastOrigin.z));
    const btTransform to(btQuaternion::getIdentity(), btVector3(kCastOrigin.x, kCastOrigin.y - 100.0f, kCastOrigin.z));
    for (auto _ : state) {
        SeeEverything callback(from.getOrigin(), to.getOrigin());
        world.convexSweepTest(&sphere, from, to, callback);
        benchmark::DoNotOptimize(callback.hasHit());
    }
    Engine::Reset();
}

// The pile's cost depends on which steps are timed (pieces wake and sleep again long
// after the drop), so both sides time the same fixed run of steps.
constexpr int kSettlingIterations = 4 * kSettlingSteps;
constexpr int kSettledIterations = 2000;

BENCHMARK(BM_RawStepSettling)->Arg(100)->Arg(300)->Arg(600)->Iterations(kSettlingIterations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineStepSettling)->Arg(100)->Arg(300)->Arg(600)->Iterations(kSettlingIterations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawStepSettled)->Arg(100)->Arg(300)->Arg(600)->Iterations(kSettledIterations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineStepSettled)->Arg(100)->Arg(300)->Arg(600)->Iterations(kSettledIterations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSphereCast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineSphereCast)->Unit(benchmark::kMicrosecond);

}  // namespace
