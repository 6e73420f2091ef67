/*
 * Checks that physics settings are validated, take effect on a running world and can be restored.
 * The parameterised tests put one bad value into otherwise default settings and expect an
 * exception naming that field, with the stored settings left as they were. The other tests change
 * friction or the sleep limits and judge the outcome by how a body moves or sleeps after a number
 * of fixed steps. Settings are global state, so the cases that loop reset the engine before each
 * round.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include <Runtime/Exceptions.hpp>

#include "PhysicsTestSupport.hpp"

namespace PhysicsTests {
namespace {

class PhysicsSettingsTest : public EngineFixture {};

struct BadSetting {
    const char* field;
    // Pointer to member, so one test body can write and read back whichever float the case names.
    float PhysicsSettings::*member;
    float value;
};

class PhysicsSettingsRejectTest : public PhysicsSettingsTest, public ::testing::WithParamInterface<BadSetting> {};

TEST_P(PhysicsSettingsRejectTest, ANegativeOrNonFiniteValueIsRefusedByName) {
    PhysicsSettings settings;
    settings.*GetParam().member = GetParam().value;
    try {
        Physics::SetSettings(settings);
        // FAIL returns from the test, so the check after the catch runs only when the value was
        // refused. An exception of another type is not caught here and fails the test too.
        FAIL() << "accepted " << GetParam().field << " = " << GetParam().value;
    } catch (const Runtime::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), GetParam().field);
    }
    // A refused call must leave the stored value at its default.
    EXPECT_EQ(Physics::settings().*GetParam().member, PhysicsSettings{}.*GetParam().member);
}

INSTANTIATE_TEST_SUITE_P(
    EveryField, PhysicsSettingsRejectTest,
    ::testing::Values(BadSetting{"friction", &PhysicsSettings::friction, -0.1f},
                      BadSetting{"rollingFriction", &PhysicsSettings::rollingFriction, std::nanf("")},
                      BadSetting{"sleepLinearVelocity", &PhysicsSettings::sleepLinearVelocity, -1.0f},
                      BadSetting{"sleepAngularVelocity", &PhysicsSettings::sleepAngularVelocity,
                                 std::numeric_limits<float>::infinity()},
                      BadSetting{"sleepTime", &PhysicsSettings::sleepTime, -2.0f}));

// A box sliding over the floor: friction set after both are in the world still decides
// whether it stops.
TEST_F(PhysicsSettingsTest, FrictionReachesCollidersAlreadyInTheWorld) {
    struct Case {
        float friction;
        bool stillSliding;
    };
    for (const Case c : {Case{0.0f, true}, Case{0.6f, false}}) {
        ResetAll();
        Box(Vector3(0.0f, -0.5f, 0.0f), Vector3(40.0f, 1.0f, 40.0f));
        GameObject& box = Box(Vector3(0.0f, 0.5f, 0.0f), Vector3(1.0f), true);
        Rigidbody& body = *box.GetComponent<Rigidbody>();
        // The steps put floor and box into the world before the friction changes, so the new value
        // has to reach existing colliders.
        Steps(20);
        PhysicsSettings settings;
        settings.friction = c.friction;
        Physics::SetSettings(settings);
        body.SetVelocity(Vector3(3.0f, 0.0f, 0.0f));
        Steps(50);
        // 50 steps of 0.02 s make 1 s. Without friction the box must keep more than 2.5 of its
        // starting speed of 3; with 0.6 it must have dropped to 2.5 or below.
        EXPECT_EQ(body.velocity().x > 2.5f, c.stillSliding) << "friction " << c.friction << ": " << body.velocity().x;
    }
}

// A ball resting on the floor sleeps once it has been still for the sleep time; with a
// speed threshold of zero it never does.
TEST_F(PhysicsSettingsTest, SleepTimeAndThresholdsDecideWhenARestingBodySleeps) {
    struct Case {
        float sleepTime;
        float threshold;
        int steps;
        bool sleeping;
    };
    const Case cases[] = {
        {2.0f, 0.8f, 60, false},  // 1.2 s: not yet
        {2.0f, 0.8f, 150, true},
        {0.5f, 0.8f, 60, true},
        {0.5f, 0.0f, 300, false},
    };
    // Each row runs in a fresh world. 150 steps are 3 s, past the 2 s sleep time, and 60 steps are
    // 1.2 s, past 0.5 s. The last row waits 6 s, so only the zero threshold can keep the body
    // awake.
    for (const Case& c : cases) {
        ResetAll();
        PhysicsSettings settings;
        settings.sleepTime = c.sleepTime;
        settings.sleepLinearVelocity = c.threshold;
        settings.sleepAngularVelocity = c.threshold;
        Physics::SetSettings(settings);
        Box(Vector3(0.0f, -0.5f, 0.0f), Vector3(20.0f, 1.0f, 20.0f));
        Rigidbody& body = *Ball(Vector3(0.0f, 0.5f, 0.0f)).GetComponent<Rigidbody>();
        Steps(c.steps);
        EXPECT_EQ(body.IsSleeping(), c.sleeping) << c.sleepTime << " s, threshold " << c.threshold << ", "
                                                 << c.steps << " steps";
    }
}

TEST_F(PhysicsSettingsTest, ResetRestoresTheDefaults) {
    PhysicsSettings settings;
    settings.friction = 0.1f;
    settings.sleepTime = 0.25f;
    Physics::SetSettings(settings);
    // Shows that the change was stored; otherwise the checks after the reset would pass even if
    // nothing had been set.
    EXPECT_EQ(Physics::settings().friction, 0.1f);
    Physics::Reset();
    EXPECT_EQ(Physics::settings().friction, PhysicsSettings{}.friction);
    EXPECT_EQ(Physics::settings().sleepTime, PhysicsSettings{}.sleepTime);
}

}  // namespace
}  // namespace PhysicsTests
