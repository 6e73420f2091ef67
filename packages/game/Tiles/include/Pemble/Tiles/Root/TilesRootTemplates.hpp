#pragma once
// The game's content and the object templates of its four roots: what an editor would
// have set on them, read from the assets folder (levels, tuning, audio) and the piece,
// booster, popup and screen templates made in code.
//
//   TilesRootTemplates::RegisterAll({assetsFolder});   // before the shell's first scene
//   // the shell's Root binds "GameRoot" to the template TilesRootTemplates::TilesRoot
//
// The game root's template builds the level scene (camera and light, board, tray, kill
// zone, HUD) and the game manager once, when the game state first enters it; its root
// object shows and hides them with itself.
#include <filesystem>
#include <optional>

namespace Pemble::Tiles::TilesRootTemplates {

inline constexpr const char* TilesRoot = "TilesRoot";
inline constexpr const char* SplashRoot = "SplashRoot";
inline constexpr const char* MetaRoot = "MetaRoot";
inline constexpr const char* GameplayRoot = "GameplayRoot";

// Sound packs of the audio folder that the roots load.
inline constexpr const char* CommonSoundPack = "common";
inline constexpr const char* MetaSoundPack = "meta";
inline constexpr const char* GameplaySoundPack = "game";

struct Options {
    // Holds levels/, tuning/, settings/ and audio/.
    std::filesystem::path assetsFolder;
    // The development setting of the level's keys; none keeps the build's default (on
    // only in a development build).
    std::optional<bool> developmentKeys = std::nullopt;
};

// Reads the content and registers (or replaces) the four root templates, the piece and
// booster templates, the popups and the screens. Throws Runtime::FormatException naming
// the file when the tuning cannot be read and InvalidOperationException when no level
// loads; a level file that fails is logged and left out. Audio data that cannot be read
// is logged, and the game runs silent; links that cannot be read give the built-in ones,
// with a warning.
void RegisterAll(const Options& options);

}  // namespace Pemble::Tiles::TilesRootTemplates
