/*
 * Answers questions about board cells: tag matching under a bit mask, comparing positions axis by
 * axis, neighbours, distance and draw order. In the byte positions an offset of minus one is
 * written as 255, so a step back from 5 is 5 + 255 = 260, which is 4 modulo 256. The functions
 * keep no state and work from their arguments alone.
 */
#include "Pemble/Tiles/Util/BoardUtil.hpp"

#include <cmath>
#include <cstdlib>

namespace Pemble::Tiles {

namespace BoardUtil {

using Valdry::byte4;

namespace {
constexpr std::int32_t Bits(const GridPattern p) { return static_cast<std::int32_t>(p); }
constexpr std::int32_t Bits(const GridLayer l) { return static_cast<std::int32_t>(l); }
constexpr bool Has(const Byte4Mask mask, const Byte4Mask part) {
    return (static_cast<std::int32_t>(mask) & static_cast<std::int32_t>(part)) != 0;
}
}  // namespace

// Bits of pattern outside mask are ignored: 0110 under mask 0011 becomes 0010 and matches tag
// 0010. A tag with a bit outside mask can never match.
bool TagEquals(const GridPattern pattern, const GridPattern tag, const std::int32_t mask) {
    return Bits(tag) == (Bits(pattern) & mask);
}
bool TagEquals(const GridLayer layer, const GridLayer tag, const std::int32_t mask) {
    return Bits(tag) == (Bits(layer) & mask);
}
// True when pattern has no bit outside mask: 0010 passes mask 0110, but 1010 does not. A pattern
// of zero always passes.
bool TagEquals(const GridPattern pattern, const std::int32_t mask) { return (Bits(pattern) & ~mask) == 0; }
bool TagEquals(const GridLayer layer, const std::int32_t mask) { return (Bits(layer) & ~mask) == 0; }

// An axis left out of mask counts as equal, so an empty mask matches every pair.
bool IsEqual(const byte4& pos, const byte4& other, const Byte4Mask mask) {
    return (!Has(mask, Byte4Mask::X) || pos.x == other.x) && (!Has(mask, Byte4Mask::Y) || pos.y == other.y) &&
           (!Has(mask, Byte4Mask::Z) || pos.z == other.z) && (!Has(mask, Byte4Mask::W) || pos.w == other.w);
}

// Subtracts as int, so 0 and 255 are 255 apart and not neighbours across the byte wrap. Diagonals
// fail, and z and w are ignored.
bool IsAdjacent(const byte4& pos, const byte4& other) {
    const int dx = std::abs(int{pos.x} - int{other.x});
    const int dy = std::abs(int{pos.y} - int{other.y});
    return (pos.x == other.x && dy == 1) || (pos.y == other.y && dx == 1);
}

// The pattern shifts x and y starting from pos, while layer replaces z outright, whatever layer
// pos is on. A value without a case leaves its part unchanged.
byte4 GetAdjacent(const byte4& pos, const GridPattern pattern, const GridLayer layer) {
    byte4 result = pos;
    switch (pattern) {
        case GridPattern::UpLeft: result = result + byte4::up() + byte4::left(); break;
        case GridPattern::Up: result = result + byte4::up(); break;
        case GridPattern::UpRight: result = result + byte4::up() + byte4::right(); break;
        case GridPattern::Left: result = result + byte4::left(); break;
        case GridPattern::Right: result = result + byte4::right(); break;
        case GridPattern::DownLeft: result = result + byte4::down() + byte4::left(); break;
        case GridPattern::Down: result = result + byte4::down(); break;
        case GridPattern::DownRight: result = result + byte4::down() + byte4::right(); break;
        default: break;
    }
    switch (layer) {
        case GridLayer::Top: result.z = 1; break;
        case GridLayer::Mid: result.z = 0; break;
        case GridLayer::Bot: result.z = 255; break;
        default: break;
    }
    return result;
}

byte4 GetByte4(const Direction direction) {
    switch (direction) {
        case Direction::Up: return {0, 1, 0, 0};
        case Direction::Right: return {1, 0, 0, 0};
        case Direction::Down: return {0, 255, 0, 0};
        case Direction::Left: return {255, 0, 0, 0};
        case Direction::UpRight: return {1, 1, 0, 0};
        case Direction::DownRight: return {1, 255, 0, 0};
        case Direction::DownLeft: return {255, 255, 0, 0};
        case Direction::UpLeft: return {255, 1, 0, 0};
        default: return byte4::zero();
    }
}

bool ContainsPos(const std::vector<byte4>& positions, const byte4& pos, const Byte4Mask mask) {
    for (const byte4& candidate : positions) {
        if (IsEqual(candidate, pos, mask)) {
            return true;
        }
    }
    return false;
}

// Cells (1, 2) and (4, 6) are 3 + 4 = 7 apart; z and w do not count.
int GetManhattanDistance(const byte4& posA, const byte4& posB) {
    return std::abs(int{posA.x} - int{posB.x}) + std::abs(int{posA.y} - int{posB.y});
}

}  // namespace BoardUtil

namespace ViewUtil {

// A higher worldY gives a lower order, three steps per world unit. Under the default rounding mode
// halves go to the even number: 1.5 with mod 0 gives 4.5, rounded to 4, so the order is -4.
int BoardRenderOrder(const float worldY, const std::int32_t mod) {
    return -static_cast<int>(std::nearbyint(static_cast<double>(worldY) * 3.0 + mod));
}

}  // namespace ViewUtil

}  // namespace Pemble::Tiles
