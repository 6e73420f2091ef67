#include "Vesk/Performance/ProfileCondition/ProfileCondition.hpp"

namespace Vesk::Performance {

bool ProfileCondition::DeviceSpecsComparisonGroup::Evaluate(const IDeviceSpecsProvider& provider) const {
    for (const DeviceSpecsComparison& comparison : Comparisons) {
        if (!comparison.Evaluate(provider)) {
            return false;
        }
    }
    return true;
}

bool ProfileCondition::Evaluate(const IDeviceSpecsProvider& provider) const {
    if (comparisonsWithOr.empty()) {
        return true;
    }
    for (const DeviceSpecsComparisonGroup& group : comparisonsWithOr) {
        if (group.Evaluate(provider)) {
            return true;
        }
    }
    return false;
}

void ProfileCondition::AddComparisonGroup(std::vector<DeviceSpecsComparison> comparisons) {
    comparisonsWithOr.emplace_back(std::move(comparisons));
}

}  // namespace Vesk::Performance
