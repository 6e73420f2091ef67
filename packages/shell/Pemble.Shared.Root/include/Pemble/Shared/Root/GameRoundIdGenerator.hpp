#pragma once
// Ids that tie one level's tracking events and lives changes together: the current epoch
// seconds plus the player's core user id. Two levels started by one player within the
// same second share an id.
#include <cstdint>
#include <memory>

#include <Runtime/TypeName.hpp>

#include "Pemble/Shared/RUVO/Identity/IIdentityManager.hpp"
#include "Pemble/Shared/RUVO/Tracking/ITimeProvider.hpp"

namespace Di {
class Container;
}

namespace Vesk::Pemble::Shared {

class GameRoundIdGenerator {
public:
    GameRoundIdGenerator(std::shared_ptr<ITimeProvider> timeProvider, std::shared_ptr<IIdentityManager> identityManager);

    // Resolves ITimeProvider and IIdentityManager.
    static std::shared_ptr<GameRoundIdGenerator> Create(Di::Container& container);

    std::int64_t NewGameRoundId() const;

    const std::shared_ptr<IIdentityManager>& IdentityManager() const noexcept { return identityManager; }

private:
    std::shared_ptr<ITimeProvider> timeProvider;
    std::shared_ptr<IIdentityManager> identityManager;
};

}  // namespace Vesk::Pemble::Shared

RUNTIME_TYPE_NAME(Vesk::Pemble::Shared::GameRoundIdGenerator, "Vesk.Pemble.Shared.GameRoundIdGenerator");
