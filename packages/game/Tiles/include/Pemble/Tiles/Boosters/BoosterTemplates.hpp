#pragma once
// The booster templates, made in code as the piece templates are:
//   "Piece/Bomb", "Piece/ColorBomb", "Piece/MidColorBomb", "Piece/MiniColorBomb",
//   "Piece/TimeFreeze", "Piece/Hunter", "Piece/Fever"   a booster: rigid body, convex
//                 collider on the pieces' layer, its booster view, its kind's model;
//   "Vfx/BombBlast", "Vfx/ColorbombSpawn"               bursts where a booster goes off;
//   "Vfx/Trail", "Vfx/FeverTrail"                       missiles (ColorbombMissileView);
//   "Ui/FeverOverlay"                                   the fever tint over the screen.
// The values set here are this game's tuning of each booster.
#include <memory>

#include "Pemble/Tiles/View/PieceModelCollection.hpp"

namespace Pemble::Tiles::BoosterTemplates {

inline constexpr const char* BombBlastVfx = "Vfx/BombBlast";
inline constexpr const char* ColorbombSpawnVfx = "Vfx/ColorbombSpawn";
inline constexpr const char* TrailVfx = "Vfx/Trail";
inline constexpr const char* FeverTrailVfx = "Vfx/FeverTrail";
inline constexpr const char* FeverOverlay = "Ui/FeverOverlay";

// The template name of a booster kind ("Piece/Bomb").
std::string PieceTemplateName(Tag tag);

// Registers the templates (again after an engine reset) and maps every booster kind to
// its template in a copy of `pieces`, which it returns. The piece templates (models)
// must be registered first.
PieceModelCollectionPtr RegisterAll(const PieceModelCollection& pieces);

}  // namespace Pemble::Tiles::BoosterTemplates
