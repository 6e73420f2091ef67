/*
 * Fills tag-to-picture tables from the shared picture atlas: goal pictures for basic and booster
 * kinds, or reward pictures for boosters alone, with each entry tinted white.
 */
#include "Pemble/Tiles/UI/GoalSpriteCollection.hpp"

#include "Pemble/Tiles/UI/PictureAtlas.hpp"

namespace Pemble::Tiles {

namespace {

void Add(GoalSpriteCollection& collection, const Tag tag, const std::size_t index) {
    collection.Sprites.Add(tag, GoalPicture{PictureAtlas::Shared()->SpriteAt(index), Engine::UI::Color::White()});
}

// Booster tags are consecutive from TilesGroup::BOOSTER, so index 0 gives BOOSTER itself and index
// 2 gives BOOSTER + 2.
Tag BoosterKind(const int index) { return static_cast<Tag>(TilesGroup::BOOSTER + index); }

}  // namespace

GoalSpriteCollection GoalSpriteCollection::ForAllKinds() {
    GoalSpriteCollection collection;
    for (int i = 0; i < BasicKindCount; ++i) {
        // Basic and booster tags share one table here, so their values must not overlap.
        Add(collection, BasicKind(i), PictureAtlas::GoalIndex(BasicKind(i)));
    }
    for (int i = 0; i < BoosterKindCount; ++i) {
        Add(collection, BoosterKind(i), PictureAtlas::GoalIndex(BoosterKind(i)));
    }
    return collection;
}

GoalSpriteCollection GoalSpriteCollection::RewardPictures() {
    GoalSpriteCollection collection;
    for (int i = 0; i < BoosterKindCount; ++i) {
        Add(collection, BoosterKind(i), PictureAtlas::RewardIndex(BoosterKind(i)));
    }
    return collection;
}

void GoalSpriteCollection::WaitPainted() { PictureAtlas::Shared()->WaitAll(); }

}  // namespace Pemble::Tiles
