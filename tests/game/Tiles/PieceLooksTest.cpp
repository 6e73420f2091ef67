// Boosters look like no basic kind: their materials glow and they wear a badge, each in a
// colour of its own; basic kinds have neither.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "BoosterTestSupport.hpp"
#include "Engine/Transform.hpp"
#include "Pemble/Tiles/Boosters/BoosterView.hpp"
#include "Pemble/Tiles/Pieces/PieceLooks.hpp"

namespace {

using namespace Pemble::Tiles;

TEST(PieceLooksTest, BoostersGlowAndWearTheirOwnBadgeBasicKindsNeither) {
    std::set<std::tuple<float, float, float>> badges;
    for (int i = 0; i < BoosterKindCount; ++i) {
        // Booster tags follow one another from TilesGroup::BOOSTER, so the offset i reaches each
        // of them.
        const Tag tag = static_cast<Tag>(TilesGroup::BOOSTER + i);
        const PieceLooks::Look look = PieceLooks::LookOf(tag);
        // The three channels are summed, so a glow of one pure colour counts as much as a mixed
        // one.
        EXPECT_GT(look.glow.r + look.glow.g + look.glow.b, 0.1f) << TagName(tag);
        EXPECT_EQ(PieceLooks::MaterialOf(tag)->emission, look.glow) << TagName(tag);
        EXPECT_EQ(look.badge.a, 1.0f) << TagName(tag);
        EXPECT_EQ(PieceLooks::BadgeMaterialOf(tag)->shader, Engine::ShaderKind::Unlit) << TagName(tag);
        // emplace reports false when the same colour triple is already in the set, so the message
        // names the later of two boosters sharing a colour.
        EXPECT_TRUE(badges.emplace(look.badge.r, look.badge.g, look.badge.b).second) << TagName(tag) << "'s badge colour is taken";
    }
    for (int i = 0; i < BasicKindCount; ++i) {
        const Tag tag = BasicKind(i);
        EXPECT_EQ(PieceLooks::MaterialOf(tag)->emission, glm::vec3(0.0f)) << TagName(tag);
        // The badge's alpha tells whether a kind has one: 1 for boosters, 0 for basic kinds.
        EXPECT_EQ(PieceLooks::LookOf(tag).badge.a, 0.0f) << TagName(tag);
    }
    // A plain TEST has no fixture to clean up after it, so it resets the shared looks itself.
    PieceLooks::Reset();
}

using BoosterBadgeTest = TilesTest::BoosterFixture;

// The badge comes with the booster's model, once, and stays level while the booster tumbles.
TEST_F(BoosterBadgeTest, ABoosterWearsOneLevelBadgeABasicPieceNone) {
    LoadEmpty();
    BoosterView& bomb = Place<BoosterView>(Tag::Bomb, Engine::Vector3(0.0f, 3.0f, 0.0f));
    PieceView& basic = Place(TilesTest::A, Engine::Vector3(2.0f, 3.0f, 0.0f));
    // Taking the mesh off and setting it up again is where a second badge could appear; the count
    // below must still be one.
    bomb.RemoveMesh();
    bomb.SetupMesh(Tag::Bomb);
    const auto badges = [](const PieceView& view) {
        int count = 0;
        for (std::size_t i = 0; i < view.transform().childCount(); ++i) {
            count += view.transform().GetChild(i).gameObject().name() == "Badge" ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(badges(bomb), 1);
    EXPECT_EQ(badges(basic), 0);
    bomb.transform().SetRotation(Engine::Math::Euler(40.0f, 10.0f, 70.0f));
    // The badge is levelled as frames run, so one must pass after the booster is turned.
    Frames(1);
    ASSERT_NE(bomb.badge(), nullptr);
    // The dot product of two unit vectors is the cosine of their angle; 0.9999 allows a tilt of
    // about 0.8 degrees.
    EXPECT_GT(glm::dot(bomb.badge()->transform().up(), Engine::Math::Up), 0.9999f);
}

}  // namespace
