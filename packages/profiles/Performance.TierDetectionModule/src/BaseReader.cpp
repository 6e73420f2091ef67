/*
 * Turns the JSON text of the tier database into a Base whose tables agree with one another.
 * ReadBase loads the file and hands its text to ParseBase, which parses it, pulls out one table
 * after another through TableReader and then compares their lengths. The first failure throws
 * through Fail, so a caller gets a complete database or none.
 */
#include "Vesk/Performance/TierDetectionModule/BaseReader.hpp"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include <Runtime/Exceptions.hpp>
#include <Runtime/ReaderLimits.hpp>
#include <Runtime/SaveFile.hpp>

namespace Vesk::Performance::TierDetectionModule {

namespace {

using Json = nlohmann::json;

// Builds "source: field: reason", for example "db.json: tiers[3]: must be ...". Being noreturn, it
// lets callers go on after a failed test as if the value were good.
[[noreturn]] void Fail(const std::string_view source, const std::string_view field, const std::string_view reason) {
    throw Runtime::FormatException(std::string(source) + ": " + std::string(field) + ": " + std::string(reason));
}

// The file's bytes: a regular file no larger than the cap. All file access of the reader.
std::string ReadAssetText(const std::filesystem::path& path) {
    return Runtime::ReadFileWithin(path.string(), MaxBaseBytes);
}

// Typed access to the members of one JSON object. It keeps a reference to the root and a view of
// the source name, so both must outlive it; in ParseBase they last for the whole call.
class TableReader {
public:
    TableReader(const Json& root, const std::string_view source) : root_(root), source_(source) {}

    // The row cap is tested here, before a caller copies anything, and it also keeps table sizes
    // small enough to be cast to a 32-bit index.
    const Json& Array(const char* name) const {
        const auto found = root_.find(name);
        if (found == root_.end()) {
            Fail(source_, name, "is missing");
        }
        if (!found->is_array()) {
            Fail(source_, name, "must be an array");
        }
        if (found->size() > MaxBaseRows) {
            Fail(source_, name, "has more than " + std::to_string(MaxBaseRows) + " entries");
        }
        return *found;
    }

    // Both bounds are inclusive. With min above max every entry fails, so just an empty array
    // passes; ParseBase relies on this when there are no processor names.
    std::vector<std::int32_t> Ints(const char* name, const std::int32_t min, const std::int32_t max) const {
        std::vector<std::int32_t> values;
        const Json& array = Array(name);
        values.reserve(array.size());
        for (std::size_t i = 0; i < array.size(); ++i) {
            const std::optional<std::int32_t> value = Runtime::JsonNumberAs<std::int32_t>(array[i]);
            // The empty optional has to be tested first, since the comparisons dereference it.
            if (!value || *value < min || *value > max) {
                Fail(source_, At(name, i), "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
            }
            values.push_back(*value);
        }
        return values;
    }

    // The range 0 to 6 is checked before the cast, so a stored 7 is refused and never becomes a
    // Tier without a name.
    std::vector<Tier> Tiers(const char* name) const {
        std::vector<Tier> tiers;
        for (const std::int32_t value : Ints(name, 0, static_cast<std::int32_t>(Tier::Ultra))) {
            tiers.push_back(static_cast<Tier>(value));
        }
        return tiers;
    }

    std::vector<std::string> Texts(const char* name) const {
        std::vector<std::string> texts;
        const Json& array = Array(name);
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (!array[i].is_string()) {
                Fail(source_, At(name, i), "must be a text");
            }
            texts.push_back(array[i].get<std::string>());
        }
        return texts;
    }

    // Unlike the tables, the flag may be absent and then counts as false; a present value of
    // another type, such as 1, still fails.
    bool Flag(const char* name) const {
        const auto found = root_.find(name);
        if (found == root_.end()) {
            return false;
        }
        if (!found->is_boolean()) {
            Fail(source_, name, "must be true or false");
        }
        return found->get<bool>();
    }

    void SameLength(const char* name, const std::size_t length, const char* other, const std::size_t expected) const {
        if (length != expected) {
            Fail(source_, name, "has " + std::to_string(length) + " entries, " + other + " has " + std::to_string(expected));
        }
    }

private:
    static std::string At(const char* name, const std::size_t index) {
        return std::string(name) + "[" + std::to_string(index) + "]";
    }

    const Json& root_;
    std::string_view source_;
};

}  // namespace

std::shared_ptr<const Base> ParseBase(const std::string_view text, const std::string_view source) {
    // Runs ahead of the parser, so a text it rejects by throwing is never built into a tree.
    Runtime::CheckJsonText(text, MaxBaseDepth, source);
    // The last argument turns parser exceptions off; bad syntax comes back as a discarded value
    // and is reported in the reader's own error form.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        Fail(source, "text", "is not valid JSON");
    }
    if (!root.is_object()) {
        Fail(source, "text", "must be a JSON object");
    }
    const TableReader reader(root, source);
    auto base = std::make_shared<Base>();
    // Model entries are hash codes, so the full 32-bit range is valid, negative numbers included.
    base->models = reader.Ints("models", INT32_MIN, INT32_MAX);
    base->tiers = reader.Tiers("tiers");
    base->gpuNames = reader.Texts("gpuNames");
    // The names must be read before gpuModels, because their count sets the highest index allowed.
    // With 3 names the range is 0 to 2; with none it is 0 to -1, which no entry can meet.
    const auto lastGpu = static_cast<std::int32_t>(base->gpuNames.size()) - 1;
    base->gpuModels = reader.Ints("gpuModels", 0, lastGpu);
    base->gpuTiers = reader.Tiers("gpuTiers");
    base->gpuDeviceCount = reader.Ints("gpuDeviceCount", 0, INT32_MAX);
    base->iphoneTier = reader.Tiers("iphoneTier");
    base->ipadTier = reader.Tiers("ipadTier");
    base->ignoreDetectionByGPU = reader.Flag("ignoreDetectionByGPU");
    reader.SameLength("tiers", base->tiers.size(), "models", base->models.size());
    reader.SameLength("gpuModels", base->gpuModels.size(), "models", base->models.size());
    reader.SameLength("gpuTiers", base->gpuTiers.size(), "gpuNames", base->gpuNames.size());
    // An outdated export has a shorter weight table; detection reports it and goes on.
    if (base->gpuDeviceCount.size() > base->gpuNames.size()) {
        // The lengths are known to differ here, so this call always throws; it is used for its
        // message.
        reader.SameLength("gpuDeviceCount", base->gpuDeviceCount.size(), "gpuNames", base->gpuNames.size());
    }
    return base;
}

std::shared_ptr<const Base> ReadBase(const std::filesystem::path& path) {
    return ParseBase(ReadAssetText(path), path.string());
}

}  // namespace Vesk::Performance::TierDetectionModule
