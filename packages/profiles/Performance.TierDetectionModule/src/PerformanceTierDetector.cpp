/*
 * Works out a tier from a device model and a graphics name by trying ever less exact evidence. The
 * model's hash is looked up first; several rows with that hash are told apart by processor, and no
 * row at all leads to a search by processor name alone. If that finds nothing or is switched off,
 * iPhones and iPads take the tier of their own or an older family. Processor names are brought to
 * one spelling before they are compared, so the database must hold names in that same form.
 */
#include "Vesk/Performance/TierDetectionModule/PerformanceTierDetector.hpp"

#include <algorithm>
#include <charconv>
#include <regex>
#include <stdexcept>
#include <utility>

#include <Engine/Debug.hpp>
#include <Engine/SystemInfo.hpp>
#include <Runtime/Text.hpp>

#include "Vesk/Performance/TierDetectionModule/HWCapabilities.hpp"

namespace Vesk::Performance::TierDetectionModule {

namespace {

constexpr auto RegexOptions = std::regex::ECMAScript | std::regex::icase | std::regex::optimize;

// Built once per process.
const std::regex& RawMaliGPUNameRegex() {
    // Group 1 is the processor without its cores and group 3 the core digits: "mali-g76 mc4" gives
    // "mali-g76" and "4". A name without a later "m" plus one more character does not match.
    static const std::regex regex(R"((\w*[-| ][a-z]\d*)\s?(.*m\w(\d*)))", RegexOptions);
    return regex;
}
const std::regex& RawAdrenoGPUNameRegex() {
    // Needs white space after the number, so "adreno 640 v2" matches with "adreno 640" in group 1,
    // while plain "adreno 640" does not match and is left as it is.
    static const std::regex regex(R"((\w*\s\d*)\s)", RegexOptions);
    return regex;
}
const std::regex& AppleDeviceMachineNameRegex() {
    static const std::regex regex(R"(([a-z]*)(\d*),(\d*))", RegexOptions);
    return regex;
}

bool Contains(const std::string_view text, const std::string_view part) { return text.find(part) != text.npos; }

// Just the text is lowered, so the part must already be in lower case.
bool ContainsIgnoreCase(const std::string_view text, const std::string_view lowerPart) {
    return Contains(Runtime::ToLowerInvariant(text), lowerPart);
}

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, or the loop would find it forever.
std::string ReplaceAll(std::string text, const std::string_view from, const std::string_view to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

// Among several candidate processors the largest weight wins, the first of equal ones. A
// candidate past the end of an outdated weight table has no weight and never wins.
Tier HeaviestCandidateTier(const Base& db, const std::vector<std::size_t>& candidates) {
    // Starting at 0 with a strict comparison means a candidate with count 0 cannot win. Counts 10,
    // 30 and 30 pick the second candidate; if no count is positive the result is None.
    float bestWeight = 0.0f;
    Tier tier = Tier::None;
    for (const std::size_t g : candidates) {
        if (g >= db.gpuDeviceCount.size()) {
            continue;
        }
        const float weight = static_cast<float>(db.gpuDeviceCount[g]);
        if (weight > bestWeight) {
            bestWeight = weight;
            tier = db.gpuTiers.at(g);
        }
    }
    return tier;
}

std::size_t GpuIndex(const Base& db, const std::size_t model) {
    const std::int32_t g = db.gpuModels.at(model);
    // Checked before the cast, which would turn -1 into a huge index and hide the real value from
    // the error.
    if (g < 0) {
        throw std::out_of_range("gpuModels[" + std::to_string(model) + "] is negative");
    }
    return static_cast<std::size_t>(g);
}

}  // namespace

PerformanceTierDetector::PerformanceTierDetector(std::shared_ptr<const Base> database)
    : database_(std::move(database)) {}

DetectedTier PerformanceTierDetector::DetectTier() const {
    if (database_ == nullptr) {
        return {Tier::None, DetectionType::ProblemWithDatabase};
    }
    // Missing weights matter just when several processors fit, so detection continues with the
    // rest of the data.
    if (database_->gpuDeviceCount.size() < database_->gpuNames.size()) {
        Engine::Debug::LogError("PerformanceTierBase is outdated! Re-Export data from PerformanceTierBaseManager!");
    }
    return GetTierAccordingToDatabase(*database_, Engine::SystemInfo::deviceModel(),
                                      Engine::SystemInfo::graphicsDeviceName());
}

// Units at even positions feed the first lane and those at odd positions the second, so "abc" puts
// a and c in one and b in the other. The stored model hashes are compared with this result, so
// changing a constant or a step would make existing databases stop matching.
std::int32_t PerformanceTierDetector::GetDeterministicHashCode(const std::string_view s) {
    const std::u16string units = Runtime::ToUtf16(s);
    std::uint32_t lane1 = 352654597u;
    std::uint32_t lane2 = lane1;
    for (std::size_t i = 0; i < units.size(); i += 2) {
        lane1 = (lane1 * 33u) ^ static_cast<std::uint32_t>(units[i]);
        if (i + 1 == units.size()) {
            break;
        }
        lane2 = (lane2 * 33u) ^ static_cast<std::uint32_t>(units[i + 1]);
    }
    return static_cast<std::int32_t>(lane1 + lane2 * 1566083941u);
}

DetectedTier PerformanceTierDetector::GetTierAccordingToDatabase(const Base& db, const std::string_view deviceModel,
                                                                 const std::string_view graphicsDeviceName) {
    // Lowered before hashing, so a stored hash matches only if it was made from the lower-case
    // model name.
    const std::string lowerModel = Runtime::ToLowerInvariant(deviceModel);
    const std::int32_t modelHash = GetDeterministicHashCode(lowerModel);
    std::vector<std::size_t> matches;
    for (std::size_t k = 0; k < db.models.size(); ++k) {
        if (db.models[k] == modelHash) {
            matches.push_back(k);
        }
    }
    // Both names are made before any branch, so the native core count is asked at most once.
    const std::string systemGpu = UnifyGPUName(Runtime::ToLowerInvariant(graphicsDeviceName));
    const std::string fullGpu = GenerateFullGPUName(systemGpu);

    // A single row decides without a look at the processor, and its tier is returned even when it
    // is None.
    if (matches.size() == 1) {
        return {db.tiers.at(matches.front()), DetectionType::DetectedByModel};
    }
    // An empty model name that happens to hit several rows says nothing about the device, so it
    // goes on to the processor search.
    if (matches.size() > 1 && !deviceModel.empty()) {
        for (const std::size_t k : matches) {
            const std::size_t g = GpuIndex(db, k);
            if (IsSameGPU(db.gpuNames.at(g), systemGpu)) {
                if (db.gpuTiers.at(g) != Tier::None) {
                    return {db.gpuTiers.at(g), DetectionType::DetectedByModelAndGpu};
                }
                // The first row with the right processor ends the search even if that processor
                // has no tier; the first matching row's own tier is used instead, as it is when no
                // processor fits.
                break;
            }
        }
        return {db.tiers.at(matches.front()), DetectionType::DetectedByModelAndGpu};
    }
    if (!db.ignoreDetectionByGPU) {
        std::vector<std::size_t> candidates;
        if (!graphicsDeviceName.empty()) {
            for (std::size_t g = 0; g < db.gpuNames.size(); ++g) {
                // An exact hit on the name with cores replaces all looser candidates gathered so
                // far and ends the scan.
                if (db.gpuNames[g] == fullGpu) {
                    candidates.assign(1, g);
                    break;
                }
                // Compares without the added core count, so "mali-g76" gathers both "mali-g76 mp4"
                // and "mali-g76 mp12" for the weights to decide.
                if (IsSameGPU(db.gpuNames[g], systemGpu)) {
                    candidates.push_back(g);
                }
            }
        }
        if (candidates.size() == 1) {
            // A lone candidate is taken without its weight, so a count of 0 does not rule it out
            // here.
            return {db.gpuTiers.at(candidates.front()), DetectionType::DetectedByGpu};
        }
        if (candidates.size() > 1) {
            return {HeaviestCandidateTier(db, candidates), DetectionType::DetectedByGpu};
        }
    }
    const std::vector<Tier>* familyTiers = nullptr;
    if (Contains(lowerModel, "iphone")) {
        familyTiers = &db.iphoneTier;
    } else if (Contains(lowerModel, "ipad")) {
        familyTiers = &db.ipadTier;
    } else {
        return {Tier::None, DetectionType::CanNotDetect};
    }
    const Tier inferred = InferAppleDeviceTier(lowerModel, *familyTiers);
    if (inferred != Tier::None) {
        return {inferred, DetectionType::DetectedByInference};
    }
    return {Tier::None, DetectionType::CanNotDetect};
}

// The patterns are lower case and matched exactly, so the name must be lowered first. "powervr
// rogue ge8320" becomes "powervr ge8320"; the space put back keeps the two words apart.
std::string PerformanceTierDetector::CleanupGPUName(const std::string_view name) {
    std::string cleaned = ReplaceAll(std::string(name), "(tm) ", "");
    cleaned = ReplaceAll(std::move(cleaned), " rogue ", " ");
    return ReplaceAll(std::move(cleaned), "samsung ", "");
}

std::string PerformanceTierDetector::UnifyGPUName(const std::string_view name) {
    std::string input = CleanupGPUName(name);
    std::smatch match;
    if (Contains(name, "mali") || Contains(name, "immortalis")) {
        if (std::regex_search(input, match, RawMaliGPUNameRegex())) {
            // Rewrites whichever two-letter core mark was found as "mp", so "mc4" and "mp4"
            // compare equal.
            return match[1].str() + " mp" + match[3].str();
        }
    } else if (Contains(name, "adreno")) {
        if (std::regex_search(input, match, RawAdrenoGPUNameRegex())) {
            return match[1].str();
        }
    }
    return input;
}

std::string PerformanceTierDetector::GenerateFullGPUName(const std::string_view name) {
    const bool isMali = ContainsIgnoreCase(name, "mali") || ContainsIgnoreCase(name, "immortalis");
    // A name that already carries a core mark returns before the native library is asked.
    if (!isMali || ContainsIgnoreCase(name, "mc") || ContainsIgnoreCase(name, "mp")) {
        return std::string(name);
    }
    const std::int32_t cores = HWCapabilities::GetMaliGPUCoreCount();
    if (cores > 0) {
        return std::string(name) + " mp" + std::to_string(cores);
    }
    Engine::Debug::LogWarning("Unable to retrieve core count for mali gpu: " + std::string(name));
    return std::string(name);
}

// Names starting with "mali" may leave out the core suffix, so the database name needs just to
// contain them up to its end or a space: "mali-g7" fits "mali-g7 mp4" but not "mali-g76". Other
// names must be equal.
bool PerformanceTierDetector::IsSameGPU(const std::string_view gpuFromBase, const std::string_view gpuFromSystemInfo) {
    if (!gpuFromSystemInfo.starts_with("mali")) {
        return gpuFromBase == gpuFromSystemInfo;
    }
    const std::size_t at = gpuFromBase.find(gpuFromSystemInfo);
    if (at == std::string_view::npos) {
        return false;
    }
    const std::size_t end = at + gpuFromSystemInfo.size();
    return end == gpuFromBase.size() || gpuFromBase[end] == ' ';
}

std::int32_t PerformanceTierDetector::FindAppleDeviceFamily(const std::string_view model) {
    const std::string text(model);
    std::smatch match;
    if (!std::regex_search(text, match, AppleDeviceMachineNameRegex())) {
        return -1;
    }
    // A name such as "ipad,3" has an empty digit group, and a long one may not fit: both
    // mean no family, so detection goes on instead of failing at start-up.
    const std::string digits = match[2].str();
    std::int32_t family = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), family);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return -1;
    }
    return family;
}

// Family n sits at index n - 1. Family 12 in a table of 10 starts at index 9 and walks down to the
// nearest entry that is not None. Family -1 or an empty table starts below 0, skips the loop and
// gives None.
Tier PerformanceTierDetector::InferAppleDeviceTier(const std::string_view lowerDeviceModel,
                                                   const std::vector<Tier>& tiers) {
    // Signed 64-bit values let the index fall below 0 to end the loop.
    const std::int64_t family = FindAppleDeviceFamily(lowerDeviceModel);
    const std::int64_t last = static_cast<std::int64_t>(tiers.size()) - 1;
    const std::int64_t start = std::min(family - 1, last);
    for (std::int64_t i = start; i >= 0; --i) {
        if (tiers[static_cast<std::size_t>(i)] != Tier::None) {
            return tiers[static_cast<std::size_t>(i)];
        }
    }
    return Tier::None;
}

}  // namespace Vesk::Performance::TierDetectionModule
