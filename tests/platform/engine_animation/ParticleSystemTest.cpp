/*
 * Drives particle systems by hand-stepped 0.1 second frames and checks how many particles live and
 * which play state the system reports. Make hands each test a system that stays idle until the
 * test calls Play or Emit, with a lifetime and duration of one second, so the expected counts
 * follow from the number of frames stepped. Settings are made before Play, and the counts are read
 * between calls to Frames. Bursts, continuous emission, child systems, seeding, over-life changes
 * and object handles are covered in turn.
 */
#include <gmock/gmock.h>

#include "AnimationFixture.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/ParticleSystem.hpp"
#include "Engine/Ref.hpp"
#include "Engine/Transform.hpp"
#include "Runtime/Exceptions.hpp"

using namespace Engine;
using AnimationTest::AnimationFixture;

namespace {

class ParticleSystemTest : public AnimationFixture {
protected:
    // Turning playOnAwake off leaves the start to the test; otherwise the first stepped frame
    // could begin emission by itself. Tests that need other timings overwrite the lifetime or
    // duration before they call Play.
    ParticleSystem& Make(const char* name = "fx", Transform* parent = nullptr) {
        ParticleSystem& system = GameObject::Create(name, parent).AddComponent<ParticleSystem>();
        system.playOnAwake = false;
        system.startLifetime = 1.0f;
        system.duration = 1.0f;
        return system;
    }
};

}  // namespace

TEST_F(ParticleSystemTest, ABurstAtTheStartEmitsOnPlayAndDiesAfterItsLifetime) {
    ParticleSystem& fx = Make();
    fx.bursts = {ParticleBurst{0.0f, 12}};
    fx.Play();
    EXPECT_EQ(fx.particleCount(), 12);
    // Nine frames reach 0.9 s, inside the one-second lifetime, and two more reach 1.1 s. Nothing
    // is checked at exactly 1.0 s, where summed float steps may fall on either side.
    Frames(9);
    EXPECT_EQ(fx.particleCount(), 12);
    EXPECT_TRUE(fx.isPlaying());
    Frames(2);
    EXPECT_EQ(fx.particleCount(), 0);
    EXPECT_FALSE(fx.isPlaying()) << "a run that does not loop ends with its last particle";
    EXPECT_TRUE(fx.isStopped());
}

struct RateCase {
    float rate;
    int frames;
    int expected;
};

