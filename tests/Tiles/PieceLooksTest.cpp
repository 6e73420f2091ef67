// Boosters look like no basic kind: their materials glow and they wear a badge, each in a
// colour of its own; basic kinds have neither.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "Pemble/Tiles/Pieces/PieceLooks.hpp"

namespace {

using namespace Pemble::Tiles;

TEST(PieceLooksTest, BoostersGlowAndWearTheirOwnBadgeBasicKindsNeither) {
    std::set<std::tuple<float, float, float>> badges;
    for (int i = 0; i < BoosterKindCount; ++i) {
        const Tag tag = static_cast<Tag>(TilesGroup::BOOSTER + i);
        const PieceLooks::Look look = PieceLooks::LookOf(tag);
        EXPECT_GT(look.glow.r + look.glow.g + look.glow.b, 0.1f) << TagName(tag);
        EXPECT_EQ(PieceLooks::MaterialOf(tag)->emission, look.glow) << TagName(tag);
        EXPECT_EQ(look.badge.a, 1.0f) << TagName(tag);
        EXPECT_EQ(PieceLooks::BadgeMaterialOf(tag)->shader, Engine::ShaderKind::Unlit) << TagName(tag);
        EXPECT_TRUE(badges.emplace(look.badge.r, look.badge.g, look.badge.b).second) << TagName(tag) << "'s badge colour is taken";
    }
    for (int i = 0; i < BasicKindCount; ++i) {
        const Tag tag = BasicKind(i);
        EXPECT_EQ(PieceLooks::MaterialOf(tag)->emission, glm::vec3(0.0f)) << TagName(tag);
        EXPECT_EQ(PieceLooks::LookOf(tag).badge.a, 0.0f) << TagName(tag);
    }
    PieceLooks::Reset();
}

}  // namespace
