#pragma once
// The player's lives changed (used, regained or refilled). The game's life service
// triggers it; it is declared with the shell's other tracked records so the tracking-event
// handler can consume it without standing on the game.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "Pemble/Shared/Services/IEvent.hpp"

namespace Pemble::Shared::RUVO::Events {

struct LivesUpdatedEvent : IEvent {
    LivesUpdatedEvent(std::int32_t amount, std::int32_t livesAfterChange, std::int64_t gameRoundId,
                      std::optional<std::string> progression, std::optional<std::string> txnRef,
                      std::optional<std::string> featureDetails)
        : amount(amount),
          livesAfterChange(livesAfterChange),
          gameRoundId(gameRoundId),
          progression(std::move(progression)),
          txnRef(std::move(txnRef)),
          featureDetails(std::move(featureDetails)) {}

    std::int32_t amount;
    std::int32_t livesAfterChange;
    std::int64_t gameRoundId;
    std::optional<std::string> progression;
    std::optional<std::string> txnRef;
    std::optional<std::string> featureDetails;
};

}  // namespace Pemble::Shared::RUVO::Events
