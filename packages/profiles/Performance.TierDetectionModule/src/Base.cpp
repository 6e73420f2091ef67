/*
 * Sizes the tables of the tier database and fills them with zero, None or empty text. Create
 * handles the tables by device model and by Apple family, CreateGpuNames those by graphics
 * processor; they touch different tables, so either may run first.
 */
#include "Vesk/Performance/TierDetectionModule/Base.hpp"

#include <Runtime/Exceptions.hpp>

namespace Vesk::Performance::TierDetectionModule {

namespace {
std::size_t CheckedSize(const std::int32_t size, const char* name) {
    if (size < 0) {
        throw Runtime::ArgumentOutOfRangeException("Non-negative number required.", name);
    }
    return static_cast<std::size_t>(size);
}
}  // namespace

// All three counts are checked before the first assign, so a negative one throws while the old
// tables are still intact. A repeated call discards the earlier contents.
void Base::Create(const std::int32_t size, const std::int32_t iphoneFamilyCount, const std::int32_t ipadFamilyCount) {
    const std::size_t rows = CheckedSize(size, "size");
    const std::size_t iphones = CheckedSize(iphoneFamilyCount, "iphoneFamilyCount");
    const std::size_t ipads = CheckedSize(ipadFamilyCount, "ipadFamilyCount");
    models.assign(rows, 0);
    tiers.assign(rows, Tier::None);
    gpuModels.assign(rows, 0);
    iphoneTier.assign(iphones, Tier::None);
    ipadTier.assign(ipads, Tier::None);
}

void Base::CreateGpuNames(const std::int32_t gpuModelsCount) {
    const std::size_t rows = CheckedSize(gpuModelsCount, "gpuModelsCount");
    gpuNames.assign(rows, std::string());
    gpuTiers.assign(rows, Tier::None);
    gpuDeviceCount.assign(rows, 0);
}

}  // namespace Vesk::Performance::TierDetectionModule
