// The interface's pictures in one atlas: every icon, goal picture and reward picture
// comes from the same texture and shows the very pixels its painter draws alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/ProceduralIcon.hpp"
#include "Engine/ProceduralMesh.hpp"
#include "Pemble/Tiles/Pieces/PieceLooks.hpp"
#include "Pemble/Tiles/UI/GoalSpriteCollection.hpp"
#include "Pemble/Tiles/UI/Icons.hpp"
#include "Pemble/Tiles/UI/PictureAtlas.hpp"
#include "Runtime/Exceptions.hpp"

namespace {

using namespace Pemble::Tiles;

// The sprite's area of its texture equals the picture.
void ExpectShows(const Engine::UI::Sprite& sprite, const Engine::Texture2D& picture) {
    // The size check runs first because a failed ASSERT returns from this helper, so the loop
    // below never reads past a picture of another size. It does not end the calling test, which
    // goes on to its next case.
    ASSERT_EQ(sprite.rect.width, static_cast<float>(picture.width())) << sprite.name;
    ASSERT_EQ(sprite.rect.height, static_cast<float>(picture.height())) << sprite.name;
    const int x0 = static_cast<int>(sprite.rect.x);
    const int y0 = static_cast<int>(sprite.rect.y);
    // Every third pixel each way keeps the comparison short: a picture 96 pixels wide is read at x
    // = 0, 3, ... 93, which is 32 columns.
    for (int y = 0; y < picture.height(); y += 3) {
        for (int x = 0; x < picture.width(); x += 3) {
            ASSERT_EQ(sprite.image->GetPixel(x0 + x, y0 + y), picture.GetPixel(x, y)) << sprite.name << " " << x << "," << y;
        }
    }
}

class PictureAtlasTest : public ::testing::Test {
protected:
    // Icons keeps its state between tests, so it is reset on both sides of each one.
    void SetUp() override { Icons::Reset(); }
    void TearDown() override { Icons::Reset(); }
};

TEST_F(PictureAtlasTest, IconsGoalAndRewardPicturesShareOneTextureAndShowTheirPaintersPixels) {
    const GoalSpriteCollection goals = GoalSpriteCollection::ForAllKinds();
    const GoalSpriteCollection rewards = GoalSpriteCollection::RewardPictures();
    // The pixels are compared below, so painting has to be finished before any sprite is read.
    GoalSpriteCollection::WaitPainted();
    const auto texture = PictureAtlas::Shared()->texture();
    struct Case {
        std::shared_ptr<const Engine::UI::Sprite> sprite;
        Engine::Texture2DPtr alone;
        std::string name;
    };
    std::vector<Case> cases = {
        {Icons::SpriteOf(Icons::Icon::Coin), Icons::Draw(Icons::Icon::Coin, 128), "Icon/Coin"},
        {Icons::SpriteOf(Icons::Icon::Check), Icons::Draw(Icons::Icon::Check, 128), "Icon/Check"},
    };
    // The first and last basic kinds cover both ends of their range; the two boosters also have
    // reward pictures.
    for (const Tag kind : {BasicKind(0), BasicKind(BasicKindCount - 1), Tag::Bomb, Tag::Fever}) {
        const PieceLooks::Look look = PieceLooks::LookOf(kind);
        const std::string shape(Engine::ProceduralMesh::ShapeName(look.shape));
        cases.push_back({goals.Sprites.Item(kind).sprite, Engine::ProceduralIcon::Shape(look.shape, look.color, 96), shape});
        if (IsBooster(kind)) {
            cases.push_back({rewards.Sprites.Item(kind).sprite, Engine::ProceduralIcon::Shape(look.shape, look.color, 64), shape});
        }
    }
    for (const Case& c : cases) {
        // This compares the texture handles, so an equal copy of the atlas would not pass.
        EXPECT_EQ(c.sprite->image, texture) << c.name;
        EXPECT_EQ(c.sprite->name, c.name);
        ExpectShows(*c.sprite, *c.alone);
    }
    // A kind without a picture must throw, not yield an index that would show some other kind's
    // picture.
    EXPECT_THROW(PictureAtlas::GoalIndex(Tag::None), Runtime::ArgumentOutOfRangeException);
    EXPECT_THROW(PictureAtlas::RewardIndex(BasicKind(0)), Runtime::ArgumentOutOfRangeException);
}

TEST_F(PictureAtlasTest, AnIconIsPaintedByTheTimeItsSpriteIsHandedOut) {
    const auto sprite = Icons::SpriteOf(Icons::Icon::Heart);
    // There is no WaitPainted here on purpose: asking for the sprite must itself be enough to have
    // the icon painted.
    EXPECT_TRUE(PictureAtlas::Shared()->Painted(PictureAtlas::IconIndex(Icons::Icon::Heart)));
    ExpectShows(*sprite, *Icons::Draw(Icons::Icon::Heart, 128));
}

}  // namespace
