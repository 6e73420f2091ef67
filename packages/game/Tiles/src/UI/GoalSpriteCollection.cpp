#include "Pemble/Tiles/UI/GoalSpriteCollection.hpp"

#include "Engine/ProceduralIcon.hpp"
#include "Engine/ProceduralMesh.hpp"
#include "Pemble/Tiles/Pieces/PieceLooks.hpp"

namespace Pemble::Tiles {

namespace {

constexpr int IconSize = 96;
constexpr int RewardSize = 64;

void AddPicture(GoalSpriteCollection& collection, const Tag tag, const int size = IconSize) {
    const PieceLooks::Look look = PieceLooks::LookOf(tag);
    // The kind's own shape and colour, so the goal reads as the piece on the board.
    std::shared_ptr<Engine::UI::Sprite> sprite = Engine::UI::Sprite::Create(
        Engine::ProceduralIcon::Shape(look.shape, look.color, size), std::string(Engine::ProceduralMesh::ShapeName(look.shape)));
    collection.Sprites.Add(tag, GoalPicture{std::move(sprite), Engine::UI::Color::White()});
}

}  // namespace

GoalSpriteCollection GoalSpriteCollection::ForAllKinds() {
    GoalSpriteCollection collection;
    for (int i = 0; i < BasicKindCount; ++i) {
        AddPicture(collection, BasicKind(i));
    }
    for (int i = 0; i < BoosterKindCount; ++i) {
        AddPicture(collection, static_cast<Tag>(TilesGroup::BOOSTER + i));
    }
    return collection;
}

GoalSpriteCollection GoalSpriteCollection::RewardPictures() {
    GoalSpriteCollection collection;
    for (int i = 0; i < BoosterKindCount; ++i) {
        AddPicture(collection, static_cast<Tag>(TilesGroup::BOOSTER + i), RewardSize);
    }
    return collection;
}

}  // namespace Pemble::Tiles
