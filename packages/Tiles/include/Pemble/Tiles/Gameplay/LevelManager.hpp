#pragma once
// LevelManager: the ordered list of every level of the game; the progression's level
// index indexes it directly. LevelLibrary reads the list from the level files.
#include <memory>
#include <string>
#include <vector>

#include "Engine/Behaviour.hpp"
#include "Pemble/Tiles/Gameplay/LevelConfig.hpp"

namespace Pemble::Tiles {

using LevelConfigPtr = std::shared_ptr<LevelConfig>;

class LevelManager : public Engine::Behaviour {
public:
    std::vector<LevelConfigPtr> levelConfigs;

    const std::vector<LevelConfigPtr>& GetLevelConfigs() const noexcept { return levelConfigs; }
    // The caller keeps the index within the list (out of range throws ArgumentOutOfRangeException).
    const LevelConfigPtr& GetLevelConfig(int index) const;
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

// Every "*.json" regular file of the folder, in file-name order. A file that fails is
// logged and left out (the file itself is never touched); the others still load.
LoadResult LoadFolder(const std::string& folder);

// The checks LoadFile applies after the text: throws FormatException naming the level.
void CheckPlayable(const LevelConfig& level);

}  // namespace LevelLibrary

}  // namespace Pemble::Tiles
