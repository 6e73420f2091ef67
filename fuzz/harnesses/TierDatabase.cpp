// The tier database reader: any text gives a database whose tables agree (and detection
// over it answers) or a FormatException naming the source and the field; never a crash.
#include <Runtime/Exceptions.hpp>
#include <Vesk/Performance/TierDetectionModule/BaseReader.hpp>
#include <Vesk/Performance/TierDetectionModule/PerformanceTierDetector.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    using namespace Vesk::Performance::TierDetectionModule;
    try {
        const auto base = ParseBase(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz_tier_database");
        // Names that take each branch: a model lookup, a processor lookup, an Apple family.
        PerformanceTierDetector::GetTierAccordingToDatabase(*base, "samsung SM-G991B", "Adreno (TM) 640");
        PerformanceTierDetector::GetTierAccordingToDatabase(*base, "PC", "llvmpipe (LLVM 15.0.6, 256 bits)");
        PerformanceTierDetector::GetTierAccordingToDatabase(*base, "iPhone14,2", "Apple A15 GPU");
    } catch (const Runtime::FormatException&) {
    }
    return 0;
}
