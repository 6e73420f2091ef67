/*
 * Declares functions that build the text of item-delivery events: completed and failed
 * transactions, deliverer errors and health counters. Builder takes the core user id from the
 * caller for each event. AutoCompletingBuilder leaves it out and covers only the error and health
 * events, so transactions have to go through Builder. JsonUtil selects the layout that can carry
 * categories and a debug group.
 */
#pragma once
// Generated tracking-event catalogue: one builder per event, returning the event text.
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/Tracking/EventJson.hpp"

namespace Vesk::ItemDelivererClient {

using Text = std::optional<std::string>;

// Makes the protected creator with categories callable from outside the class hierarchy, and so
// settles which of the two layouts this catalogue uses.
class JsonUtil : public Vesk::Tracking::EventJsonWriter {
public:
    // The three lists share one type, so their order is not checked by the compiler: params first,
    // then fill, then category, although category comes before params in the text.
    static std::string CreateEventJson(std::int32_t id, const Vesk::Tracking::EventValues& parameters,
                                       const Vesk::Tracking::EventValues& autoCompleteTypes,
                                       const Vesk::Tracking::EventValues& categories,
                                       const std::optional<std::string>& debugGroup) {
        return CreateEventJsonWithCategory(id, parameters, autoCompleteTypes, categories, debugGroup);
    }
};

// No event here takes an install id, so coreUserId is the only value its auto-completing
// counterpart can drop.
class Builder {
public:
    // itemType is an int64, so a scoped enum such as QuorrelItemType has to be cast before it is
    // passed; QuorrelCurrency then gives 112001. Many neighbours are int64 too, which lets amount
    // and balance be swapped unnoticed.
    static std::string AppItemTransaction6(
        std::int64_t coreUserId, std::int64_t senderCoreUserId, std::int64_t itemType,
        const Text& itemPayload, std::int64_t amount, std::int64_t balance, std::int64_t durationSeconds,
        std::int64_t itemLevel, std::int64_t gameFeatureId, const Text& gameFeatureDetails,
        const Text& placement, const Text& gameFunnelId, const Text& progression, std::int64_t gameRoundId,
        std::int64_t transactionType, std::int64_t transactionSubType, const Text& transactionRef,
        const Text& productId, const Text& productVersionId, const Text& details, const Text& buildString,
        const Text& clientDeliveryId, const Text& serverDeliveryId, std::int64_t gameFeatureProgress);
    // Takes the parameters of AppItemTransaction6 in the same order, with errorMessage inserted
    // between buildString and clientDeliveryId.
    static std::string AppFailedItemTransaction1(
        std::int64_t coreUserId, std::int64_t senderCoreUserId, std::int64_t itemType,
        const Text& itemPayload, std::int64_t amount, std::int64_t balance, std::int64_t durationSeconds,
        std::int64_t itemLevel, std::int64_t gameFeatureId, const Text& gameFeatureDetails,
        const Text& placement, const Text& gameFunnelId, const Text& progression, std::int64_t gameRoundId,
        std::int64_t transactionType, std::int64_t transactionSubType, const Text& transactionRef,
        const Text& productId, const Text& productVersionId, const Text& details, const Text& buildString,
        const Text& errorMessage, const Text& clientDeliveryId, const Text& serverDeliveryId,
        std::int64_t gameFeatureProgress);
    // Differs from AppFailedItemTransaction1 only in errorMessage, which is an int64 here, so a
    // message text does not compile.
    static std::string AppFailedItemTransaction2(
        std::int64_t coreUserId, std::int64_t senderCoreUserId, std::int64_t itemType,
        const Text& itemPayload, std::int64_t amount, std::int64_t balance, std::int64_t durationSeconds,
        std::int64_t itemLevel, std::int64_t gameFeatureId, const Text& gameFeatureDetails,
        const Text& placement, const Text& gameFunnelId, const Text& progression, std::int64_t gameRoundId,
        std::int64_t transactionType, std::int64_t transactionSubType, const Text& transactionRef,
        const Text& productId, const Text& productVersionId, const Text& details, const Text& buildString,
        std::int64_t errorMessage, const Text& clientDeliveryId, const Text& serverDeliveryId,
        std::int64_t gameFeatureProgress);
    static std::string AppItemDelivererError(std::int64_t coreUserId, const Text& clientDeliveryId,
                                             std::int32_t trackingErrorReason, const Text& errorAsJson);
    // The six values after the user id are all int32, so only their position separates counts from
    // times.
    static std::string AppItemDelivererHealthMonitor(std::int64_t coreUserId, std::int32_t msInterval,
                                                     std::int32_t writesToDisk, std::int32_t msSpentWriting,
                                                     std::int32_t pendingDeliveries,
                                                     std::int32_t finishedDeliveries,
                                                     std::int32_t deliveriesStarted);
};

// Both functions drop just coreUserId; the remaining parameters keep the order they have in
// Builder.
class AutoCompletingBuilder {
public:
    static std::string AppItemDelivererError(const Text& clientDeliveryId, std::int32_t trackingErrorReason,
                                             const Text& errorAsJson);
    static std::string AppItemDelivererHealthMonitor(std::int32_t msInterval, std::int32_t writesToDisk,
                                                     std::int32_t msSpentWriting,
                                                     std::int32_t pendingDeliveries,
                                                     std::int32_t finishedDeliveries,
                                                     std::int32_t deliveriesStarted);
};

}  // namespace Vesk::ItemDelivererClient
