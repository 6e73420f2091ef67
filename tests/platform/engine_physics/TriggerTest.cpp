#include "Engine/Behaviour.hpp"
#include "PhysicsTestSupport.hpp"

namespace PhysicsTests {
namespace {

struct TriggerCounter : Behaviour {
    int enters = 0;
    int stays = 0;
    int exits = 0;
    Collider* lastOther = nullptr;
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        lastOther = &other;
    }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

class TriggerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Physics::SetGravity(Vector3(0.0f));
        zone_ = &Box(Vector3(0.0f), Vector3(2.0f));
        zone_->GetComponent<Collider>()->SetIsTrigger(true);
        zoneCounter_ = &zone_->AddComponent<TriggerCounter>();
        ball_ = &Ball(Vector3(-3.0f, 0.0f, 0.0f), 0.25f);
        ballCounter_ = &ball_->AddComponent<TriggerCounter>();
    }
    void Cross(float speed) {
        ball_->GetComponent<Rigidbody>()->SetVelocity(Vector3(speed, 0.0f, 0.0f));
        Steps(100);
    }
    GameObject* zone_ = nullptr;
    GameObject* ball_ = nullptr;
    TriggerCounter* zoneCounter_ = nullptr;
    TriggerCounter* ballCounter_ = nullptr;
};

TEST_F(TriggerTest, EnterAndExitRaisedOncePerCrossingOnBothObjects) {
    Cross(5.0f);  // 10 units in 2 s: through the zone and out
    EXPECT_EQ(zoneCounter_->enters, 1);
    EXPECT_EQ(zoneCounter_->exits, 1);
    EXPECT_GT(zoneCounter_->stays, 0);
    EXPECT_EQ(ballCounter_->enters, 1);
    EXPECT_EQ(ballCounter_->exits, 1);
    EXPECT_EQ(zoneCounter_->lastOther, ball_->GetComponent<Collider>());
    EXPECT_EQ(ballCounter_->lastOther, zone_->GetComponent<Collider>());
    // The ball passes through: a trigger does not block.
    EXPECT_GT(ball_->transform().position().x, 6.0f);

    Cross(-5.0f);
    EXPECT_EQ(zoneCounter_->enters, 2);
    EXPECT_EQ(zoneCounter_->exits, 2);
}

// A body that falls asleep inside a trigger stays inside, and so does one when a step
// of no time runs (no narrow phase then).
TEST_F(TriggerTest, SleepingBodyInsideKeepsStayingAndAZeroStepKeepsThePair) {
    ball_->transform().SetPosition(Vector3(0.0f));
    Steps(200);
    ASSERT_TRUE(ball_->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_EQ(zoneCounter_->enters, 1);
    const int stays = zoneCounter_->stays;
    Steps(3);
    EXPECT_EQ(zoneCounter_->stays, stays + 3);
    Physics::Simulate(0.0f);
    EXPECT_EQ(zoneCounter_->stays, stays + 4);
    EXPECT_EQ(zoneCounter_->exits, 0);
    EXPECT_EQ(ballCounter_->exits, 0);
}

TEST_F(TriggerTest, DestroyingTheOtherInsideRaisesNoExit) {
    ball_->transform().SetPosition(Vector3(0.0f));
    Steps(2);
    ASSERT_EQ(zoneCounter_->enters, 1);
    Destroy(*ball_);
    Steps(2);
    EXPECT_EQ(zoneCounter_->exits, 0);
}

// Disabling (not destroying) a collider inside a trigger takes it out of the world: no
// more stays and no exit, on either side; enabled again inside, it enters afresh.
TEST_F(TriggerTest, DisablingTheOtherInsideStopsItsStaysWithoutAnExit) {
    ball_->transform().SetPosition(Vector3(0.0f));
    Steps(2);
    ASSERT_EQ(zoneCounter_->enters, 1);
    Collider& ballCollider = *ball_->GetComponent<Collider>();
    ballCollider.SetEnabled(false);
    Steps(1);
    const int zoneStays = zoneCounter_->stays;
    const int ballStays = ballCounter_->stays;
    Steps(3);
    EXPECT_EQ(zoneCounter_->stays, zoneStays);
    EXPECT_EQ(ballCounter_->stays, ballStays);
    EXPECT_EQ(zoneCounter_->exits, 0);
    EXPECT_EQ(ballCounter_->exits, 0);
    ballCollider.SetEnabled(true);
    Steps(2);
    EXPECT_EQ(zoneCounter_->enters, 2);
    EXPECT_EQ(ballCounter_->enters, 2);
    EXPECT_EQ(zoneCounter_->exits, 0);
}

TEST_F(TriggerTest, StaticCollidersDoNotTriggerEachOther) {
    Box(Vector3(0.0f), Vector3(0.5f));
    Steps(2);
    EXPECT_EQ(zoneCounter_->enters, 0);
}

}  // namespace
}  // namespace PhysicsTests
