/*
 * Builds JSON event text for item transactions, failed transactions, delivery errors and delivery
 * health figures, all under the category Economy. Each method lists its values in a fixed order,
 * adds a fill list of the same length and passes both through Make to JsonUtil::CreateEventJson.
 * The transaction events have just the Builder form here, where the caller gives the user id; the
 * error and health events also have an AutoCompletingBuilder form that marks slot 0 to be filled
 * with it. None of these events has an install id, so slot 1 is an ordinary value throughout.
 */
#include "Vesk/ItemDelivererClient/ItemDelivererClient.hpp"

namespace Vesk::ItemDelivererClient {

using Vesk::Tracking::AutoFill;
using Vesk::Tracking::EventValue;
using Vesk::Tracking::EventValues;
using Vesk::Tracking::NullFill;

namespace {

// Wraps the single category in a list, because CreateEventJson takes categories as EventValues.
// The std::nullopt means no debug group is given. As the lengths of parameters and fill are not
// compared here, each caller has to keep its count in step with its list.
std::string Make(std::int32_t id, const char* category, EventValues parameters, EventValues fill) {
    return JsonUtil::CreateEventJson(id, parameters, fill, EventValues{EventValue(category)}, std::nullopt);
}

}  // namespace

// Many neighbouring arguments share a type, for example amount, balance, durationSeconds,
// itemLevel and gameFeatureId, which are five 64-bit integers in a row. Swapping two of them
// compiles without complaint, so calls should be checked against this order.
std::string Builder::AppItemTransaction6(
    std::int64_t coreUserId, std::int64_t senderCoreUserId, std::int64_t itemType, const Text& itemPayload,
    std::int64_t amount, std::int64_t balance, std::int64_t durationSeconds, std::int64_t itemLevel,
    std::int64_t gameFeatureId, const Text& gameFeatureDetails, const Text& placement,
    const Text& gameFunnelId, const Text& progression, std::int64_t gameRoundId, std::int64_t transactionType,
    std::int64_t transactionSubType, const Text& transactionRef, const Text& productId,
    const Text& productVersionId, const Text& details, const Text& buildString, const Text& clientDeliveryId,
    const Text& serverDeliveryId, std::int64_t gameFeatureProgress) {
    // The values fill slots 0 to 23 in the order of the signature. clientDeliveryId,
    // serverDeliveryId and gameFeatureProgress are the last three, in slots 21 to 23.
    return Make(
        10030007, "Economy",
        EventValues{
            EventValue(coreUserId),         EventValue(senderCoreUserId), EventValue(itemType),
            EventValue(itemPayload),        EventValue(amount),           EventValue(balance),
            EventValue(durationSeconds),    EventValue(itemLevel),        EventValue(gameFeatureId),
            EventValue(gameFeatureDetails), EventValue(placement),        EventValue(gameFunnelId),
            EventValue(progression),        EventValue(gameRoundId),      EventValue(transactionType),
            EventValue(transactionSubType), EventValue(transactionRef),   EventValue(productId),
            EventValue(productVersionId),   EventValue(details),          EventValue(buildString),
            EventValue(clientDeliveryId),   EventValue(serverDeliveryId), EventValue(gameFeatureProgress)},
        NullFill(24));
}

// Follows AppItemTransaction6 up to buildString in slot 20, then inserts errorMessage at slot 21.
// The two delivery ids and gameFeatureProgress therefore move one place later, to slots 22 to 24.
std::string Builder::AppFailedItemTransaction1(
    std::int64_t coreUserId, std::int64_t senderCoreUserId, std::int64_t itemType, const Text& itemPayload,
    std::int64_t amount, std::int64_t balance, std::int64_t durationSeconds, std::int64_t itemLevel,
    std::int64_t gameFeatureId, const Text& gameFeatureDetails, const Text& placement,
    const Text& gameFunnelId, const Text& progression, std::int64_t gameRoundId, std::int64_t transactionType,
    std::int64_t transactionSubType, const Text& transactionRef, const Text& productId,
    const Text& productVersionId, const Text& details, const Text& buildString, const Text& errorMessage,
    const Text& clientDeliveryId, const Text& serverDeliveryId, std::int64_t gameFeatureProgress) {
    // The inserted errorMessage makes 25 values, so the count is one more than for
    // AppItemTransaction6. The separate id tells a reader which of the two layouts applies.
    return Make(
        10030008, "Economy",
        EventValues{
            EventValue(coreUserId),         EventValue(senderCoreUserId), EventValue(itemType),
            EventValue(itemPayload),        EventValue(amount),           EventValue(balance),
            EventValue(durationSeconds),    EventValue(itemLevel),        EventValue(gameFeatureId),
            EventValue(gameFeatureDetails), EventValue(placement),        EventValue(gameFunnelId),
            EventValue(progression),        EventValue(gameRoundId),      EventValue(transactionType),
            EventValue(transactionSubType), EventValue(transactionRef),   EventValue(productId),
            EventValue(productVersionId),   EventValue(details),          EventValue(buildString),
            EventValue(errorMessage),       EventValue(clientDeliveryId), EventValue(serverDeliveryId),
            EventValue(gameFeatureProgress)},
        NullFill(25));
}

// Differs from AppFailedItemTransaction1 in its event id and in the type of errorMessage, which is
// a 64-bit integer here and Text there. Every other argument has the same type and place.
std::string Builder::AppFailedItemTransaction2(
    std::int64_t coreUserId, std::int64_t senderCoreUserId, std::int64_t itemType, const Text& itemPayload,
    std::int64_t amount, std::int64_t balance, std::int64_t durationSeconds, std::int64_t itemLevel,
    std::int64_t gameFeatureId, const Text& gameFeatureDetails, const Text& placement,
    const Text& gameFunnelId, const Text& progression, std::int64_t gameRoundId, std::int64_t transactionType,
    std::int64_t transactionSubType, const Text& transactionRef, const Text& productId,
    const Text& productVersionId, const Text& details, const Text& buildString, std::int64_t errorMessage,
    const Text& clientDeliveryId, const Text& serverDeliveryId, std::int64_t gameFeatureProgress) {
    // Slot 21 is written as a number under this id and as text under 10030008, so the two ids
    // cannot be exchanged even though both layouts have 25 slots.
    return Make(
        10030010, "Economy",
        EventValues{
            EventValue(coreUserId),         EventValue(senderCoreUserId), EventValue(itemType),
            EventValue(itemPayload),        EventValue(amount),           EventValue(balance),
            EventValue(durationSeconds),    EventValue(itemLevel),        EventValue(gameFeatureId),
            EventValue(gameFeatureDetails), EventValue(placement),        EventValue(gameFunnelId),
            EventValue(progression),        EventValue(gameRoundId),      EventValue(transactionType),
            EventValue(transactionSubType), EventValue(transactionRef),   EventValue(productId),
            EventValue(productVersionId),   EventValue(details),          EventValue(buildString),
            EventValue(errorMessage),       EventValue(clientDeliveryId), EventValue(serverDeliveryId),
            EventValue(gameFeatureProgress)},
        NullFill(25));
}

// errorAsJson is passed as an ordinary Text value. EventJsonWriter writes string values quoted and
// escaped, so JSON given here ends up as a string inside the event and not as a nested object.
std::string Builder::AppItemDelivererError(std::int64_t coreUserId, const Text& clientDeliveryId,
                                           std::int32_t trackingErrorReason, const Text& errorAsJson) {
    // Four values, with the user id given by the caller, so none of the four fill entries is
    // marked.
    return Make(10030011, "Economy",
                EventValues{EventValue(coreUserId), EventValue(clientDeliveryId),
                            EventValue(trackingErrorReason), EventValue(errorAsJson)},
                NullFill(4));
}

// Leaves out only the user id, so three arguments become four values and each lands one slot after
// its place in the signature.
std::string AutoCompletingBuilder::AppItemDelivererError(const Text& clientDeliveryId,
                                                         std::int32_t trackingErrorReason,
                                                         const Text& errorAsJson) {
    // The false matters: slot 1 holds clientDeliveryId, and passing true would mark it with
    // FillInstallId. AutoFill(4, false) sets fill[0] alone and leaves slots 1 to 3 at their
    // default.
    return Make(10030011, "Economy",
                EventValues{EventValue(std::int32_t{0}), EventValue(clientDeliveryId),
                            EventValue(trackingErrorReason), EventValue(errorAsJson)},
                AutoFill(4, false));
}

// The six figures after the user id are all 32-bit integers, so only their order separates them:
// interval, disk writes, time spent writing, then pending, finished and started deliveries. They
// are sent as given, with no totals or rates worked out here.
std::string Builder::AppItemDelivererHealthMonitor(std::int64_t coreUserId, std::int32_t msInterval,
                                                   std::int32_t writesToDisk, std::int32_t msSpentWriting,
                                                   std::int32_t pendingDeliveries,
                                                   std::int32_t finishedDeliveries,
                                                   std::int32_t deliveriesStarted) {
    // The figures take slots 1 to 6. Together with the user id they make the seven entries asked
    // of NullFill.
    return Make(10030012, "Economy",
                EventValues{EventValue(coreUserId), EventValue(msInterval), EventValue(writesToDisk),
                            EventValue(msSpentWriting), EventValue(pendingDeliveries),
                            EventValue(finishedDeliveries), EventValue(deliveriesStarted)},
                NullFill(7));
}

// The order of the figures must stay equal to the Builder form, because both send event 10030012
// and a reader cannot tell from the id which form produced it.
std::string AutoCompletingBuilder::AppItemDelivererHealthMonitor(
    std::int32_t msInterval, std::int32_t writesToDisk, std::int32_t msSpentWriting,
    std::int32_t pendingDeliveries, std::int32_t finishedDeliveries, std::int32_t deliveriesStarted) {
    // As in the delivery error event, false keeps slot 1 unmarked, since it holds msInterval here.
    return Make(10030012, "Economy",
                EventValues{EventValue(std::int32_t{0}), EventValue(msInterval), EventValue(writesToDisk),
                            EventValue(msSpentWriting), EventValue(pendingDeliveries),
                            EventValue(finishedDeliveries), EventValue(deliveriesStarted)},
                AutoFill(7, false));
}

}  // namespace Vesk::ItemDelivererClient
