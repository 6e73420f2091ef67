/*
 * Carries a funnel step as plain data: the constructor takes a value for each field, stores it
 * unchanged and checks nothing, so ranges and units are up to whoever fills the record.
 */
#pragma once
// One step of a funnel, with its own client time stamp.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "Pemble/Shared/Services/IEvent.hpp"

namespace Pemble::Shared::RUVO::Events {

struct FunnelEvent : IEvent {
    // Duration and round id are neighbours of the same type, so swapping them compiles without an
    // error.
    FunnelEvent(std::int64_t clientTimestamp, std::optional<std::string> funnelName,
                std::optional<std::string> stepName, std::int64_t stepDuration, std::int64_t gameRoundId,
                std::int32_t stepOrdinal, std::optional<std::string> extraInfo)
        : clientTimestamp(clientTimestamp),
          funnelName(std::move(funnelName)),
          stepName(std::move(stepName)),
          stepDuration(stepDuration),
          gameRoundId(gameRoundId),
          stepOrdinal(stepOrdinal),
          extraInfo(std::move(extraInfo)) {}

    std::int64_t clientTimestamp;
    // None and an empty string are different values here and in the other optional texts.
    std::optional<std::string> funnelName;
    std::optional<std::string> stepName;
    std::int64_t stepDuration;
    std::int64_t gameRoundId;
    std::int32_t stepOrdinal;
    std::optional<std::string> extraInfo;
};

}  // namespace Pemble::Shared::RUVO::Events
