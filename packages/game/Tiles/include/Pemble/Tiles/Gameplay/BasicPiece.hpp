#pragma once
// BasicPiece: the actor of every piece the game spawns, basic or booster (type Basic),
// so every piece has an id of its own for the whole run.
#include "Pemble/Tiles/Gameplay/Tag.hpp"
#include "Valdry/Actor.hpp"

namespace Pemble::Tiles {

class BasicPiece : public Valdry::Actor {
public:
    explicit BasicPiece(const Tag tag) : Actor(static_cast<std::int32_t>(Type::Basic), ToInt(tag)) {}
    Tag GetTag() const noexcept { return static_cast<Tag>(tag()); }
};

}  // namespace Pemble::Tiles
