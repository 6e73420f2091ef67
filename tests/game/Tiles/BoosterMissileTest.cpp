// The trail missile: it flies in a straight line once given a target, its life runs down
// only while it flies, and it removes itself when its life is over.
#include <gtest/gtest.h>

#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Transform.hpp"
#include "Pemble/Tiles/View/MissileView.hpp"

namespace {

using Pemble::Tiles::ColorbombMissileView;

class BoosterMissileTest : public ::testing::Test {
protected:
    static constexpr float Dt = 0.1f;
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    static ColorbombMissileView& MakeMissile() {
        return Engine::GameObject::Create("Missile").AddComponent<ColorbombMissileView>();
    }
};

TEST_F(BoosterMissileTest, WithoutATargetItNeitherMovesNorExpires) {
    ColorbombMissileView& missile = MakeMissile();
    for (int i = 0; i < 20; ++i) {
        Engine::RunFrame(Dt);
    }
    EXPECT_TRUE(missile.IsAlive());
    EXPECT_EQ(missile.transform().position(), Engine::Vector3(0.0f));
}

TEST_F(BoosterMissileTest, ATargetAtItsOwnPositionStartsNothing) {
    ColorbombMissileView& missile = MakeMissile();
    missile.SetMoveTo(Engine::Vector3(0.0f), 1.0f);
    EXPECT_LT(missile.moveDuration(), 0.0f);
}

// Flight of 0.4 s with a life of 1 s: it arrives, then waits (its life no longer runs).
TEST_F(BoosterMissileTest, ItFliesToItsTargetAndWaitsThereWithItsLifeHeld) {
    Engine::Ref<ColorbombMissileView> missile = &MakeMissile();
    missile->SetMoveTo(Engine::Vector3(4.0f, 0.0f, 0.0f), 0.4f);
    missile->SetLifeTime(1.0f);
    Engine::RunFrame(Dt);
    Engine::RunFrame(Dt);
    EXPECT_NEAR(missile->transform().position().x, 1.0f, 1e-4f);  // applied for the timer before it advances
    for (int i = 0; i < 20; ++i) {
        Engine::RunFrame(Dt);
    }
    ASSERT_TRUE(missile);
    EXPECT_NEAR(missile->lifetimer(), 0.6f, 1e-4f);
}

TEST_F(BoosterMissileTest, ItRemovesItselfWhenItsLifeRunsOutInFlight) {
    Engine::Ref<ColorbombMissileView> missile = &MakeMissile();
    missile->SetMoveTo(Engine::Vector3(4.0f, 0.0f, 0.0f), 2.0f);
    missile->SetLifeTime(0.25f);
    for (int i = 0; i < 4; ++i) {
        Engine::RunFrame(Dt);
    }
    EXPECT_FALSE(missile);
}

}  // namespace
