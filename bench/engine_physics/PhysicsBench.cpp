// The engine's physics step and sphere cast against the raw Bullet world they wrap,
// on the same pile: N pieces (boxes, spheres, convex hulls) dropped onto a walled board.
// "Settling" measures the first 150 steps after the drop; "Settled" steps a pile that
// has come to rest (1500 steps after the drop). The raw figures step (or sweep) the
// engine's own Bullet world directly, so both see the same bodies in the same state.
//
// "Level" is the game's collider path: 150 pieces of the procedural piece shapes, each a
// convex MeshCollider on its render mesh at the game's piece scale. Its raw side is a
// separate plain Bullet world holding copies of the engine's shapes (the same hull
// points), bodies and settings, so the pair shows what the engine's hulls cost and what
// the engine adds around Bullet.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Engine/BoxCollider.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/MeshCollider.hpp"
#include "Engine/Physics.hpp"
#include "Engine/ProceduralMesh.hpp"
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

// --- The game's level: 150 pieces of the procedural shapes on convex mesh colliders ---

constexpr int kLevelPieces = 150;
constexpr float kPieceScale = 0.85f;
// Ten seconds of play: a pile still awake by then keeps costing. "all_asleep_s" is when
// the whole pile first slept (0: not within the settling run).
constexpr int kSleepCheckSteps = 500;

void BuildLevel() {
    Engine::Reset();
    for (const Slab& slab : kBoard) {
        GameObject& object = GameObject::Create("Board");
        object.transform().SetPosition(slab.position);
        object.AddComponent<BoxCollider>().SetSize(slab.size);
    }
    GameObject& killZone = GameObject::Create("KillZone");
    killZone.transform().SetPosition(Vector3(0.0f, -6.0f, 0.5f));
    BoxCollider& zone = killZone.AddComponent<BoxCollider>();
    zone.SetSize(Vector3(40.0f, 1.0f, 40.0f));
    zone.SetIsTrigger(true);
    // One render mesh per kind, shared by every piece of the kind, as the game's models are.
    std::vector<MeshPtr> meshes;
    for (int kind = 0; kind < PieceShapeCount; ++kind) {
        meshes.push_back(ProceduralMesh::Create(PieceLookFor(kind).shape));
    }
    const std::vector<Placement> placements = Placements(kLevelPieces);
    for (int i = 0; i < kLevelPieces; ++i) {
        GameObject& piece = GameObject::Create("Piece");
        piece.transform().SetPositionAndRotation(placements[i].position, placements[i].rotation);
        piece.transform().SetLocalScale(Vector3(kPieceScale));
        piece.AddComponent<Rigidbody>();
        MeshCollider& collider = piece.AddComponent<MeshCollider>();
        collider.SetConvex(true);
        collider.SetSharedMesh(meshes[static_cast<std::size_t>(i % PieceShapeCount)]);
    }
    Physics::SyncTransforms();
}

// A plain Bullet world with copies of every object of the engine's world: shapes (the
// same hull points and margins), poses, masses, inertia, friction, damping and sleep
// thresholds. Nothing of the engine runs when it is stepped.
class RawLevel {
public:
    explicit RawLevel(btDiscreteDynamicsWorld& source) {
        world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &configuration_);
        world_->setGravity(source.getGravity());
        const btCollisionObjectArray& objects = source.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            Copy(*objects[i]);
        }
    }
    ~RawLevel() {
        for (auto& object : objects_) {
            if (auto* const body = btRigidBody::upcast(object.get())) {
                world_->removeRigidBody(body);
            } else {
                world_->removeCollisionObject(object.get());
            }
        }
    }
    RawLevel(const RawLevel&) = delete;
    RawLevel& operator=(const RawLevel&) = delete;

    bool complete() const { return complete_; }
    void Step() { world_->stepSimulation(kStep, 0, kStep); }
    int Sleeping() const {
        int sleeping = 0;
        for (const auto& object : objects_) {
            const auto* const body = btRigidBody::upcast(object.get());
            sleeping += body != nullptr && body->getInvMass() > 0.0f && !body->isActive() ? 1 : 0;
        }
        return sleeping;
    }

