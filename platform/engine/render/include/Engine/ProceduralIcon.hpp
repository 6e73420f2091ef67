#pragma once
// Flat pictures of the piece shapes, for the HUD (a level's goals show which kinds to
// clear). Each shape has its own silhouette, filled with the colour and outlined in a
// darker shade on a transparent background, smoothed at the edges.
//
//   auto sprite = UI::Sprite::Create(ProceduralIcon::ForKind(kind), "goal");
#include "Engine/ProceduralMesh.hpp"
#include "Engine/Texture2D.hpp"

namespace Engine::ProceduralIcon {

// A size x size picture of the shape. Throws ArgumentOutOfRangeException when size is
// below 8 or above 1024.
Texture2DPtr Shape(PieceShape shape, const glm::vec4& color, int size = 64);

// The picture of a piece kind: PieceLookFor(kindIndex)'s shape and colour, so the icon
// matches the piece on the board. Throws ArgumentOutOfRangeException for a negative index.
Texture2DPtr ForKind(int kindIndex, int size = 64);

}  // namespace Engine::ProceduralIcon
