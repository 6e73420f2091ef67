#pragma once
// The list of prototype games a build offers (the game-select popup shows what it is given).
#include <vector>

#include "Pemble/Shared/UI/PembleGame.hpp"

namespace Pemble::Shared {

class PembleConfig {
public:
    std::vector<PembleGame> games;

    // A new list of the enabled games, in list order.
    std::vector<PembleGame> GetEnabledGames() const;
};

}  // namespace Pemble::Shared
