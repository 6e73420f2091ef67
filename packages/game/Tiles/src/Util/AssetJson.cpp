/*
 * Reads typed values out of JSON assets and reports bad input as a Runtime::FormatException that
 * names the asset. ReadFileText loads the text, Parse turns it into a JSON object, Find and
 * Require look up members, and the Read functions for single values convert what was found. The
 * asset and field arguments serve only the error message. A caller that can do without the asset
 * may catch the exception and hand it to WarnUsingDefaults.
 */
#include "Pemble/Tiles/Util/AssetJson.hpp"

#include <cmath>

#include <fmt/format.h>

#include "Engine/Debug.hpp"
#include "FileIo/FileIo.hpp"
#include "Runtime/Exceptions.hpp"
#include "Runtime/ReaderLimits.hpp"

namespace Pemble::Tiles::AssetJson {

using nlohmann::json;

// Throws on every call, and the callers rely on that: they have no return after it and would go on
// to use the bad value.
void Fail(const std::string_view asset, const std::string_view field, const std::string_view problem) {
    throw Runtime::FormatException(fmt::format("{}: {} {}", asset, field, problem));
}

// Tests the length first, so an oversized text is turned away before its content is scanned.
json Parse(const std::string_view text, const std::string_view assetName) {
    if (text.size() > MaxBytes) {
        Fail(assetName, "text", fmt::format("is longer than {} bytes", MaxBytes));
    }
    // Depth and NUL bytes are refused before the parser runs, so it neither recurses deep
    // nor stops early at a NUL.
    Runtime::CheckJsonText(text, MaxDepth, fmt::format("{}: text", assetName));
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& error) {
        // The library's own exception is replaced here, so a syntax error reaches callers in the
        // same form as a bad field.
        Fail(assetName, "text", fmt::format("is not valid JSON ({})", error.what()));
    }
    if (!root.is_object()) {
        Fail(assetName, "text", "must be a JSON object");
    }
    return root;
}

std::string FileAssetName(const std::string_view assetName, const std::string& path) {
    return fmt::format("{} ({})", assetName, path);
}

// Only logs; falling back to the defaults is left to the caller.
void WarnUsingDefaults(const std::exception& error) {
    Engine::Debug::LogWarning(fmt::format("{}; using the built-in defaults.", error.what()));
}

std::string ReadFileText(const std::string& path, const std::string_view assetName) {
    FileIo::ReadResult read = FileIo::ReadBounded(path, MaxBytes);
    if (!read.Ok()) {
        throw Runtime::FormatException(fmt::format("{}: {}", assetName, read.error));
    }
    // A member of a local object is not moved on return by itself; the explicit move avoids
    // copying the text.
    return std::move(read.content);
}

// A member holding JSON null counts as absent. The pointer leads into object, so it is good only
// while object lives unchanged.
const json* Find(const json& object, const char* member) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(member);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

const json& Require(const json& object, const char* member, const std::string_view asset, const std::string_view field) {
    if (!object.is_object()) {
        Fail(asset, field, "must be an object");
    }
    const json* const found = Find(object, member);
    if (found == nullptr) {
        // Joins the path with a dot unless field is empty: "board" and "size" give board.size,
        // while an empty field gives size.
        Fail(asset, fmt::format("{}{}{}", field, field.empty() ? "" : ".", member), "is missing");
    }
    return *found;
}

// Compares as double before narrowing, so 1e300 is refused by the range check rather than
// overflowing in the cast to float.
float ReadFloat(const json& value, const float min, const float max, const std::string_view asset,
                const std::string_view field) {
    if (!value.is_number()) {
        Fail(asset, field, "must be a number");
    }
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < min || number > max) {
        Fail(asset, field, fmt::format("must be between {} and {} (is {})", min, max, number));
    }
    return static_cast<float>(number);
}

std::int32_t ReadInt(const json& value, const std::int32_t min, const std::int32_t max, const std::string_view asset,
                     const std::string_view field) {
    // Tests the stored JSON type, so 3 passes while 3.0, held as a floating-point number, is
    // refused.
    if (!value.is_number_integer()) {
        Fail(asset, field, "must be a whole number");
    }
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)
                                   : (value.get<std::int64_t>() < min || value.get<std::int64_t>() > max)) {
        Fail(asset, field, fmt::format("must be between {} and {}", min, max));
    }
    return static_cast<std::int32_t>(value.get<std::int64_t>());
}

bool ReadBool(const json& value, const std::string_view asset, const std::string_view field) {
    if (!value.is_boolean()) {
        Fail(asset, field, "must be true or false");
    }
    return value.get<bool>();
}

std::string ReadText(const json& value, const std::string_view asset, const std::string_view field) {
    if (!value.is_string()) {
        Fail(asset, field, "must be a text");
    }
    return value.get<std::string>();
}

// A name that parses must also be a defined tag, so a value outside the known kinds cannot get
// through.
Tag ReadTag(const json& value, const std::string_view asset, const std::string_view field) {
    const std::string name = ReadText(value, asset, field);
    Tag tag = Tag::None;
    if (!Runtime::TryParseEnum(name, tag) || !IsDefinedTag(tag)) {
        Fail(asset, field, fmt::format("names no piece kind (\"{}\")", name));
    }
    return tag;
}

// One range holds for all three parts, and a bad second part of a field called offset is reported
// as offset[1].
glm::vec3 ReadVector3(const json& value, const float min, const float max, const std::string_view asset,
                      const std::string_view field) {
    if (!value.is_array() || value.size() != 3) {
        Fail(asset, field, "must be an array of three numbers");
    }
    return glm::vec3(ReadFloat(value[0], min, max, asset, fmt::format("{}[0]", field)),
                     ReadFloat(value[1], min, max, asset, fmt::format("{}[1]", field)),
                     ReadFloat(value[2], min, max, asset, fmt::format("{}[2]", field)));
}

const json& RequireArray(const json& object, const char* member, const std::size_t maxEntries,
                         const std::string_view asset, const std::string_view field) {
    const json& array = Require(object, member, asset, field);
    if (!array.is_array()) {
        Fail(asset, member, "must be an array");
    }
    if (array.size() > maxEntries) {
        Fail(asset, member, fmt::format("has more than {} entries", maxEntries));
    }
    return array;
}

}  // namespace Pemble::Tiles::AssetJson
