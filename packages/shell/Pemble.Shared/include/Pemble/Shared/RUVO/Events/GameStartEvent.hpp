/*
 * Plain data for the start of a level. Its first four fields match those of GameEndEvent in name,
 * type and order, so a start and an end can be compared directly; keep the two in step.
 */
#pragma once
// A level has started.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "Pemble/Shared/Services/IEvent.hpp"

namespace Pemble::Shared::RUVO::Events {

struct GameStartEvent : IEvent {
    GameStartEvent(std::int32_t levelId, std::int64_t gameRoundId, std::int64_t seed, std::int64_t levelDefinitionId,
                   std::optional<std::string> extraInfo)
        : levelId(levelId),
          gameRoundId(gameRoundId),
          seed(seed),
          levelDefinitionId(levelDefinitionId),
          extraInfo(std::move(extraInfo)) {}

    std::int32_t levelId;
    std::int64_t gameRoundId;
    std::int64_t seed;
    std::int64_t levelDefinitionId;
    std::optional<std::string> extraInfo;
};

}  // namespace Pemble::Shared::RUVO::Events
