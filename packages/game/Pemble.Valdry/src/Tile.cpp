/*
 * Keeps at most one actor in each of a cell's three slots, indexed by the layer's number. Adding
 * and removing check the layer and the slot before they change anything, while lookups give null
 * or false on a miss and log nothing. Piece lookups cast the stored actor, so an actor that is no
 * Piece counts as a miss there, though it still occupies its slot.
 */
#include "Valdry/Tile.hpp"

#include <cassert>

#include "Engine/Debug.hpp"

namespace Valdry {

void Tile::AddActor(const ActorPtr& actor, const Layer layer) {
    const auto index = static_cast<std::int32_t>(layer);
    // Layer::None is 3 and fails the range test; it and a null actor are dropped without a log.
    if (!ValidLayer(index) || !actor) {
        return;
    }
    const ActorPtr& occupant = actors_[static_cast<std::size_t>(index)];
    if (occupant) {
        Engine::Debug::LogErrorFormat("Can't add actor {0} {1} at ({2}, {3}) to occupied layer! {4} {5}", actor->id(),
                                      actor->tag(), x_, y_, occupant->id(), occupant->tag());
        return;
    }
    actors_[static_cast<std::size_t>(index)] = actor;
}

void Tile::AddPiece(const ActorPtr& actor) {
    const PiecePtr piece = std::dynamic_pointer_cast<Piece>(actor);
    assert(piece && "Tile::AddPiece needs a Piece");
    // With NDEBUG the assert is gone, and this test keeps a failed cast from the other AddPiece,
    // which dereferences its piece.
    if (piece) {
        AddPiece(piece);
    }
}

void Tile::RemoveActor(const Layer layer) {
    const auto index = static_cast<std::int32_t>(layer);
    if (!ValidLayer(index) || !actors_[static_cast<std::size_t>(index)]) {
        Engine::Debug::LogErrorFormat("Can't remove actor at ({0}, {1}) from unoccupied layer!", x_, y_);
        return;
    }
    actors_[static_cast<std::size_t>(index)].reset();
}

bool Tile::RemoveActor(const Actor& actor) {
    bool removed = false;
    // The test compares i before lowering it, so the unsigned index runs 2, 1, 0 and then stops.
    for (std::size_t i = actors_.size(); i-- > 0;) {
        if (actors_[i] && actors_[i]->id() == actor.id()) {
            actors_[i].reset();
            removed = true;
        }
    }
    if (!removed) {
        Engine::Debug::LogErrorFormat("Can't remove actor at ({0}, {1}) , actor not found!", x_, y_);
    }
    return removed;
}

Tile::ActorPtr Tile::GetActor(const Layer layer) const {
    const auto index = static_cast<std::int32_t>(layer);
    return ValidLayer(index) ? actors_[static_cast<std::size_t>(index)] : nullptr;
}

Tile::PiecePtr Tile::GetPiece(const Layer layer) const { return std::dynamic_pointer_cast<Piece>(GetActor(layer)); }

bool Tile::TryGetActor(ActorPtr& actor) const {
    for (const ActorPtr& slot : actors_) {
        if (slot) {
            actor = slot;
            return true;
        }
    }
    actor.reset();
    return false;
}

bool Tile::TryGetPiece(const std::int32_t layer, PiecePtr& piece) const {
    piece = ValidLayer(layer) ? std::dynamic_pointer_cast<Piece>(actors_[static_cast<std::size_t>(layer)]) : nullptr;
    return piece != nullptr;
}

bool Tile::TryGetAnyPiece(PiecePtr& piece) const {
    for (const Layer layer : {Layer::Top, Layer::Main, Layer::Bot}) {
        if (TryGetPiece(static_cast<std::int32_t>(layer), piece)) {
            return true;
        }
    }
    // piece needs no reset here, as the last TryGetPiece has already set it to null.
    return false;
}

bool Tile::IsEmpty() const {
    for (const ActorPtr& slot : actors_) {
        if (slot) {
            return false;
        }
    }
    return true;
}

}  // namespace Valdry