// WithParamInterface adds only the parameter, because the fixture already derives from
// ::testing::Test and TestWithParam would bring in that base a second time.
class ParticleRateTest : public ParticleSystemTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(ParticleRateTest, EmitsAtTheRateOverTime) {
    const RateCase& c = GetParam();
    ParticleSystem& fx = Make();
    fx.duration = 10.0f;
    // The longest row runs 15 seconds, so no particle dies and the live count equals the number
    // emitted.
    fx.startLifetime = 100.0f;
    // Fractions of a particle carry over between frames: at 5 a second one frame is worth 0.5 and
    // emits nothing, and the second brings the total to 1. At 15 a second three frames give 4.5,
    // so 4 are out.
    fx.rateOverTime = c.rate;
    fx.Play();
    Frames(c.frames);
    EXPECT_EQ(fx.particleCount(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleRateTest,
                         ::testing::Values(RateCase{20.0f, 5, 10}, RateCase{5.0f, 1, 0}, RateCase{5.0f, 2, 1},
                                           RateCase{15.0f, 3, 4},
                                           // Emission ends with the duration: 10 s at 1 a second.
                                           RateCase{1.0f, 150, 10}));

TEST_F(ParticleSystemTest, LoopingBurstsRepeatEveryCycle) {
    ParticleSystem& fx = Make();
    fx.looping = true;
    fx.duration = 0.5f;
    // Particles of earlier cycles must still be alive at the end for the count to add up to 3
    // bursts of 3.
    fx.startLifetime = 100.0f;
    fx.bursts = {ParticleBurst{0.0f, 3}};
    fx.Play();
    Frames(11);  // 1.1 s: cycles start at 0, 0.5 and 1.0
    EXPECT_EQ(fx.particleCount(), 9);
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_TRUE(fx.isEmitting());
}

TEST_F(ParticleSystemTest, StopEndsEmissionButLetsParticlesLiveOut) {
    ParticleSystem& fx = Make();
    fx.looping = true;
    fx.rateOverTime = 10.0f;
    fx.Play();
    Frames(5);
    // After five frames the oldest particle is at most 0.5 s old, so one more frame kills none,
    // while ten further frames outlast the one-second lifetime of them all.
    const int alive = fx.particleCount();
    ASSERT_GT(alive, 0);
    fx.Stop();
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_FALSE(fx.isEmitting());
    Frames(1);
    EXPECT_EQ(fx.particleCount(), alive);
    Frames(10);
    EXPECT_EQ(fx.particleCount(), 0);
    fx.Play();
    fx.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(fx.particleCount(), 0);
}

TEST_F(ParticleSystemTest, EmitWorksWhileStoppedAndHonoursTheCap) {
    ParticleSystem& fx = Make();
    fx.maxParticles = 5;
    fx.Emit(3);
    EXPECT_EQ(fx.particleCount(), 3);
    EXPECT_FALSE(fx.isPlaying());
    // With 3 alive and a cap of 5, only two of the ten fit; the rest are dropped without an error,
    // unlike a negative count, which throws.
    fx.Emit(10);
    EXPECT_EQ(fx.particleCount(), 5);
    EXPECT_THROW(fx.Emit(-1), Runtime::ArgumentOutOfRangeException);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
    ParticleSystem& parent = Make("parent");
    ParticleSystem& child = Make("child", &parent.transform());
    child.bursts = {ParticleBurst{0.0f, 4}};
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    EXPECT_EQ(child.particleCount(), 4);
    parent.Stop();
    EXPECT_FALSE(child.isPlaying());
    // Passing false limits the call to the parent, whereas the calls above reach the child by
    // default.
    parent.Play(false);
    EXPECT_FALSE(child.isPlaying());
}

TEST_F(ParticleSystemTest, StartDelayHoldsBackTheFirstBurst) {
    ParticleSystem& fx = Make();
    // The delay ends between the second frame (0.2 s) and the third (0.3 s), so rounding of the
    // summed steps cannot move the burst to another frame.
    fx.startDelay = 0.25f;
    fx.bursts = {ParticleBurst{0.0f, 2}};
    fx.Play();
    Frames(2);
    EXPECT_EQ(fx.particleCount(), 0);
    Frames(1);
    EXPECT_EQ(fx.particleCount(), 2);
}

TEST_F(ParticleSystemTest, SameSeedReplaysTheSameParticles) {
    ParticleSystem& a = Make("a");
    ParticleSystem& b = Make("b");
    for (ParticleSystem* fx : {&a, &b}) {
        // Random speed makes the positions depend on the random sequence. Neither system is given
        // a seed here, so both must draw the same numbers from their initial settings for the
        // exact comparison below to hold.
        fx->startSpeedRandom = 2.0f;
        fx->bursts = {ParticleBurst{0.0f, 5}};
        fx->Play();
    }
    Frames(3);
    ASSERT_EQ(a.particleCount(), b.particleCount());
    for (int i = 0; i < a.particleCount(); ++i) {
        EXPECT_EQ(a.particles()[static_cast<size_t>(i)].position, b.particles()[static_cast<size_t>(i)].position);
    }
}

TEST_F(ParticleSystemTest, GravityAndOverLifeSettingsShapeTheParticles) {
    ParticleSystem& fx = Make();
    // Without a start speed, only gravity moves the particle.
    fx.startSpeed = 0.0f;
    fx.gravityModifier = 1.0f;
    fx.endAlphaMultiplier = 0.0f;
    fx.endSizeMultiplier = 0.5f;
    fx.Emit(1);
    Frames(5);
    const Particle& p = fx.particles().front();
    EXPECT_LT(p.position.y, -0.5f);
    // At 0.5 s of a one-second life the multipliers are halfway: alpha between 1 and 0 gives 0.5,
    // and size between 1 and 0.5 gives 0.75.
    EXPECT_NEAR(fx.CurrentColor(p).a, 0.5f, 1e-4f);
    EXPECT_NEAR(fx.CurrentSize(p), fx.startSize * 0.75f, 1e-5f);
}

TEST_F(ParticleSystemTest, PlaysOnAwakeWithTheSettingsGivenAfterAdding) {
    // Make is bypassed because it switches playOnAwake off. The burst is assigned after
    // AddComponent and must still be in force when the first frame starts the system.
    ParticleSystem& fx = GameObject::Create("auto").AddComponent<ParticleSystem>();
    fx.bursts = {ParticleBurst{0.0f, 6}};
    Frames(1);
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_EQ(fx.particleCount(), 6);
}

// A handle answers whether the object lives, not whether it has particles: a system
// that is stopped and empty is still there to be played.
TEST_F(ParticleSystemTest, AHandleToAStoppedSystemIsSetAndPlays) {
    ParticleSystem& fx = Make();
    fx.bursts = {ParticleBurst{0.0f, 3}};
    ASSERT_FALSE(fx.HasParticles());
    const Ref<ParticleSystem> handle(fx);
    ASSERT_TRUE(handle);
    handle->Play();
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_EQ(fx.particleCount(), 3);
    Frames(12);
    ASSERT_TRUE(fx.isStopped());
    EXPECT_FALSE(fx.HasParticles());
    EXPECT_TRUE(handle) << "a system that ended its run is still alive";
    // The handle turns false at once, with no frame stepped after Destroy.
    Object::Destroy(fx);
    EXPECT_FALSE(handle);
}
