/*
 * Looks levels up by zero-based index and loads them from a folder of JSON files. LoadFolder takes
 * each level's number from its file name and stores level n at index n - 1. LoadFile reads, parses
 * and checks one file and throws when it is unusable; LoadFolder catches that, records the error
 * and leaves the slot empty. GetLevelConfig can therefore hand out a null pointer for a valid
 * index, and PlayableLevelFrom steps over such gaps.
 */
#include "Pemble/Tiles/Gameplay/LevelManager.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Engine/Debug.hpp"
#include "FileIo/FileIo.hpp"
#include "Runtime/Exceptions.hpp"

namespace Pemble::Tiles {

const LevelConfigPtr& LevelManager::GetLevelConfig(const int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= levelConfigs.size()) {
        throw Runtime::ArgumentOutOfRangeException(
            "Index was out of range. Must be non-negative and less than the size of the collection.", "index");
    }
    return levelConfigs[static_cast<std::size_t>(index)];
}

// With slots {A, null, B}, 1 gives 2. A negative index or one past the end comes back unchanged,
// and if only empty slots follow, the result is the list's size, so callers must still check the
// range.
int LevelManager::PlayableLevelFrom(int current) const noexcept {
    while (current >= 0 && static_cast<std::size_t>(current) < levelConfigs.size() &&
           !levelConfigs[static_cast<std::size_t>(current)]) {
        ++current;
    }
    return current;
}

namespace LevelLibrary {

namespace {

[[noreturn]] void Fail(const std::string& level, const std::string& message) {
    throw Runtime::FormatException(fmt::format("{}: {}", level, message));
}

bool ReadEnableStreak(const std::string& text, const std::string& level) {
    // The text already parsed as a level, so it is a bounded, well-formed object.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    // A missing or null EnableStreak means true.
    const auto found = root.find("EnableStreak");
    if (found == root.end() || found->is_null()) {
        return true;
    }
    if (!found->is_boolean()) {
        Fail(level, "EnableStreak must be true or false");
    }
    return found->get<bool>();
}

}  // namespace

void CheckPlayable(const LevelConfig& level) {
    // Written as a negated comparison so that NaN is refused along with 0 and negative times.
    if (!(level.Time > 0.0f)) {
        Fail(level.name, "Time must be above 0 seconds");
    }
    int basicPieces = 0;
    int index = 0;
    for (const auto& [kind, count] : level.Pieces) {
        if (!IsBasic(kind) && !IsBooster(kind)) {
            Fail(level.name, fmt::format("Pieces[{}].Tag names no basic or booster kind", index));
        }
        if (IsBasic(kind)) {
            basicPieces += count;
        }
        ++index;
    }
    // Refuses a level that has only boosters, and one whose basic kinds all have a count of 0.
    if (basicPieces == 0) {
        Fail(level.name, "Pieces must hold at least one basic piece");
    }
    // Stricter than ValidateGoals, which only logs, and only when no goal matches: here a single
    // goal without its piece refuses the level.
    for (std::size_t i = 0; i < level.Goals.size(); ++i) {
        if (!level.Pieces.ContainsKey(level.Goals[i].Tag)) {
            Fail(level.name, fmt::format("Goals[{}].Tag is not among the level's pieces", i));
        }
    }
}

LevelConfigPtr LoadFile(const std::string& path) {
    const std::string levelName = std::filesystem::path(path).stem().string();
    FileIo::ReadResult read = FileIo::ReadBounded(path, LevelJsonObject::MaxTextBytes);
    if (!read.Ok()) {
        Fail(levelName, read.error);
    }
    auto level = std::make_shared<LevelConfig>();
    // Set before LoadJson, whose errors and warnings use the name to say which level they mean.
    level->name = levelName;
    level->LoadJson(std::move(read.content));
    // LevelJsonObject::Parse does not read EnableStreak, so it is taken from the text that
    // LoadJson keeps in Json.
    level->EnableStreak = ReadEnableStreak(*level->Json, levelName);
    CheckPlayable(*level);
    return level;
}

// The number a level file's name gives: the digits at the end of its stem ("level_012"
// is 12); 0 when there are none.
int LevelNumberOf(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    std::size_t first = stem.size();
    // The cast matters: isdigit is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    while (first > 0 && std::isdigit(static_cast<unsigned char>(stem[first - 1])) != 0) {
        --first;
    }
    const std::string digits = stem.substr(first);
    // Six digits at most keep stoi within int. "level_1234567" gives 0 too and is rejected like a
    // name without a number.
    if (digits.empty() || digits.size() > 6) {
        return 0;
    }
    return std::stoi(digits);
}

LoadResult LoadFolder(const std::string& folder) {
    LoadResult result;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // Every ".json" entry is tried, whatever it is: one that is no regular file (a folder,
    // a pipe, a link to a device) is refused by the reader and logged, not passed over.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    if (error) {
        Engine::Debug::LogError(fmt::format("Levels: the folder {} cannot be read ({})", folder, error.message()));
        result.errors.push_back({folder, error.message()});
        return result;
    }
    // Directory order is unspecified; sorting makes the same file win each time two give one
    // number, so "a_3.json" goes before "b_3.json".
    std::sort(files.begin(), files.end());
    const auto reject = [&result](const std::filesystem::path& file, const std::string& why) {
        Engine::Debug::LogError(fmt::format("Levels: {} left out: {}", file.string(), why));
        result.errors.push_back({file.string(), why});
    };
    for (const auto& file : files) {
        const int number = LevelNumberOf(file);
        if (number < 1) {
            reject(file, fmt::format("{}: the file name gives no level number", file.stem().string()));
            continue;
        }
        const auto index = static_cast<std::size_t>(number - 1);
        // Only a loaded level blocks its number. If the first file for it failed, the slot is
        // still null and a later file may fill it.
        if (index < result.levels.size() && result.levels[index]) {
            reject(file, fmt::format("{}: level {} is given by {} already", file.stem().string(), number,
                                     result.levels[index]->name));
            continue;
        }
        // The list reaches every numbered file, bad ones included, so no later level moves.
        if (result.levels.size() <= index) {
            // A folder holding just "level_005.json" gives five slots, the first four empty.
            result.levels.resize(index + 1);
        }
        try {
            result.levels[index] = LoadFile(file.string());
        } catch (const std::exception& failure) {
            reject(file, failure.what());
        }
    }
    return result;
}

}  // namespace LevelLibrary

}  // namespace Pemble::Tiles
