/*
 * Collects the clip names below each action's target in action order; actions without a target are
 * skipped and repeated names are kept.
 */
#include "Vaula/Common/Events/VaulaEvent.hpp"

namespace Vaula {

std::vector<std::string> VaulaEvent::GetAllClipNamesInContainer() const {
    std::vector<std::string> names;
    for (const VaulaAction& action : actions) {
        if (action.targetPlayableContainer) {
            const std::vector<std::string> below = action.targetPlayableContainer->GetAllClipNamesInContainer();
            names.insert(names.end(), below.begin(), below.end());
        }
    }
    return names;
}

}  // namespace Vaula
