/*
 * Turns a list file into a JSON array in two separate stages, reading and parsing, and reports the
 * failures it detects as runtime exceptions that carry the list's name.
 */
#include "Vesk/Bootstrapping/JsonList.hpp"

#include <FileIo/FileIo.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/ReaderLimits.hpp>
#include <Runtime/Text.hpp>

#include <cstdint>
#include <utility>

#include <fmt/format.h>

namespace Vesk::Bootstrapping {

nlohmann::json ParseJsonList(const std::string_view text, const std::string_view key,
                             const std::string_view listName) {
    // Refused on the text: copying a deep entry recurses as deep.
    ::Runtime::CheckJsonText(text, ::Runtime::kMaxJsonDepth, listName);
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw ::Runtime::FormatException(fmt::format("{} is not valid JSON: {}", listName, error.what()));
    }
    // end() stands for both a missing key and a document that is not an object, so a bare
    // top-level array is refused with the same message.
    const auto list = document.is_object() ? document.find(key) : document.end();
    if (list == document.end() || !list->is_array()) {
        throw ::Runtime::FormatException(fmt::format("{} has no \"{}\" array", listName, key));
    }
    // Moves the array out of the local document instead of copying every entry.
    return std::move(*list);
}

std::string ReadJsonListFile(const std::filesystem::path& path, const std::string_view listName) {
    // Far above any list the game ships; a larger file is refused before it is read.
    constexpr std::uint64_t MaxListBytes = 1u << 20;
    // The limit is 1,048,576 bytes; failures come back in the result, not as exceptions.
    FileIo::ReadResult read = FileIo::ReadBounded(path.string(), MaxListBytes);
    if (!read.Ok()) {
        throw ::Runtime::InvalidOperationException(
            fmt::format("Cannot read the {}: {}", ::Runtime::ToLowerInvariant(listName), read.error));
    }
    return std::move(read.content);
}

}  // namespace Vesk::Bootstrapping
