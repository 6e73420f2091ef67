/*
 * Builds the goal pictures from the same looks as the pieces, so a goal's shape name and colour
 * match its piece. ForAllKinds adds one entry per basic kind, then one per booster kind.
 */
#include "Pemble/Tiles/UI/GoalSpriteCollection.hpp"

#include "Engine/ProceduralMesh.hpp"
#include "Pemble/Tiles/Pieces/PieceLooks.hpp"

namespace Pemble::Tiles {

namespace {

void AddPicture(GoalSpriteCollection& collection, const Tag tag) {
    const PieceLooks::Look look = PieceLooks::LookOf(tag);
    auto sprite = std::make_shared<Engine::UI::Sprite>();
    sprite->name = std::string(Engine::ProceduralMesh::ShapeName(look.shape));
    sprite->rect = Engine::Rect(0.0f, 0.0f, 96.0f, 96.0f);
    sprite->textureSize = Engine::Vector2(96.0f, 96.0f);
    // The colour is stored beside the sprite, not in it.
    collection.Sprites.Add(tag, GoalPicture{std::move(sprite),
                                            Engine::UI::Color(look.color.r, look.color.g, look.color.b, look.color.a)});
}

}  // namespace

GoalSpriteCollection GoalSpriteCollection::ForAllKinds() {
    GoalSpriteCollection collection;
    for (int i = 0; i < BasicKindCount; ++i) {
        AddPicture(collection, BasicKind(i));
    }
    for (int i = 0; i < BoosterKindCount; ++i) {
        // This relies on the booster tags being consecutive from TilesGroup::BOOSTER.
        AddPicture(collection, static_cast<Tag>(TilesGroup::BOOSTER + i));
    }
    return collection;
}

}  // namespace Pemble::Tiles
