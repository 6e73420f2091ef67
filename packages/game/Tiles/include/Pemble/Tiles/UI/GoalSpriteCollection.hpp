#pragma once
// GoalSpriteCollection: the goal picture of each kind, read by the HUD. A picture is a
// sprite and the tint it is drawn with.
#include <memory>

#include "Engine/UI/Color.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Pemble/Tiles/Util/TagTable.hpp"

namespace Pemble::Tiles {

struct GoalPicture {
    std::shared_ptr<const Engine::UI::Sprite> sprite;
    Engine::UI::Color tint = Engine::UI::Color::White();
};

struct GoalSpriteCollection {
    TagTable<GoalPicture> Sprites;

    // A picture for every basic and booster kind: the silhouette of the kind's shape in
    // its colour.
    static GoalSpriteCollection ForAllKinds();
    // The streak reward's pictures: the booster kinds' silhouettes small enough for the
    // reward, shown at their native size beside the streak bar, to stay above the board.
    static GoalSpriteCollection RewardPictures();
    // Both hand out their sprites at once, in the PictureAtlas, which paints them off the
    // main thread; this blocks until every one of them is painted. Call it before the
    // pictures are first drawn (the level scene does).
    static void WaitPainted();
};

using GoalSpriteCollectionPtr = std::shared_ptr<const GoalSpriteCollection>;

}  // namespace Pemble::Tiles
