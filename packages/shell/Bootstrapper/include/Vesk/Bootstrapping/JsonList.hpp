#pragma once
// Reading of the JSON list files that name registered types entry by entry: start-up step
// lists here, configuration asset lists in the environment configurator. `listName` (as
// "Start-up step list") begins the error texts.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Vesk::Bootstrapping {

// The array under key of the JSON object in text; malformed JSON, nesting deeper than
// Runtime::kMaxJsonDepth or a missing array throws FormatException.
nlohmann::json ParseJsonList(std::string_view text, std::string_view key, std::string_view listName);
// The whole text of a list file (regular files only); an unreadable file throws
// InvalidOperationException with the system's reason.
std::string ReadJsonListFile(const std::filesystem::path& path, std::string_view listName);

}  // namespace Vesk::Bootstrapping
