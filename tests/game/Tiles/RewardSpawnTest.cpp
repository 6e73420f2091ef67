// Streak rewards (and development boosters) are spawned at the booster spawn point of the
// game's tuning asset with the spawn push; they come to rest inside the play area, where
// the level's pieces are dropped, not against or under the board's rim.
#include <gtest/gtest.h>

#include <tuple>

#include "BoosterTestSupport.hpp"
#include "Engine/Random.hpp"

namespace {

using namespace TilesTest;

const std::string Assets = VESK_ASSETS_DIR;

// A random draw (seed) and the reward kind: the streak's mini colour bomb and bomb.
class RewardSpawnTest : public BoosterFixture, public ::testing::WithParamInterface<std::tuple<std::uint32_t, Tag>> {};

TEST_P(RewardSpawnTest, ARewardBoosterRestsInsideThePlayArea) {
    const auto [seed, reward] = GetParam();
    game_->Init(std::make_shared<GameplayConfig>(GameplayConfig::Load(Assets + "/tuning/gameplay.json")), scene_.hud.Get(),
                &audio_, voiceOver_);
    Engine::Random::InitState(seed);
    Load(MakeLevel({{A, 9}, {B, 9}}, {}));
    Settle();
    PieceView& booster = game_->SpawnPieceByTag(reward, game_->GetGameplayConfig()->boosterSpawnPosition);
    game_->AddSpawnForce(*booster.rigidbody());
    Settle(180);
    // The pieces' spawn area (x -4..3, z -3..4), half a unit wider on each side.
    const Engine::Vector3 at = booster.transform().position();
    EXPECT_GE(at.x, -4.5f);
    EXPECT_LE(at.x, 3.5f);
    EXPECT_GE(at.z, -3.5f);
    EXPECT_LE(at.z, 4.5f);
    EXPECT_GT(at.y, 0.0f) << "on the board";
}

INSTANTIATE_TEST_SUITE_P(Draws, RewardSpawnTest,
                         ::testing::Combine(::testing::Range<std::uint32_t>(1, 7),
                                            ::testing::Values(Tag::MiniColorBomb, Tag::Bomb)),
                         [](const auto& info) {
                             return TagName(std::get<1>(info.param)) + "_" + std::to_string(std::get<0>(info.param));
                         });

}  // namespace
