#pragma once
// Piece and Tile: an actor placed on one of three layers of a grid cell, and the cell
// with its three actor slots (Main, Top, Bot). Misuse (an occupied or empty slot, an
// actor not on the tile) is logged and leaves the tile as it was.
#include <array>
#include <cstdint>
#include <memory>

#include "Valdry/Actor.hpp"

namespace Valdry {

class Tile;

class Piece : public Actor {
public:
    enum class Layer : std::int32_t { Main = 0, Top = 1, Bot = 2, None = 3 };

    Piece(std::int32_t type, std::int32_t tag) : Actor(type, tag) {}

    Layer GetLayer() const noexcept { return layer_; }
    void SetLayer(Layer layer) noexcept { layer_ = layer; }

private:
    Layer layer_ = Layer::Main;
};

class Tile {
public:
    using Layer = Piece::Layer;
    using ActorPtr = std::shared_ptr<Actor>;
    using PiecePtr = std::shared_ptr<Piece>;

    Tile(std::int32_t x, std::int32_t y) : x_(x), y_(y) {}

    std::int32_t x() const noexcept { return x_; }
    std::int32_t y() const noexcept { return y_; }

    // Into the empty slot of `layer`; an occupied slot keeps its occupant (logged).
    void AddActor(const ActorPtr& actor, Layer layer);
    void AddPiece(const PiecePtr& piece) { AddActor(piece, piece->GetLayer()); }
    // An actor that is no Piece is a programming error (asserted).
    void AddPiece(const ActorPtr& actor);

    // Empties the slot; an empty slot is logged.
    void RemoveActor(Layer layer);
    void RemovePiece(Layer layer) { RemoveActor(layer); }
    // Empties every slot holding an actor with this id (Bot, Top, then Main); false and
    // logged when there was none.
    bool RemoveActor(const Actor& actor);

    ActorPtr GetActor(Layer layer) const;
    PiecePtr GetPiece(Layer layer) const;
    // First occupied slot in the order Main, Top, Bot.
    bool TryGetActor(ActorPtr& actor) const;
    bool TryGetPiece(std::int32_t layer, PiecePtr& piece) const;
    // Top, then Main, then Bot.
    bool TryGetAnyPiece(PiecePtr& piece) const;
    bool IsEmpty() const;

private:
    static bool ValidLayer(std::int32_t layer) noexcept { return layer >= 0 && layer < 3; }

    std::int32_t x_;
    std::int32_t y_;
    std::array<ActorPtr, 3> actors_;
};

}  // namespace Valdry
