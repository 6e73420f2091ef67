#pragma once
// Tags: an int32 whose bits 16 and up name the game, bits 12 to 15 the group within the
// game and bits 0 to 11 the kind within the group. Masks select which part a test reads.
#include <cstdint>

namespace Valdry {

namespace TagGroup {
inline constexpr std::int32_t GAME_SHARED = 0;
inline constexpr std::int32_t CLICKER = 0x10000;
inline constexpr std::int32_t MERGER = 0x20000;
inline constexpr std::int32_t TILES = 0x30000;
}  // namespace TagGroup

namespace QueryMask {
inline constexpr std::int32_t NAMESPACE = static_cast<std::int32_t>(0xFFFF0000u);  // -65536
inline constexpr std::int32_t GROUP = static_cast<std::int32_t>(0xFFFFF000u);      // -4096
inline constexpr std::int32_t TAG = -1;
}  // namespace QueryMask

namespace TagExtensions {
// True when otherTag equals tag masked with mask. Only the first operand is masked: a
// group test passes (piece tag, group constant, QueryMask::GROUP), an exact test mask -1.
constexpr bool TagEquals(const std::int32_t tag, const std::int32_t otherTag, const std::int32_t mask) noexcept {
    return (tag & mask) == otherTag;
}
}  // namespace TagExtensions

}  // namespace Valdry