private:
    btCollisionShape* CopyShape(const btCollisionShape& shape) {
        std::unique_ptr<btCollisionShape> copy;
        if (const auto* const box = dynamic_cast<const btBoxShape*>(&shape)) {
            copy = std::make_unique<btBoxShape>(box->getHalfExtentsWithMargin());
        } else if (const auto* const hull = dynamic_cast<const btConvexHullShape*>(&shape)) {
            copy = std::make_unique<btConvexHullShape>(&hull->getUnscaledPoints()->x(), hull->getNumPoints(),
                                                       static_cast<int>(sizeof(btVector3)));
            copy->setLocalScaling(hull->getLocalScaling());
        } else if (const auto* const sphere = dynamic_cast<const btSphereShape*>(&shape)) {
            copy = std::make_unique<btSphereShape>(sphere->getRadius());
        } else {
            complete_ = false;
            return nullptr;
        }
        copy->setMargin(shape.getMargin());
        shapes_.push_back(std::move(copy));
        return shapes_.back().get();
    }

    void Copy(const btCollisionObject& object) {
        btCollisionShape* const shape = CopyShape(*object.getCollisionShape());
        if (shape == nullptr) {
            return;
        }
        if (const auto* const body = btRigidBody::upcast(&object)) {
            const btScalar mass = body->getInvMass() > 0.0f ? 1.0f / body->getInvMass() : 0.0f;
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, body->getLocalInertia());
            info.m_startWorldTransform = body->getWorldTransform();
            info.m_friction = body->getFriction();
            info.m_rollingFriction = body->getRollingFriction();
            info.m_spinningFriction = body->getSpinningFriction();
            info.m_restitution = body->getRestitution();
            info.m_linearDamping = body->getLinearDamping();
            info.m_angularDamping = body->getAngularDamping();
            info.m_linearSleepingThreshold = body->getLinearSleepingThreshold();
            info.m_angularSleepingThreshold = body->getAngularSleepingThreshold();
            auto copy = std::make_unique<btRigidBody>(info);
            world_->addRigidBody(copy.get());
            objects_.push_back(std::move(copy));
            return;
        }
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(shape);
        copy->setWorldTransform(object.getWorldTransform());
        copy->setFriction(object.getFriction());
        copy->setRollingFriction(object.getRollingFriction());
        copy->setCollisionFlags(object.getCollisionFlags());
        world_->addCollisionObject(copy.get());
        objects_.push_back(std::move(copy));
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    bool complete_ = true;
};

std::unique_ptr<RawLevel> BuildRawLevel() {
    BuildLevel();
    auto raw = std::make_unique<RawLevel>(Detail::PhysicsWorld::Get().bullet());
    Engine::Reset();
    return raw;
}

int SleepingEnginePieces() {
    int sleeping = 0;
    const btCollisionObjectArray& objects = Detail::PhysicsWorld::Get().bullet().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const auto* const body = btRigidBody::upcast(objects[i]);
        sleeping += body != nullptr && body->getInvMass() > 0.0f && !body->isActive() ? 1 : 0;
    }
    return sleeping;
}

// The mean point count of the engine's piece hulls.
double MeanHullPoints() {
    int points = 0;
    int hulls = 0;
    const btCollisionObjectArray& objects = Detail::PhysicsWorld::Get().bullet().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        if (const auto* const hull = dynamic_cast<const btConvexHullShape*>(objects[i]->getCollisionShape())) {
            points += hull->getNumPoints();
            ++hulls;
        }
    }
    return hulls > 0 ? static_cast<double>(points) / hulls : 0.0;
}

void BM_EngineLevelSettling(benchmark::State& state) {
    int steps = 0;
    BuildLevel();
    state.counters["hull_points"] = MeanHullPoints();
    for (auto _ : state) {
        if (steps == kSettlingSteps) {
            state.PauseTiming();
            BuildLevel();
            steps = 0;
            state.ResumeTiming();
        }
        Physics::Simulate(kStep);
        ++steps;
    }
    Engine::Reset();
}

void BM_RawLevelSettling(benchmark::State& state) {
    int steps = 0;
    std::unique_ptr<RawLevel> raw = BuildRawLevel();
    if (!raw->complete()) {
        state.SkipWithError("a shape of the level has no raw copy");
    }
    for (auto _ : state) {
        if (steps == kSettlingSteps) {
            state.PauseTiming();
            raw = BuildRawLevel();
            steps = 0;
            state.ResumeTiming();
        }
        raw->Step();
        ++steps;
    }
}

void BM_EngineLevelSettled(benchmark::State& state) {
    BuildLevel();
    int asleepAt = 0;
    for (int i = 0; i < kSettleFirst; ++i) {
        Physics::Simulate(kStep);
        if (i + 1 == kSleepCheckSteps) {
            state.counters["asleep_10s"] = SleepingEnginePieces();
        }
        if (asleepAt == 0 && SleepingEnginePieces() == kLevelPieces) {
            asleepAt = i + 1;
        }
    }
    for (auto _ : state) {
        Physics::Simulate(kStep);
    }
    state.counters["asleep"] = SleepingEnginePieces();
    state.counters["all_asleep_s"] = asleepAt * kStep;
    Engine::Reset();
}

void BM_RawLevelSettled(benchmark::State& state) {
    const std::unique_ptr<RawLevel> raw = BuildRawLevel();
    int asleepAt = 0;
    for (int i = 0; i < kSettleFirst; ++i) {
        raw->Step();
        if (i + 1 == kSleepCheckSteps) {
            state.counters["asleep_10s"] = raw->Sleeping();
        }
        if (asleepAt == 0 && raw->Sleeping() == kLevelPieces) {
            asleepAt = i + 1;
        }
    }
    for (auto _ : state) {
        raw->Step();
    }
    state.counters["asleep"] = raw->Sleeping();
    state.counters["all_asleep_s"] = asleepAt * kStep;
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
BENCHMARK(BM_RawLevelSettling)->Iterations(kSettlingIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineLevelSettling)->Iterations(kSettlingIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawLevelSettled)->Iterations(kSettledIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineLevelSettled)->Iterations(kSettledIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSphereCast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineSphereCast)->Unit(benchmark::kMicrosecond);

}  // namespace
