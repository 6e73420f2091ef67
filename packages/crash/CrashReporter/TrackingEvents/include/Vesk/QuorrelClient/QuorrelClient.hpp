/*
 * Declares functions that build the text of the game's events: funnel steps, game start and end,
 * custom events and GUI events. Builder and AutoCompletingBuilder offer the same events, the
 * second without the ids that the tracking module fills in. Which ids those are depends on the
 * event, since QuorrelGameStart and QuorrelGameEnd have no install id even in Builder. JsonUtil
 * selects the layout that can carry categories and a debug group.
 */
#pragma once
// Generated tracking-event catalogue: one builder per event, returning the event text.
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/Tracking/EventJson.hpp"

namespace Vesk::QuorrelClient {

using Text = std::optional<std::string>;

// Opens the protected creator with categories to callers outside the class hierarchy, so that the
// layout is chosen here once for the catalogue.
class JsonUtil : public Vesk::Tracking::EventJsonWriter {
public:
    // debugGroup is optional and a separate argument, not part of a list. The three lists before
    // it have the same type, so a wrong order compiles and puts values under the wrong key.
    static std::string CreateEventJson(std::int32_t id, const Vesk::Tracking::EventValues& parameters,
                                       const Vesk::Tracking::EventValues& autoCompleteTypes,
                                       const Vesk::Tracking::EventValues& categories,
                                       const std::optional<std::string>& debugGroup) {
        return CreateEventJsonWithCategory(id, parameters, autoCompleteTypes, categories, debugGroup);
    }
};

// Each function starts with coreUserId. Times, round ids and seeds are int64 and level ids int32;
// handing a round id to levelId compiles, but a value above 2147483647 does not survive the
// conversion.
class Builder {
public:
    // stepOrdinal is the int32 between the step's name and its duration; the two int64 values
    // after it can be swapped without an error.
    static std::string QuorrelFunnel(std::int64_t coreUserId, const Text& installId,
                                     std::int64_t clientTimestamp, const Text& funnelName,
                                     const Text& stepName, std::int32_t stepOrdinal,
                                     std::int64_t stepDuration, std::int64_t gameRoundId,
                                     const Text& extraInfo);
    // Takes neither an install id nor a client time, and is the only game event here with
    // numReshuffles.
    static std::string QuorrelGameEnd(std::int64_t coreUserId, std::int32_t levelId, std::int64_t gameRoundId,
                                      std::int64_t seed, std::int64_t levelDefinitionId,
                                      std::int32_t gameEndReason, std::int32_t numReshuffles,
                                      std::int32_t levelDuration, const Text& extraInfo);
    static std::string QuorrelGameStart(std::int64_t coreUserId, std::int32_t levelId,
                                        std::int64_t gameRoundId, std::int64_t seed,
                                        std::int64_t levelDefinitionId, const Text& extraInfo);
    // Adds installId and clientTimeStamp to the parameters of QuorrelGameStart, directly after
    // coreUserId; the rest keep their order.
    static std::string QuorrelGameStart2(std::int64_t coreUserId, const Text& installId,
                                         std::int64_t clientTimeStamp, std::int32_t levelId,
                                         std::int64_t gameRoundId, std::int64_t seed,
                                         std::int64_t levelDefinitionId, const Text& extraInfo);
    // Adds installId and clientTimeStamp compared with QuorrelGameEnd but has no numReshuffles, so
    // a caller that needs that count has to place it elsewhere, for example in extraInfo.
    static std::string QuorrelGameEnd2(std::int64_t coreUserId, const Text& installId,
                                       std::int64_t clientTimeStamp, std::int32_t levelId,
                                       std::int64_t gameRoundId, std::int64_t seed,
                                       std::int64_t levelDefinitionId, std::int32_t gameEndReason,
                                       std::int32_t levelDuration, const Text& extraInfo);
    // There are no default arguments, so all fifteen args must be given, with std::nullopt for the
    // unused ones. Numbers do not convert to Text and have to be formatted first, for example with
    // std::to_string.
    static std::string QuorrelCustomEvent(std::int64_t coreUserId, const Text& installId,
                                          std::int64_t clientTimeStamp, const Text& eventName,
                                          const Text& triggerName, const Text& trackingVersion,
                                          const Text& arg1, const Text& arg2, const Text& arg3,
                                          const Text& arg4, const Text& arg5, const Text& arg6,
                                          const Text& arg7, const Text& arg8, const Text& arg9,
                                          const Text& arg10, const Text& arg11, const Text& arg12,
                                          const Text& arg13, const Text& arg14, const Text& arg15);
    static std::string QuorrelAppGuiShown(std::int64_t coreUserId, const Text& installId,
                                          std::int64_t clientTimeStamp, const Text& guid,
                                          const Text& sourceScreen, const Text& funnelId,
                                          const Text& details);
    // Has the same parameter types as QuorrelAppGuiShown, but the second text after the time is
    // guiElementId instead of sourceScreen. Calling the wrong one of the two therefore compiles.
    static std::string QuorrelAppGuiInteraction(std::int64_t coreUserId, const Text& installId,
                                                std::int64_t clientTimeStamp, const Text& guid,
                                                const Text& guiElementId, const Text& funnelId,
                                                const Text& details);
};

// Drops coreUserId from each event, and installId from those that have it in Builder.
// QuorrelGameStart thus loses one argument, from six to five, while QuorrelGameStart2 loses two,
// from eight to six.
class AutoCompletingBuilder {
public:
    static std::string QuorrelFunnel(std::int64_t clientTimestamp, const Text& funnelName,
                                     const Text& stepName, std::int32_t stepOrdinal,
                                     std::int64_t stepDuration, std::int64_t gameRoundId,
                                     const Text& extraInfo);
    // Only coreUserId is gone compared with Builder, as this event has no install id to fill in.
    static std::string QuorrelGameEnd(std::int32_t levelId, std::int64_t gameRoundId, std::int64_t seed,
                                      std::int64_t levelDefinitionId, std::int32_t gameEndReason,
                                      std::int32_t numReshuffles, std::int32_t levelDuration,
                                      const Text& extraInfo);
    static std::string QuorrelGameStart(std::int32_t levelId, std::int64_t gameRoundId, std::int64_t seed,
                                        std::int64_t levelDefinitionId, const Text& extraInfo);
    static std::string QuorrelGameStart2(std::int64_t clientTimeStamp, std::int32_t levelId,
                                         std::int64_t gameRoundId, std::int64_t seed,
                                         std::int64_t levelDefinitionId, const Text& extraInfo);
    // clientTimeStamp stays a parameter: it is not among the names EventJson.hpp lists for filling
    // in, so the caller supplies the time.
    static std::string QuorrelGameEnd2(std::int64_t clientTimeStamp, std::int32_t levelId,
                                       std::int64_t gameRoundId, std::int64_t seed,
                                       std::int64_t levelDefinitionId, std::int32_t gameEndReason,
                                       std::int32_t levelDuration, const Text& extraInfo);
    // The time and three names come before the numbered args, so arg1 is the fifth argument here
    // and the seventh in Builder.
    static std::string QuorrelCustomEvent(std::int64_t clientTimeStamp, const Text& eventName,
                                          const Text& triggerName, const Text& trackingVersion,
                                          const Text& arg1, const Text& arg2, const Text& arg3,
                                          const Text& arg4, const Text& arg5, const Text& arg6,
                                          const Text& arg7, const Text& arg8, const Text& arg9,
                                          const Text& arg10, const Text& arg11, const Text& arg12,
                                          const Text& arg13, const Text& arg14, const Text& arg15);
    static std::string QuorrelAppGuiShown(std::int64_t clientTimeStamp, const Text& guid,
                                          const Text& sourceScreen, const Text& funnelId,
                                          const Text& details);
    // Keeps the order guid, guiElementId, funnelId, details; these four texts are checked by
    // position only.
    static std::string QuorrelAppGuiInteraction(std::int64_t clientTimeStamp, const Text& guid,
                                                const Text& guiElementId, const Text& funnelId,
                                                const Text& details);
};

}  // namespace Vesk::QuorrelClient
