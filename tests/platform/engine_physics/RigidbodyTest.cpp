/*
 * Covers the life of a rigid body: falling, resting, sleeping, forces, kinematic control,
 * teleporting and teardown. Bodies enter the world at a step or at SyncTransforms, so the tests
 * choose whether a push or change comes before or after that point. Simulation results are read
 * back through both the Transform and the Rigidbody, which have to agree. Tests that need exact
 * velocities turn gravity off, and two run whole engine frames instead of stepping physics
 * directly.
 */
#include <gmock/gmock.h>

#include "Engine/Behaviour.hpp"
#include "Engine/MeshCollider.hpp"
#include "Engine/ProceduralMesh.hpp"
#include "PhysicsTestSupport.hpp"

namespace PhysicsTests {
namespace {

class RigidbodyTest : public EngineFixture {};

TEST_F(RigidbodyTest, FallsUnderGravityAndWritesTheTransform) {
    GameObject& ball = Ball(Vector3(0.0f, 10.0f, 0.0f));
    Steps(10);
    const float y = ball.transform().position().y;
    EXPECT_LT(y, 10.0f);
    // The body and its Transform must report the same height after a step.
    EXPECT_FLOAT_EQ(ball.GetComponent<Rigidbody>()->position().y, y);
}

// Whatever order the components come in, tearing the engine down must free each body once.
TEST_F(RigidbodyTest, ResetAfterColliderAddedBeforeBody) {
    // Both orders are stepped and then reset, so a body built or rebuilt by either one goes
    // through teardown.
    for (const bool colliderFirst : {true, false}) {
        GameObject& object = GameObject::Create("Piece");
        object.transform().SetPosition(Vector3(0.0f, 3.0f, 0.0f));
        const auto addCollider = [&object] {
            MeshCollider& collider = object.AddComponent<MeshCollider>();
            collider.SetSharedMesh(ProceduralMesh::Create(PieceShape::Cube));
            collider.SetConvex(true);
        };
        if (colliderFirst) {
            addCollider();
            object.AddComponent<Rigidbody>();
        } else {
            object.AddComponent<Rigidbody>();
            addCollider();
        }
        Steps(3);
        ResetAll();
    }
}

TEST_F(RigidbodyTest, RestsOnAStaticFloor) {
    Box(Vector3(0.0f, -0.5f, 0.0f), Vector3(20.0f, 1.0f, 20.0f));
    GameObject& ball = Ball(Vector3(0.0f, 2.0f, 0.0f));
    Steps(200);
    // The ball's centre rests one radius, 0.5, above the floor's top at y = 0. The 200 steps give
    // it 4 s to settle.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, KinematicToggleKeepsTheBodyInPlaceAndStopsItReacting) {
    GameObject& ball = Ball(Vector3(0.0f, 10.0f, 0.0f));
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    Steps(5);
    const Vector3 held = ball.transform().position();

    body.SetIsKinematic(true);
    // Becoming kinematic drops the speed gained in the five steps of falling.
    EXPECT_EQ(body.velocity(), Vector3(0.0f));
    body.AddForce(Vector3(0.0f, 100.0f, 0.0f), ForceMode::Impulse);
    // A dynamic ball dropped onto it bounces off without moving it.
    GameObject& hitter = Ball(held + Vector3(0.0f, 3.0f, 0.0f));
    Steps(100);
    // Exact equality is intended: neither the impulse, gravity nor the hit may shift a kinematic
    // body at all.
    EXPECT_EQ(ball.transform().position(), held);
    EXPECT_EQ(body.position(), held);
    // Two radii of 0.5 put touching centres 1 apart, so the hitter has come down from 3 above to
    // contact height or lower.
    EXPECT_LT(hitter.transform().position().y, held.y + 1.01f);

    body.SetIsKinematic(false);
    // Switching back must not move the body by itself; it falls only once steps run.
    EXPECT_EQ(ball.transform().position(), held);
    Steps(5);
    EXPECT_LT(ball.transform().position().y, held.y);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheirDefinitionsSay) {
    Physics::SetGravity(Vector3(0.0f));
    struct Case {
        ForceMode mode;
        float stepsAfter;  // 0: read at once, 1: after one step
        float expected;    // x velocity for a push of 4 on a body of mass 2
    };
    const Case cases[] = {
        {ForceMode::Impulse, 0, 2.0f},
        {ForceMode::VelocityChange, 0, 4.0f},
        {ForceMode::Force, 1, 4.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 1, 4.0f * kStep},
    };
    for (const Case& c : cases) {
        GameObject& ball = Ball(Vector3(0.0f));
        Rigidbody& body = *ball.GetComponent<Rigidbody>();
        body.SetMass(2.0f);
        body.SetAngularDrag(0.0f);
        // Puts the body into the world with its mass of 2 already set, so that impulse and
        // velocity change can be read back without a step.
        Physics::SyncTransforms();
        body.AddForce(Vector3(4.0f, 0.0f, 0.0f), c.mode);
        // Force and acceleration act over time and show only after a step: 4 / 2 * 0.02 = 0.04 and
        // 4 * 0.02 = 0.08.
        if (c.stepsAfter > 0) {
            Steps(1);
        }
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        // The next case spawns its ball at the same spot, and an overlap would push the two apart
        // and spoil the velocity.
        Destroy(ball);
    }
}

TEST_F(RigidbodyTest, ImpulseTorqueSpinsTheBody) {
    Physics::SetGravity(Vector3(0.0f));
    Rigidbody& body = *Ball(Vector3(0.0f)).GetComponent<Rigidbody>();
    Physics::SyncTransforms();
    // An angular impulse of 1 divided by the inertia of 0.1 gives 10 rad/s.
    body.AddTorque(Vector3(0.0f, 1.0f, 0.0f), ForceMode::Impulse);
    // Solid sphere, m = 1, r = 0.5: I = 2/5 m r^2 = 0.1.
    EXPECT_NEAR(body.angularVelocity().y, 10.0f, 1e-3f);
}

// A piece spawned and pushed in the same frame: whatever the mode, the push must act
// from the body's first step (mass 2, radius 0.5: I = 2/5 m r^2 = 0.2).
struct EarlyPush {
    bool torque;
    ForceMode mode;
    float expected;  // x velocity (or angular velocity) after one step, for a push of 4
};

std::string EarlyPushName(const ::testing::TestParamInfo<EarlyPush>& info) {
    // Indexed by the enum's numeric value, so the names must stay in the order of ForceMode. Test
    // names may hold only letters, digits and underscores.
    static const char* const modes[] = {"Force", "Acceleration", "Impulse", "VelocityChange"};
    return std::string(info.param.torque ? "Torque" : "Force") + "_" + modes[static_cast<int>(info.param.mode)];
}

class EarlyPushTest : public EngineFixture, public ::testing::WithParamInterface<EarlyPush> {};

TEST_P(EarlyPushTest, PushGivenBeforeTheFirstStepActsInIt) {
    Physics::SetGravity(Vector3(0.0f));
    // There is no SyncTransforms here, unlike in the test above, so the push arrives before the
    // body is in the world and has to be kept for the first step.
    Rigidbody& body = *Ball(Vector3(0.0f)).GetComponent<Rigidbody>();
    body.SetAngularDrag(0.0f);
    const EarlyPush& push = GetParam();
    if (push.torque) {
        body.AddTorque(Vector3(4.0f, 0.0f, 0.0f), push.mode);
    } else {
        body.AddForce(Vector3(4.0f, 0.0f, 0.0f), push.mode);
    }
    // The mass the body has when it first steps is the one the push meets.
    body.SetMass(2.0f);
    // With the later mass of 2, an impulse torque of 4 gives 4 / 0.2 = 20. Had the push been
    // applied at the default mass of 1, it would give 40.
    Steps(1);
    const float got = push.torque ? body.angularVelocity().x : body.velocity().x;
    EXPECT_NEAR(got, push.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, EarlyPushTest,
                         ::testing::Values(EarlyPush{false, ForceMode::Force, 4.0f / 2.0f * kStep},
                                           EarlyPush{false, ForceMode::Acceleration, 4.0f * kStep},
                                           EarlyPush{false, ForceMode::Impulse, 2.0f},
                                           EarlyPush{false, ForceMode::VelocityChange, 4.0f},
                                           EarlyPush{true, ForceMode::Force, 4.0f / 0.2f * kStep},
                                           EarlyPush{true, ForceMode::Acceleration, 4.0f * kStep},
                                           EarlyPush{true, ForceMode::Impulse, 4.0f / 0.2f},
                                           EarlyPush{true, ForceMode::VelocityChange, 4.0f}),
                         EarlyPushName);

// The engine's own frame: a behaviour spawns a piece and gives it an impulse torque in the
// same Update, as the game's spawner does.
TEST_F(RigidbodyTest, ImpulseTorqueInTheSpawnFrameSpinsThePiece) {
    Physics::SetGravity(Vector3(0.0f));
    struct Spawner : Behaviour {
        Ref<Rigidbody> spawned;
        void Update() override {
            // Spawns only once, since Update runs again in the second frame.
            if (!spawned) {
                spawned = Ball(Vector3(0.0f)).GetComponent<Rigidbody>();
                spawned->AddTorque(Vector3(0.0f, 0.5f, 0.0f), ForceMode::Impulse);
            }
        }
    };
    Spawner& spawner = GameObject::Create("Spawner").AddComponent<Spawner>();
    StepFrames(1, kStep);
    ASSERT_TRUE(spawner.spawned);
    // The second frame gives the new piece a physics step after its spawn. An impulse of 0.5 on an
    // inertia of 0.1 gives about 5 rad/s, so the limit of 1 leaves room for drag.
    StepFrames(1, kStep);
    EXPECT_GT(spawner.spawned->angularVelocity().y, 1.0f);
}

// A force given to a body in the world survives a rebuild of the body before the step.
TEST_F(RigidbodyTest, ForceGivenBeforeARebuildStillActs) {
    Physics::SetGravity(Vector3(0.0f));
    GameObject& ball = Ball(Vector3(0.0f));
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    // The body must already be in the world, so that the radius change below rebuilds it while the
    // force is waiting.
    Physics::SyncTransforms();
    body.AddForce(Vector3(4.0f, 0.0f, 0.0f), ForceMode::Force);
    ball.GetComponent<SphereCollider>()->SetRadius(0.6f);
    Steps(1);
    // The mass is still 1, so the force gives 4 * 0.02 = 0.08 whatever the new radius.
    EXPECT_NEAR(body.velocity().x, 4.0f * kStep, 1e-5f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBody) {
    Physics::SetGravity(Vector3(0.0f));
    GameObject& ball = Ball(Vector3(0.0f));
    Steps(1);
    ball.transform().SetPosition(Vector3(5.0f, 0.0f, 0.0f));
    Steps(1);
    // Without gravity or speed, the step must leave the body exactly where the Transform was put.
    EXPECT_EQ(ball.GetComponent<Rigidbody>()->position(), Vector3(5.0f, 0.0f, 0.0f));
}

TEST_F(RigidbodyTest, KinematicMovePositionPushesDynamicBodies) {
    Physics::SetGravity(Vector3(0.0f));
    GameObject& pusher = Box(Vector3(0.0f), Vector3(1.0f), true);
    Rigidbody& body = *pusher.GetComponent<Rigidbody>();
    body.SetIsKinematic(true);
    GameObject& ball = Ball(Vector3(1.5f, 0.0f, 0.0f));
    // The box advances 0.05 a step and ends at x = 1. Its front face meets the ball about halfway,
    // when the box is at 0.5, and finishes at 1.5, which pushes the ball's centre to about 2.
    for (int i = 1; i <= 20; ++i) {
        body.MovePosition(Vector3(0.05f * static_cast<float>(i), 0.0f, 0.0f));
        Steps(1);
    }
    EXPECT_FLOAT_EQ(pusher.transform().position().x, 1.0f);
    EXPECT_GT(ball.transform().position().x, 1.9f);
}

TEST_F(RigidbodyTest, SleepsWhenStillAndWakesWhenPushed) {
    Box(Vector3(0.0f, -0.5f, 0.0f), Vector3(20.0f, 1.0f, 20.0f));
    Rigidbody& body = *Ball(Vector3(0.0f, 0.5f, 0.0f)).GetComponent<Rigidbody>();
    Steps(200);
    EXPECT_TRUE(body.IsSleeping());
    // A push must wake the body at once, before any step, and Sleep must put it back just as
    // directly.
    body.AddForce(Vector3(1.0f, 0.0f, 0.0f), ForceMode::Impulse);
    EXPECT_FALSE(body.IsSleeping());
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
}

// Sleeping bodies are not written back after a step, but moving their Transform must
// still teleport and wake them, collider included.
TEST_F(RigidbodyTest, MovingTheTransformOfASleepingBodyWakesItAndMovesItsCollider) {
    Box(Vector3(0.0f, -0.5f, 0.0f), Vector3(20.0f, 1.0f, 20.0f));
    GameObject& ball = Ball(Vector3(0.0f, 0.5f, 0.0f));
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    Steps(200);
    ASSERT_TRUE(body.IsSleeping());

    ball.transform().SetPosition(Vector3(4.0f, 3.0f, 0.0f));
    Steps(1);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_NEAR(body.position().x, 4.0f, 1.0e-4f);
    EXPECT_LT(ball.transform().position().y, 3.0f);  // falling again
    EXPECT_NEAR(ball.GetComponent<Collider>()->bounds().center.x, 4.0f, 1.0e-3f);
    RaycastHit hit;
    // The ray goes from y = 5 down to 0.6. It would hit a collider left at the old place, whose
    // top is at 1, but stops short of the floor at 0.
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit, 4.4f));
    Steps(200);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, SameStepsGiveTheSameResults) {
    const auto run = [] {
        // Each run starts from a clean engine, so nothing carries over from the first to the
        // second.
        ResetAll();
        Box(Vector3(0.0f, -0.5f, 0.0f), Vector3(20.0f, 1.0f, 20.0f));
        std::vector<GameObject*> balls;
        for (int i = 0; i < 20; ++i) {
            // The small sideways offsets make the balls strike each other off centre, so many
            // contacts feed into the result.
            balls.push_back(&Ball(Vector3(0.1f * static_cast<float>(i % 3), 1.0f + static_cast<float>(i), 0.05f * static_cast<float>(i % 5))));
        }
        Steps(120);
        std::vector<Vector3> positions;
        for (GameObject* ball : balls) {
            positions.push_back(ball->transform().position());
        }
        return positions;
    };
    // Positions are compared exactly, without a tolerance: a change in the order of bodies or
    // contacts could break this.
    EXPECT_EQ(run(), run());
}

TEST_F(RigidbodyTest, EngineFixedStepDrivesTheWorld) {
    GameObject& ball = Ball(Vector3(0.0f, 10.0f, 0.0f));
    // Goes through the engine loop instead of Steps, which shows that frames advance physics on
    // their own.
    StepFrames(10, 0.02f);
    EXPECT_LT(ball.transform().position().y, 10.0f);
}

}  // namespace
}  // namespace PhysicsTests
