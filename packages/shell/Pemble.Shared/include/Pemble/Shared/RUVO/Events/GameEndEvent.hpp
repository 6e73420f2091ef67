/*
 * Holds the outcome of a level as plain data: the constructor copies the numbers, moves the text
 * in and validates nothing.
 */
#pragma once
// A level has ended.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "Pemble/Shared/Services/IEvent.hpp"

namespace Pemble::Shared::RUVO::Events {

struct GameEndEvent : IEvent {
    // Mind the order: three 64-bit ids and numbers follow the level id, then three 32-bit ones,
    // and a swap inside either run compiles unnoticed.
    GameEndEvent(std::int32_t levelId, std::int64_t gameRoundId, std::int64_t seed, std::int64_t levelDefinitionId,
                 std::int32_t gameEndReason, std::int32_t numReshuffles, std::int32_t levelDuration,
                 std::optional<std::string> extraInfo)
        : levelId(levelId),
          gameRoundId(gameRoundId),
          seed(seed),
          levelDefinitionId(levelDefinitionId),
          gameEndReason(gameEndReason),
          numReshuffles(numReshuffles),
          levelDuration(levelDuration),
          extraInfo(std::move(extraInfo)) {}

    std::int32_t levelId;
    std::int64_t gameRoundId;
    std::int64_t seed;
    std::int64_t levelDefinitionId;
    // A bare integer, so the type does not limit which reasons can be stored.
    std::int32_t gameEndReason;
    std::int32_t numReshuffles;
    std::int32_t levelDuration;
    std::optional<std::string> extraInfo;
};

}  // namespace Pemble::Shared::RUVO::Events
