/*
 * Makes round ids from the clock and the player's id. The constructor refuses a null dependency,
 * so NewGameRoundId can use both without checks, and Create takes them from the container.
 */
#include "Pemble/Shared/Root/GameRoundIdGenerator.hpp"

#include <Di/Container.hpp>
#include <Runtime/Exceptions.hpp>

namespace Vesk::Pemble::Shared {

GameRoundIdGenerator::GameRoundIdGenerator(std::shared_ptr<ITimeProvider> timeProvider,
                                           std::shared_ptr<IIdentityManager> identityManager)
    : timeProvider(std::move(timeProvider)), identityManager(std::move(identityManager)) {
    // The parameters of the same names have been moved from by now, so the checks must read the
    // members through this.
    if (this->timeProvider == nullptr) {
        throw ::Runtime::ArgumentNullException("Value cannot be null.", "timeProvider");
    }
    if (this->identityManager == nullptr) {
        throw ::Runtime::ArgumentNullException("Value cannot be null.", "identityManager");
    }
}

std::shared_ptr<GameRoundIdGenerator> GameRoundIdGenerator::Create(Di::Container& container) {
    return std::make_shared<GameRoundIdGenerator>(container.Resolve<ITimeProvider>(),
                                                  container.Resolve<IIdentityManager>());
}

// Unsigned addition: the sum wraps instead of overflowing.
std::int64_t GameRoundIdGenerator::NewGameRoundId() const {
    const auto seconds = static_cast<std::uint64_t>(timeProvider->GetCurrentTimeInSeconds());
    const auto coreUserId = static_cast<std::uint64_t>(identityManager->GetCoreUserId());
    // For example, 1000 seconds and user id 42 give 1042.
    return static_cast<std::int64_t>(seconds + coreUserId);
}

}  // namespace Vesk::Pemble::Shared
