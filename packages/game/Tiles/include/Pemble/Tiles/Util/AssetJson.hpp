#pragma once
// Reading the game's tuning assets (JSON files under assets/): a regular file of bounded
// size and depth, members read by name with their type and range checked. Every error is
// a Runtime::FormatException naming the asset and the field.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "Pemble/Tiles/Gameplay/Tag.hpp"

namespace Pemble::Tiles::AssetJson {

inline constexpr std::size_t MaxBytes = 256 * 1024;
inline constexpr int MaxDepth = 8;

// The parsed object of a text. NUL bytes and nesting deeper than MaxDepth are refused
// before parsing.
nlohmann::json Parse(std::string_view text, std::string_view assetName);
// The text of the regular file at path, at most MaxBytes; FormatException naming the asset,
// the file and the reason otherwise (missing, not a regular file, too large, no permission).
std::string ReadFileText(const std::string& path, std::string_view assetName);
// How errors about an asset read from a file name it: "<assetName> (<path>)".
std::string FileAssetName(std::string_view assetName, const std::string& path);

// T::FromJson over the file's text, errors naming the file.
template <typename T>
T FromFile(const std::string& path, const std::string_view assetName) {
    return T::FromJson(ReadFileText(path, assetName), FileAssetName(assetName, path));
}

// Logs that the asset could not be read (the error names the file) and that the game
// plays on its built-in defaults.
void WarnUsingDefaults(const std::exception& error);

// FromFile, or T's built-in defaults (a value-initialised T) with a warning when the file
// is missing or damaged in any form: a start-up never stops on a tuning asset.
template <typename T>
T FromFileOrDefaults(const std::string& path, const std::string_view assetName) {
    try {
        return FromFile<T>(path, assetName);
    } catch (const std::exception& error) {
        WarnUsingDefaults(error);
        return T{};
    }
}

[[noreturn]] void Fail(std::string_view asset, std::string_view field, std::string_view problem);

// A member that must be present; the object must be an object.
const nlohmann::json& Require(const nlohmann::json& object, const char* member, std::string_view asset,
                              std::string_view field);
// A member that may be absent (or null): nullptr then.
const nlohmann::json* Find(const nlohmann::json& object, const char* member);

float ReadFloat(const nlohmann::json& value, float min, float max, std::string_view asset, std::string_view field);
std::int32_t ReadInt(const nlohmann::json& value, std::int32_t min, std::int32_t max, std::string_view asset,
                     std::string_view field);
bool ReadBool(const nlohmann::json& value, std::string_view asset, std::string_view field);
std::string ReadText(const nlohmann::json& value, std::string_view asset, std::string_view field);
// A defined tag name ("None" included).
Tag ReadTag(const nlohmann::json& value, std::string_view asset, std::string_view field);
// [x, y, z], each within [min, max].
glm::vec3 ReadVector3(const nlohmann::json& value, float min, float max, std::string_view asset, std::string_view field);
// An array of at most `maxEntries`.
const nlohmann::json& RequireArray(const nlohmann::json& object, const char* member, std::size_t maxEntries,
                                   std::string_view asset, std::string_view field);

}  // namespace Pemble::Tiles::AssetJson
