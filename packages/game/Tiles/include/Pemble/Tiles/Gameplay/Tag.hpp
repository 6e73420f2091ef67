/*
 * Defines the numbers that identify a piece kind, and the constant-expression helpers that
 * classify, index and compare them. A tag is cut into game, group and kind bits, so the group
 * tests need only a mask and a comparison, while the basic kinds also convert to and from a
 * zero-based position. The typed helpers turn a tag into its integer and hand the masking to the
 * framework's comparison. The enum values, the kind counts and the name table at the end describe
 * one set of kinds, so a change to one has to be carried through the others.
 */
#pragma once
// The piece kinds and their groups.
//
// A tag follows the actor framework's layout: bits 16 and up the game (0x30000 for this
// game), bits 12 to 15 the group, bits 0 to 11 the kind within the group. The numbers
// are stored in level files and collections, so they never change; the names of the
// basic kinds (a colour and a shape, matching the kind's model) are what level files use.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Runtime/EnumTraits.hpp"
#include "Valdry/TagGroup.hpp"

namespace Pemble::Tiles {

// The underlying type is fixed, so a cast from any 32-bit number is well defined even when no
// member has that value. Code that receives a tag from a cast or from a decimal number in text can
// therefore hold an unnamed one.
enum class Tag : std::int32_t {
    // Zero, so a value-initialised tag is None. It has neither game nor group bits, so it is
    // neither basic nor booster, and its basic index is -1. Level goals and streak tiers start out
    // with it, and kind names that a level file gets wrong end up as it.
    None = 0,
    // The 98 basic kinds: they go into the tray and match in threes.
    RedSphere = 0x31000,
    // The low four bits follow the shape: 0 is a sphere, 1 a cube, and so on up to 15, a drop. The
    // colours run through a cycle of twelve alongside, from red to charcoal.
    BlueCube = 0x31001,
    YellowCylinder = 0x31002,
    GreenCone = 0x31003,
    PurpleTorus = 0x31004,
    OrangeCapsule = 0x31005,
    CyanStar = 0x31006,
    PinkHeart = 0x31007,
    BrownGem = 0x31008,
    WhitePyramid = 0x31009,
    LimeOctahedron = 0x3100A,
    CharcoalHexPrism = 0x3100B,
    // The twelve colours are used up at offset 0x0B, so the cycle starts again with red while the
    // shapes go on to the cross.
    RedCross = 0x3100C,
    BlueCrescent = 0x3100D,
    YellowTetrahedron = 0x3100E,
    GreenDrop = 0x3100F,
    // Each further block of 16 repeats the shapes with the colours moved on by one, which keeps
    // every pair of colour and shape unique. Offset 0x10 is a sphere with colour 0 + 1, blue;
    // offset 0x1B is a hex prism with colour 11 + 1 = 12, which wraps to 0, red.
    BlueSphere = 0x31010,
    YellowCube = 0x31011,
    GreenCylinder = 0x31012,
    PurpleCone = 0x31013,
    OrangeTorus = 0x31014,
    CyanCapsule = 0x31015,
    PinkStar = 0x31016,
    BrownHeart = 0x31017,
    WhiteGem = 0x31018,
    LimePyramid = 0x31019,
    CharcoalOctahedron = 0x3101A,
    RedHexPrism = 0x3101B,
    BlueCross = 0x3101C,
    YellowCrescent = 0x3101D,
    GreenTetrahedron = 0x3101E,
    PurpleDrop = 0x3101F,
    YellowSphere = 0x31020,
    GreenCube = 0x31021,
    PurpleCylinder = 0x31022,
    OrangeCone = 0x31023,
    CyanTorus = 0x31024,
    PinkCapsule = 0x31025,
    BrownStar = 0x31026,
    WhiteHeart = 0x31027,
    LimeGem = 0x31028,
    CharcoalPyramid = 0x31029,
    RedOctahedron = 0x3102A,
    BlueHexPrism = 0x3102B,
    YellowCross = 0x3102C,
    GreenCrescent = 0x3102D,
    PurpleTetrahedron = 0x3102E,
    OrangeDrop = 0x3102F,
    GreenSphere = 0x31030,
    PurpleCube = 0x31031,
    OrangeCylinder = 0x31032,
    CyanCone = 0x31033,
    PinkTorus = 0x31034,
    BrownCapsule = 0x31035,
    WhiteStar = 0x31036,
    LimeHeart = 0x31037,
    CharcoalGem = 0x31038,
    RedPyramid = 0x31039,
    BlueOctahedron = 0x3103A,
    YellowHexPrism = 0x3103B,
    GreenCross = 0x3103C,
    PurpleCrescent = 0x3103D,
    OrangeTetrahedron = 0x3103E,
    CyanDrop = 0x3103F,
    PurpleSphere = 0x31040,
    OrangeCube = 0x31041,
    CyanCylinder = 0x31042,
    PinkCone = 0x31043,
    BrownTorus = 0x31044,
    WhiteCapsule = 0x31045,
    LimeStar = 0x31046,
    CharcoalHeart = 0x31047,
    RedGem = 0x31048,
    BluePyramid = 0x31049,
    YellowOctahedron = 0x3104A,
    GreenHexPrism = 0x3104B,
    PurpleCross = 0x3104C,
    OrangeCrescent = 0x3104D,
    CyanTetrahedron = 0x3104E,
    PinkDrop = 0x3104F,
    OrangeSphere = 0x31050,
    CyanCube = 0x31051,
    PinkCylinder = 0x31052,
    BrownCone = 0x31053,
    WhiteTorus = 0x31054,
    LimeCapsule = 0x31055,
    CharcoalStar = 0x31056,
    RedHeart = 0x31057,
    BlueGem = 0x31058,
    YellowPyramid = 0x31059,
    GreenOctahedron = 0x3105A,
    PurpleHexPrism = 0x3105B,
    OrangeCross = 0x3105C,
    CyanCrescent = 0x3105D,
    PinkTetrahedron = 0x3105E,
    BrownDrop = 0x3105F,
    CyanSphere = 0x31060,
    // The last basic kind: offset 0x61 is 97, and counting from 0 that makes 98 kinds without a
    // gap. A further kind would take 0x31062, and BasicKindCount would have to rise with it.
    PinkCube = 0x31061,    // Boosters.
    // Kind numbers start again at 0 in each group, so only the group bits tell this value from
    // RedSphere. Code that drops those bits would mix the two up.
    Bomb = 0x32000,
    ColorBomb = 0x32001,
    TimeFreeze = 0x32002,
    Hunter = 0x32003,
    MiniColorBomb = 0x32004,
    Fever = 0x32005,
    MidColorBomb = 0x32006,
    // The only value of the "other" group; no game logic refers to it.
    BasicSpawner = 0x34000,
};

// The groups of this game.
namespace TilesGroup {
// The group constants below already contain these game bits: 0x30000 + 0x1000 gives BASIC. They
// are compared with a masked tag as they stand, so the mask has to keep the game bits as well as
// the group bits.
inline constexpr std::int32_t GAME = 0x30000;
inline constexpr std::int32_t BASIC = 0x31000;
inline constexpr std::int32_t BOOSTER = 0x32000;
// No member of Tag lies in this group.
inline constexpr std::int32_t BLOCKER = 0x33000;
inline constexpr std::int32_t OTHER = 0x34000;
}  // namespace TilesGroup

// Actor types; every piece of this game, booster or not, is made with Basic.
enum class Type : std::int32_t { None = 0, Basic = 1, Booster = 2, Blocker = 3, Spawner = 4 };

// The exclusive bound of BasicKindIndex. It relies on the basic kinds being contiguous from
// 0x31000; a kind added without raising it would pass IsBasic but get index -1.
inline constexpr int BasicKindCount = 98;
// Covers 0x32000 to 0x32006.
inline constexpr int BoosterKindCount = 7;

// A scoped enum does not convert to an integer by itself, so this is the bridge to the interfaces
// that take a tag as a plain 32-bit number.
constexpr std::int32_t ToInt(const Tag tag) noexcept { return static_cast<std::int32_t>(tag); }

namespace TilesTagExtensions {
// The tag masked with the group mask equals the group.
constexpr bool TagGroup(const std::int32_t tag, const std::int32_t group) noexcept {
    return Valdry::TagExtensions::TagEquals(tag, group, Valdry::QueryMask::GROUP);
}
// ToInt makes the inner call choose the integer overload; passing the tag itself would make this
// function call itself without end.
constexpr bool TagGroup(const Tag tag, const std::int32_t group) noexcept { return TagGroup(ToInt(tag), group); }
}  // namespace TilesTagExtensions

namespace TagExtensions {
// otherTag equals tag masked with mask (only the first operand is masked).
constexpr bool TagEquals(const Tag tag, const Tag otherTag, const std::int32_t mask) noexcept {
    // The order of the operands matters. With a mask that clears the kind bits, BlueCube against
    // RedSphere is true, since 0x31001 becomes 0x31000, but RedSphere against BlueCube is false,
    // since 0x31000 is compared with the unmasked 0x31001. Pass a bare group value or an equally
    // masked tag second.
    return Valdry::TagExtensions::TagEquals(ToInt(tag), ToInt(otherTag), mask);
}
}  // namespace TagExtensions

// Tests the group and not the list of members, so an unnamed number within the group passes too.
// Use BasicKindIndex where the result has to be a valid position.
constexpr bool IsBasic(const Tag tag) noexcept { return TilesTagExtensions::TagGroup(tag, TilesGroup::BASIC); }
constexpr bool IsBooster(const Tag tag) noexcept { return TilesTagExtensions::TagGroup(tag, TilesGroup::BOOSTER); }

// Position of a basic kind among the 98 (0 for 0x31000), or -1 for any other tag.
constexpr int BasicKindIndex(const Tag tag) noexcept {
    const std::int32_t value = ToInt(tag);
    // The range is half open: PinkCube, 0x31061, gives 97, while 0x31062 and Bomb, 0x32000, give
    // -1. Check for -1 before using the result as an array index.
    return value >= TilesGroup::BASIC && value < TilesGroup::BASIC + BasicKindCount ? value - TilesGroup::BASIC : -1;
}
// The inverse of BasicKindIndex for 0 to 97. The index is not checked: 98 gives the unnamed
// 0x31062, and the -1 of a failed lookup gives 0x30FFF, which is outside the basic group.
constexpr Tag BasicKind(const int index) noexcept { return static_cast<Tag>(TilesGroup::BASIC + index); }

// True for the 107 named values.
bool IsDefinedTag(Tag tag) noexcept;
// The member name ("RedSphere", "Bomb"), or the decimal number for an unnamed value.
std::string TagName(Tag tag);
// The enumeration parse: an exact, case-sensitive member name or a decimal number; any
// other text gives None.
Tag ParseTagOrNone(std::string_view text);

}  // namespace Pemble::Tiles

