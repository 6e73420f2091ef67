/*
 * Filters the configured games down to copies of the enabled ones and leaves the configured list
 * untouched.
 */
#include "Pemble/Shared/Root/PembleConfig.hpp"

namespace Pemble::Shared {

std::vector<PembleGame> PembleConfig::GetEnabledGames() const {
    std::vector<PembleGame> enabled;
    for (const PembleGame& game : games) {
        if (game.enabled) {
            enabled.push_back(game);
        }
    }
    return enabled;
}

}  // namespace Pemble::Shared
