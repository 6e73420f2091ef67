#pragma once
// When a profile applies: an OR of AND-groups of device comparisons. No group at all
// holds on every device; so does a group without comparisons.
#include <vector>

#include "Vesk/Performance/ProfileCondition/DeviceSpecsComparison.hpp"

namespace Vesk::Performance {

class ProfileCondition {
public:
    struct DeviceSpecsComparisonGroup {
        DeviceSpecsComparisonGroup() = default;
        explicit DeviceSpecsComparisonGroup(std::vector<DeviceSpecsComparison> comparisons)
            : Comparisons(std::move(comparisons)) {}

        // All comparisons, in order, stopping at the first that fails.
        bool Evaluate(const IDeviceSpecsProvider& provider) const;

        std::vector<DeviceSpecsComparison> Comparisons;
    };

    // Any group, in order, stopping at the first that holds. Errors of a comparison reach
    // the caller.
    bool Evaluate(const IDeviceSpecsProvider& provider) const;
    void AddComparisonGroup(std::vector<DeviceSpecsComparison> comparisons);

    std::vector<DeviceSpecsComparisonGroup> comparisonsWithOr;
};

}  // namespace Vesk::Performance
