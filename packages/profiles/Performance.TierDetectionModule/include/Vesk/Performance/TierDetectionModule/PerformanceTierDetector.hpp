#pragma once
// Finds the device's performance tier in the tier database: by the device model, by the
// graphics processor, or for Apple devices by the device family.
//
//   const DetectedTier detected = PerformanceTierDetector(database).DetectTier();
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Vesk/Performance/TierDetectionModule/Base.hpp"
#include "Vesk/Performance/TierDetectionModule/DetectedTier.hpp"

namespace Vesk::Performance::TierDetectionModule {

class PerformanceTierDetector {
public:
    explicit PerformanceTierDetector(std::shared_ptr<const Base> database);
    PerformanceTierDetector() = default;

    // (None, ProblemWithDatabase) without a database; otherwise the database's answer for
    // the engine's device model and graphics device name. Logs an error when the weight
    // table is shorter than the name table and goes on. A table index that points past
    // another table throws std::out_of_range.
    DetectedTier DetectTier() const;

    // Over the UTF-16 code units of s, in two lanes, wrapping 32-bit arithmetic; the same on
    // every machine and run ("" gives 757602046).
    static std::int32_t GetDeterministicHashCode(std::string_view s);

    static DetectedTier GetTierAccordingToDatabase(const Base& dbase, std::string_view deviceModel,
                                                   std::string_view graphicsDeviceName);

    // A lower-cased processor name in the database's form: "adreno (tm) 640" -> "adreno 640",
    // "mali-g76 mc4" -> "mali-g76 mp4".
    static std::string UnifyGPUName(std::string_view name);
    // The family number of an Apple machine name ("iphone12,1" -> 12), -1 when there is none.
    // An empty or out-of-range digit group also gives -1.
    static std::int32_t FindAppleDeviceFamily(std::string_view model);

    // The name with " mp<cores>" from the native library for a Mali name without a core
    // suffix; otherwise the name unchanged.
    static std::string GenerateFullGPUName(std::string_view name);
    static bool IsSameGPU(std::string_view gpuFromBase, std::string_view gpuFromSystemInfo);
    static Tier InferAppleDeviceTier(std::string_view lowerDeviceModel, const std::vector<Tier>& tiers);
    static std::string CleanupGPUName(std::string_view name);

private:
    std::shared_ptr<const Base> database_;
};

}  // namespace Vesk::Performance::TierDetectionModule
