#pragma once
// PieceModelCollection: for each kind, the name of the piece template the game system
// instantiates to spawn a piece of it. The template carries the view (BasicPieceView for
// basic kinds), a rigid body and a mesh collider.
#include <memory>
#include <string>

#include "Pemble/Tiles/Util/TagTable.hpp"

namespace Pemble::Tiles {

struct PieceModelCollection {
    TagTable<std::string> Pieces;
};

using PieceModelCollectionPtr = std::shared_ptr<const PieceModelCollection>;

}  // namespace Pemble::Tiles