// Pairs each of the 107 members with its exact spelling, the one level files use for the basic
// kinds. A new member needs an entry here, and changing a spelling affects texts that already
// contain it. The list stands outside the namespace, hence the full qualification.
RUNTIME_ENUM_NAMES(Pemble::Tiles::Tag, {Pemble::Tiles::Tag::None, "None"},
    {Pemble::Tiles::Tag::RedSphere, "RedSphere"},
    {Pemble::Tiles::Tag::BlueCube, "BlueCube"},
    {Pemble::Tiles::Tag::YellowCylinder, "YellowCylinder"},
    {Pemble::Tiles::Tag::GreenCone, "GreenCone"},
    {Pemble::Tiles::Tag::PurpleTorus, "PurpleTorus"},
    {Pemble::Tiles::Tag::OrangeCapsule, "OrangeCapsule"},
    {Pemble::Tiles::Tag::CyanStar, "CyanStar"},
    {Pemble::Tiles::Tag::PinkHeart, "PinkHeart"},
    {Pemble::Tiles::Tag::BrownGem, "BrownGem"},
    {Pemble::Tiles::Tag::WhitePyramid, "WhitePyramid"},
    {Pemble::Tiles::Tag::LimeOctahedron, "LimeOctahedron"},
    {Pemble::Tiles::Tag::CharcoalHexPrism, "CharcoalHexPrism"},
    {Pemble::Tiles::Tag::RedCross, "RedCross"},
    {Pemble::Tiles::Tag::BlueCrescent, "BlueCrescent"},
    {Pemble::Tiles::Tag::YellowTetrahedron, "YellowTetrahedron"},
    {Pemble::Tiles::Tag::GreenDrop, "GreenDrop"},
    {Pemble::Tiles::Tag::BlueSphere, "BlueSphere"},
    {Pemble::Tiles::Tag::YellowCube, "YellowCube"},
    {Pemble::Tiles::Tag::GreenCylinder, "GreenCylinder"},
    {Pemble::Tiles::Tag::PurpleCone, "PurpleCone"},
    {Pemble::Tiles::Tag::OrangeTorus, "OrangeTorus"},
    {Pemble::Tiles::Tag::CyanCapsule, "CyanCapsule"},
    {Pemble::Tiles::Tag::PinkStar, "PinkStar"},
    {Pemble::Tiles::Tag::BrownHeart, "BrownHeart"},
    {Pemble::Tiles::Tag::WhiteGem, "WhiteGem"},
    {Pemble::Tiles::Tag::LimePyramid, "LimePyramid"},
    {Pemble::Tiles::Tag::CharcoalOctahedron, "CharcoalOctahedron"},
    {Pemble::Tiles::Tag::RedHexPrism, "RedHexPrism"},
    {Pemble::Tiles::Tag::BlueCross, "BlueCross"},
    {Pemble::Tiles::Tag::YellowCrescent, "YellowCrescent"},
    {Pemble::Tiles::Tag::GreenTetrahedron, "GreenTetrahedron"},
    {Pemble::Tiles::Tag::PurpleDrop, "PurpleDrop"},
    {Pemble::Tiles::Tag::YellowSphere, "YellowSphere"},
    {Pemble::Tiles::Tag::GreenCube, "GreenCube"},
    {Pemble::Tiles::Tag::PurpleCylinder, "PurpleCylinder"},
    {Pemble::Tiles::Tag::OrangeCone, "OrangeCone"},
    {Pemble::Tiles::Tag::CyanTorus, "CyanTorus"},
    {Pemble::Tiles::Tag::PinkCapsule, "PinkCapsule"},
    {Pemble::Tiles::Tag::BrownStar, "BrownStar"},
    {Pemble::Tiles::Tag::WhiteHeart, "WhiteHeart"},
    {Pemble::Tiles::Tag::LimeGem, "LimeGem"},
    {Pemble::Tiles::Tag::CharcoalPyramid, "CharcoalPyramid"},
    {Pemble::Tiles::Tag::RedOctahedron, "RedOctahedron"},
    {Pemble::Tiles::Tag::BlueHexPrism, "BlueHexPrism"},
    {Pemble::Tiles::Tag::YellowCross, "YellowCross"},
    {Pemble::Tiles::Tag::GreenCrescent, "GreenCrescent"},
    {Pemble::Tiles::Tag::PurpleTetrahedron, "PurpleTetrahedron"},
    {Pemble::Tiles::Tag::OrangeDrop, "OrangeDrop"},
    {Pemble::Tiles::Tag::GreenSphere, "GreenSphere"},
    {Pemble::Tiles::Tag::PurpleCube, "PurpleCube"},
    {Pemble::Tiles::Tag::OrangeCylinder, "OrangeCylinder"},
    {Pemble::Tiles::Tag::CyanCone, "CyanCone"},
    {Pemble::Tiles::Tag::PinkTorus, "PinkTorus"},
    {Pemble::Tiles::Tag::BrownCapsule, "BrownCapsule"},
    {Pemble::Tiles::Tag::WhiteStar, "WhiteStar"},
    {Pemble::Tiles::Tag::LimeHeart, "LimeHeart"},
    {Pemble::Tiles::Tag::CharcoalGem, "CharcoalGem"},
    {Pemble::Tiles::Tag::RedPyramid, "RedPyramid"},
    {Pemble::Tiles::Tag::BlueOctahedron, "BlueOctahedron"},
    {Pemble::Tiles::Tag::YellowHexPrism, "YellowHexPrism"},
    {Pemble::Tiles::Tag::GreenCross, "GreenCross"},
    {Pemble::Tiles::Tag::PurpleCrescent, "PurpleCrescent"},
    {Pemble::Tiles::Tag::OrangeTetrahedron, "OrangeTetrahedron"},
    {Pemble::Tiles::Tag::CyanDrop, "CyanDrop"},
    {Pemble::Tiles::Tag::PurpleSphere, "PurpleSphere"},
    {Pemble::Tiles::Tag::OrangeCube, "OrangeCube"},
    {Pemble::Tiles::Tag::CyanCylinder, "CyanCylinder"},
    {Pemble::Tiles::Tag::PinkCone, "PinkCone"},
    {Pemble::Tiles::Tag::BrownTorus, "BrownTorus"},
    {Pemble::Tiles::Tag::WhiteCapsule, "WhiteCapsule"},
    {Pemble::Tiles::Tag::LimeStar, "LimeStar"},
    {Pemble::Tiles::Tag::CharcoalHeart, "CharcoalHeart"},
    {Pemble::Tiles::Tag::RedGem, "RedGem"},
    {Pemble::Tiles::Tag::BluePyramid, "BluePyramid"},
    {Pemble::Tiles::Tag::YellowOctahedron, "YellowOctahedron"},
    {Pemble::Tiles::Tag::GreenHexPrism, "GreenHexPrism"},
    {Pemble::Tiles::Tag::PurpleCross, "PurpleCross"},
    {Pemble::Tiles::Tag::OrangeCrescent, "OrangeCrescent"},
    {Pemble::Tiles::Tag::CyanTetrahedron, "CyanTetrahedron"},
    {Pemble::Tiles::Tag::PinkDrop, "PinkDrop"},
    {Pemble::Tiles::Tag::OrangeSphere, "OrangeSphere"},
    {Pemble::Tiles::Tag::CyanCube, "CyanCube"},
    {Pemble::Tiles::Tag::PinkCylinder, "PinkCylinder"},
    {Pemble::Tiles::Tag::BrownCone, "BrownCone"},
    {Pemble::Tiles::Tag::WhiteTorus, "WhiteTorus"},
    {Pemble::Tiles::Tag::LimeCapsule, "LimeCapsule"},
    {Pemble::Tiles::Tag::CharcoalStar, "CharcoalStar"},
    {Pemble::Tiles::Tag::RedHeart, "RedHeart"},
    {Pemble::Tiles::Tag::BlueGem, "BlueGem"},
    {Pemble::Tiles::Tag::YellowPyramid, "YellowPyramid"},
    {Pemble::Tiles::Tag::GreenOctahedron, "GreenOctahedron"},
    {Pemble::Tiles::Tag::PurpleHexPrism, "PurpleHexPrism"},
    {Pemble::Tiles::Tag::OrangeCross, "OrangeCross"},
    {Pemble::Tiles::Tag::CyanCrescent, "CyanCrescent"},
    {Pemble::Tiles::Tag::PinkTetrahedron, "PinkTetrahedron"},
    {Pemble::Tiles::Tag::BrownDrop, "BrownDrop"},
    {Pemble::Tiles::Tag::CyanSphere, "CyanSphere"},
    {Pemble::Tiles::Tag::PinkCube, "PinkCube"},    {Pemble::Tiles::Tag::Bomb, "Bomb"}, {Pemble::Tiles::Tag::ColorBomb, "ColorBomb"},
    {Pemble::Tiles::Tag::TimeFreeze, "TimeFreeze"}, {Pemble::Tiles::Tag::Hunter, "Hunter"},
    {Pemble::Tiles::Tag::MiniColorBomb, "MiniColorBomb"}, {Pemble::Tiles::Tag::Fever, "Fever"},
    {Pemble::Tiles::Tag::MidColorBomb, "MidColorBomb"}, {Pemble::Tiles::Tag::BasicSpawner, "BasicSpawner"});
