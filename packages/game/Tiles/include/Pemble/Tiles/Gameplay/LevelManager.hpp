#pragma once
// LevelManager: the ordered list of every level of the game; the progression's level
// index indexes it directly. LevelLibrary reads the list from the level files.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Behaviour.hpp"
#include "Pemble/Tiles/Gameplay/LevelConfig.hpp"

namespace Pemble::Tiles {

using LevelConfigPtr = std::shared_ptr<LevelConfig>;

class LevelManager : public Engine::Behaviour {
public:
    // By level index; a level whose file could not be read is null, and is passed over.
    std::vector<LevelConfigPtr> levelConfigs;

    const std::vector<LevelConfigPtr>& GetLevelConfigs() const noexcept { return levelConfigs; }
    // The caller keeps the index within the list (out of range throws ArgumentOutOfRangeException).
    const LevelConfigPtr& GetLevelConfig(int index) const;
    // The level index Play starts at a progression's current level: the first at or after
    // it whose file loaded. Past the list every index is playable (a configuration is drawn).
    int PlayableLevelFrom(int current) const noexcept;
};

namespace LevelLibrary {

// Why a level file was left out.
struct LoadError {
    std::string file;
    std::string message;
};

struct LoadResult {
    std::vector<LevelConfigPtr> levels;
    std::vector<LoadError> errors;
};

// Reads one level file: its JSON text (the authoring form) plus an optional top-level
// "EnableStreak" (the asset's setting, true when absent). The level is named after the
// file without its extension. Throws Runtime::FormatException naming the file and the
// field when the file cannot be read or the level cannot be played (a kind that is not
// a basic or booster kind, no basic piece, a goal of a kind not spawned, no time).
LevelConfigPtr LoadFile(const std::string& path);

// Every "*.json" regular file of the folder, each at the place the number at the end of
// its name gives ("level_007.json" is levels[6]). A file that fails is logged and its
// place left empty (null), as is a number no file gives, so no later level changes its
// number (the file itself is never touched). A file whose name gives no number, or the
// number of a file read before, is logged and left out.
LoadResult LoadFolder(const std::string& folder);

// The number at the end of a level file's name ("level_012.json" gives 12); 0 without one.
int LevelNumberOf(const std::filesystem::path& file);

// The checks LoadFile applies after the text: throws FormatException naming the level.
void CheckPlayable(const LevelConfig& level);

}  // namespace LevelLibrary

}  // namespace Pemble::Tiles
