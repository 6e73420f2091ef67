/*
 * Reads a list file as text and, as a separate step, takes one named array out of JSON text.
 * Failures in either step are thrown as exceptions that name the list.
 */
#include "Vesk/Bootstrapping/JsonList.hpp"

#include <Runtime/Exceptions.hpp>
#include <Runtime/SaveFile.hpp>
#include <Runtime/Text.hpp>

#include <utility>

#include <fmt/format.h>

namespace Vesk::Bootstrapping {

nlohmann::json ParseJsonList(const std::string_view text, const std::string_view key,
                             const std::string_view listName) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        throw ::Runtime::FormatException(fmt::format("{} is not valid JSON: {}", listName, error.what()));
    }
    // A root that is not an object gets the end iterator, so it shares one exception with a
    // missing key and a value that is not an array.
    const auto list = document.is_object() ? document.find(key) : document.end();
    if (list == document.end() || !list->is_array()) {
        throw ::Runtime::FormatException(fmt::format("{} has no \"{}\" array", listName, key));
    }
    // The document is local, so the array can be moved out instead of copied.
    return std::move(*list);
}

std::string ReadJsonListFile(const std::filesystem::path& path, const std::string_view listName) {
    std::optional<std::string> text = ::Runtime::TryReadFile(path.string());
    if (!text) {
        throw ::Runtime::InvalidOperationException(
            fmt::format("Cannot read the {} \"{}\"", ::Runtime::ToLowerInvariant(listName), path.string()));
    }
    return std::move(*text);
}

}  // namespace Vesk::Bootstrapping
