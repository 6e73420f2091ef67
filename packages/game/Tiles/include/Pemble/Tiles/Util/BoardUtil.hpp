#pragma once
// Grid helpers over byte4 positions and sprite render order. Nothing in the game calls
// them; they are kept with the tick framework's event records.
#include <cstdint>
#include <vector>

#include "Valdry/Byte4.hpp"

namespace Pemble::Tiles {

namespace BoardUtil {

enum class Direction : std::int32_t {
    None = 0, Up = 1, Right = 2, Down = 3, Left = 4, UpRight = 5, DownRight = 6, DownLeft = 7, UpLeft = 8,
};

// The 3 by 3 neighbourhood of a cell, row by row from the top left.
enum class GridPattern : std::int32_t {
    None = 0, UpLeft = 1, Up = 2, UpRight = 4, Left = 8, Center = 16, Right = 32, DownLeft = 64, Down = 128,
    DownRight = 256, UpDown = 130, LeftRight = 40, ForwardSlash = 68, BackSlash = 257, Cross = 170,
    Diagonal = 325, CrossCenter = 186, DiagonalCenter = 341, Square = 495, Box = 511, LastIndex = 511,
};

enum class GridLayer : std::int32_t {
    Invalid = -1, None = 0, Top = 1, Mid = 2, Bot = 4, TopMid = 3, TopBot = 5, MidBot = 6, All = 7,
    FirstIndex = 1, LastIndex = 7,
};

enum class Byte4Mask : std::int32_t { None = 0, X = 1, Y = 2, Z = 4, W = 8, XY = 3, XYZ = 7 };

// The second operand equals the first masked with mask.
bool TagEquals(GridPattern pattern, GridPattern tag, std::int32_t mask);
bool TagEquals(GridLayer layer, GridLayer tag, std::int32_t mask);
// The operand has no bit outside mask.
bool TagEquals(GridPattern pattern, std::int32_t mask);
bool TagEquals(GridLayer layer, std::int32_t mask);

// Every component the mask selects is equal.
bool IsEqual(const Valdry::byte4& pos, const Valdry::byte4& other, Byte4Mask mask);
// Same column and rows one apart, or same row and columns one apart (no wrap: 0 and 255
// are not neighbours).
bool IsAdjacent(const Valdry::byte4& pos, const Valdry::byte4& other);
// One step in the pattern's direction (wrapping per component), then the layer's z.
Valdry::byte4 GetAdjacent(const Valdry::byte4& pos, GridPattern pattern, GridLayer layer);
Valdry::byte4 GetByte4(Direction direction);
bool ContainsPos(const std::vector<Valdry::byte4>& positions, const Valdry::byte4& pos, Byte4Mask mask);
int GetManhattanDistance(const Valdry::byte4& posA, const Valdry::byte4& posB);

}  // namespace BoardUtil

namespace ViewUtil {

enum class RenderOrderMod : std::int32_t { Front = 0, Back = 2, NumLayers = 3 };

// The sorting order of a sprite at world height y: -(y * 3 + mod), rounded half to even,
// so higher rows draw behind lower ones.
int BoardRenderOrder(float worldY, std::int32_t mod);

}  // namespace ViewUtil

}  // namespace Pemble::Tiles
