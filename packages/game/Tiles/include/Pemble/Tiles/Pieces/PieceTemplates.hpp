#pragma once
// The game's object templates, made in code from the procedural shapes:
//   "Model/<Kind>"    the model of one kind: mesh, lit material, a landing bounce clip;
//   "Piece/Basic"     a basic piece: rigid body, convex mesh collider, BasicPieceView
//                     knowing every basic kind's model, outline and hunter materials;
//   "Vfx/DeathPile", "Vfx/DeathBoard"  short particle bursts that remove themselves.
// The piece model collection maps every basic kind to "Piece/Basic".
#include <string>

#include "Engine/Behaviour.hpp"
#include "Pemble/Tiles/View/PieceModelCollection.hpp"

namespace Pemble::Tiles::PieceTemplates {

inline constexpr const char* BasicPiece = "Piece/Basic";
inline constexpr const char* DeathPileVfx = "Vfx/DeathPile";
inline constexpr const char* DeathBoardVfx = "Vfx/DeathBoard";
// The physics layer of every piece, basic or booster: touch casts and blasts see it alone.
inline constexpr int PiecesLayer = 8;
// The clip every model plays when its piece lands in the tray.
inline constexpr const char* LandClip = "Land";

std::string ModelTemplateName(Tag tag);

// Registers the templates (again after an engine reset); returns the collection.
PieceModelCollectionPtr RegisterAll();

}  // namespace Pemble::Tiles::PieceTemplates

namespace Pemble::Tiles {

// Removes its object `lifetime` seconds of game time after it woke (effect templates).
class SelfDestruct : public Engine::Behaviour {
public:
    float lifetime = 1.0f;
    void Update() override;

private:
    float age_ = 0.0f;
};

}  // namespace Pemble::Tiles
