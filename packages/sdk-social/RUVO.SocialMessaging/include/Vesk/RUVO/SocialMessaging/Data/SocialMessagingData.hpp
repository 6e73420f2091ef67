/*
 * Defines both sides of the messaging boundary: plain C structs with a fixed layout, and generated
 * C++ records that mirror them. Outgoing messages and user ids go from record to twin, while
 * results and received messages come back from twin to record before a std::function callback sees
 * them. Calls go through the function table in the module block, with the module's state as first
 * argument. A twin's field order and its record's field table must change together. The layout
 * checks run wherever this header is included.
 */
#pragma once
// The social-messaging module's data: result codes, the C twins of its records, the native
// module block and the callback types. The records are generated from one field table each
// with the guilds package's record machinery (declared order drives equality, hash and
// marshaling).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "Vesk/RUVO/Guilds/Data/GuildsRecordMacros.hpp"

namespace Vesk::RUVO::SocialMessaging::Data {

using Text = Guilds::Data::Text;

// The fixed 32-bit underlying type matches the integer used in the result twin and in the native
// failure callback. The numbers cross the native boundary, so renumbering would change their
// meaning. A value outside 0 to 7 can still be held by the enum, so a switch should allow for
// codes without a name.
enum class SocialMessagingResultCode : std::int32_t {
    RUVO_SOCIAL_MESSAGING_RESULT_ALL_MESSAGES_SENT = 0,
    // A partial outcome: the result record carries separate id lists for the messages that
    // succeeded and those that failed.
    RUVO_SOCIAL_MESSAGING_RESULT_SOME_MESSAGES_FAILED = 1,
    RUVO_SOCIAL_MESSAGING_RESULT_INVALID_SESSION = 2,
    RUVO_SOCIAL_MESSAGING_RESULT_PARSE_ERROR = 3,
    RUVO_SOCIAL_MESSAGING_RESULT_INTERNAL_ERROR = 4,
    RUVO_SOCIAL_MESSAGING_RESULT_SERVER_ERROR = 5,
    RUVO_SOCIAL_MESSAGING_RESULT_BACKOFF_ENABLED_ERROR = 6,
    RUVO_SOCIAL_MESSAGING_RESULT_UNKNOWN_JSON_RPC_ERROR = 7,
};

// ---- C twins (the wire format with the native library) ----------------------------------

struct Marshaling_C_API_SocialMessagingCoreUserIds {
    // Points at the ids themselves, 8 bytes apart, and carries no length. The count beside it is
    // the only bound a reader has.
    std::int64_t* coreUserIds;
    // Sits at offset 8 and ends at 12; 4 bytes of padding bring the struct to 16, so that its
    // pointer stays aligned in arrays and when embedded.
    std::int32_t coreUserIdsCount;
};

// The pointer fills bytes 0 to 7 and the two integers follow at 8 and 12, so the 16 bytes contain
// no padding.
struct Marshaling_C_API_SocialMessagingMessageTypeProperties {
    const char* type;
    std::int32_t numberOfMessages;
    std::int32_t timeWindowInMinutes;
};

struct Marshaling_C_API_SocialMessagingMessageTypePropertiesList {
    // The elements are stored by value, 16 bytes apart: entry 2 starts 32 bytes after the first.
    Marshaling_C_API_SocialMessagingMessageTypeProperties* messageTypeProperties;
    std::int32_t messageTypePropertiesCount;
};

// Four 64-bit numbers fill bytes 0 to 31, then the two text pointers sit at 32 and 40, giving 48
// bytes. Consecutive messages in a received list are that far apart.
struct Marshaling_C_API_SocialMessagingReceivedMessage {
    std::int64_t id;
    std::int64_t toCoreUserId;
    std::int64_t fromCoreUserId;
    // Milliseconds, unlike the fetch interval, which is given in seconds.
    std::int64_t creationTimestampMs;
    const char* type;
    const char* content;
};

struct Marshaling_C_API_SocialMessagingReceivedMessages {
    Marshaling_C_API_SocialMessagingReceivedMessage* receivedMessages;
    std::int32_t receivedMessagesCount;
};

// Three pointers of identical type: exchanging two of them would leave the size at 24 and pass the
// check below, yet send the texts under the wrong meaning.
struct Marshaling_C_API_SocialMessagingSendMessage {
    const char* content;
    const char* messageType;
    const char* trackingType;
};

struct Marshaling_C_API_SocialMessagingSentMessageResult {
    // Ends at byte 4, but the next member holds a pointer and needs 8-byte alignment, so 4 bytes
    // of padding follow.
    std::int32_t result;
    // Both lists are embedded by value, at 8 and 24, so neither can be null as a whole. Absence of
    // ids has to show in the pointer and count inside.
    Marshaling_C_API_SocialMessagingCoreUserIds succeededMessageCoreUserIds;
    Marshaling_C_API_SocialMessagingCoreUserIds failedMessageCoreUserIds;
};

// These checks tie the twins to a layout with 8-byte pointers. With 4-byte pointers this struct
// would shrink to 8 bytes and the build would stop here.
static_assert(sizeof(Marshaling_C_API_SocialMessagingCoreUserIds) == 16);
static_assert(sizeof(Marshaling_C_API_SocialMessagingMessageTypeProperties) == 16);
static_assert(offsetof(Marshaling_C_API_SocialMessagingMessageTypeProperties, timeWindowInMinutes) == 12);
static_assert(sizeof(Marshaling_C_API_SocialMessagingMessageTypePropertiesList) == 16);
static_assert(sizeof(Marshaling_C_API_SocialMessagingReceivedMessage) == 48);
static_assert(offsetof(Marshaling_C_API_SocialMessagingReceivedMessage, content) == 40);
static_assert(sizeof(Marshaling_C_API_SocialMessagingReceivedMessages) == 16);
static_assert(sizeof(Marshaling_C_API_SocialMessagingSendMessage) == 24);
static_assert(sizeof(Marshaling_C_API_SocialMessagingSentMessageResult) == 40);
static_assert(offsetof(Marshaling_C_API_SocialMessagingSentMessageResult, succeededMessageCoreUserIds) == 8);
static_assert(offsetof(Marshaling_C_API_SocialMessagingSentMessageResult, failedMessageCoreUserIds) == 24);

// ---- records ----------------------------------------------------------------------------

#define SOCIAL_MESSAGING_CORE_USER_IDS_FIELDS(X) X(IDS, , CoreUserIds, coreUserIds)
// A table row gives the field's kind, its C++ type, its public name and its twin member name. IDS
// and TEXT rows leave the type slot empty, whereas VALUE, ENUM, LIST and NESTED rows fill it. A
// record used in a LIST or NESTED row is defined before the record that contains it, and new
// records should keep to that order.
GUILDS_LIST_RECORD(SocialMessagingCoreUserIds, SOCIAL_MESSAGING_CORE_USER_IDS_FIELDS)

#define SOCIAL_MESSAGING_MESSAGE_TYPE_PROPERTIES_FIELDS(X)                                   \
    X(TEXT, , Type, type) X(VALUE, std::int32_t, NumberOfMessages, numberOfMessages)         \
    X(VALUE, std::int32_t, TimeWindowInMinutes, timeWindowInMinutes)
GUILDS_RECORD(SocialMessagingMessageTypeProperties, SOCIAL_MESSAGING_MESSAGE_TYPE_PROPERTIES_FIELDS)

#define SOCIAL_MESSAGING_MESSAGE_TYPE_PROPERTIES_LIST_FIELDS(X) \
    X(LIST, SocialMessagingMessageTypeProperties, MessageTypeProperties, messageTypeProperties)
GUILDS_LIST_RECORD(SocialMessagingMessageTypePropertiesList, SOCIAL_MESSAGING_MESSAGE_TYPE_PROPERTIES_LIST_FIELDS)

#define SOCIAL_MESSAGING_RECEIVED_MESSAGE_FIELDS(X)                                               \
    X(VALUE, std::int64_t, Id, id) X(VALUE, std::int64_t, ToCoreUserId, toCoreUserId)            \
    X(VALUE, std::int64_t, FromCoreUserId, fromCoreUserId)                                        \
    X(VALUE, std::int64_t, CreationTimestampMs, creationTimestampMs) X(TEXT, , Type, type)        \
    X(TEXT, , Content, content)
GUILDS_RECORD(SocialMessagingReceivedMessage, SOCIAL_MESSAGING_RECEIVED_MESSAGE_FIELDS)

#define SOCIAL_MESSAGING_RECEIVED_MESSAGES_FIELDS(X) \
    X(LIST, SocialMessagingReceivedMessage, ReceivedMessages, receivedMessages)
GUILDS_LIST_RECORD(SocialMessagingReceivedMessages, SOCIAL_MESSAGING_RECEIVED_MESSAGES_FIELDS)

#define SOCIAL_MESSAGING_SEND_MESSAGE_FIELDS(X) \
    X(TEXT, , Content, content) X(TEXT, , MessageType, messageType) X(TEXT, , TrackingType, trackingType)
GUILDS_RECORD(SocialMessagingSendMessage, SOCIAL_MESSAGING_SEND_MESSAGE_FIELDS)

#define SOCIAL_MESSAGING_SENT_MESSAGE_RESULT_FIELDS(X)                                            \
    X(ENUM, SocialMessagingResultCode, Result, result)                                           \
    X(NESTED, SocialMessagingCoreUserIds, SucceededMessageCoreUserIds, succeededMessageCoreUserIds) \
    X(NESTED, SocialMessagingCoreUserIds, FailedMessageCoreUserIds, failedMessageCoreUserIds)
GUILDS_RECORD(SocialMessagingSentMessageResult, SOCIAL_MESSAGING_SENT_MESSAGE_RESULT_FIELDS)

// ---- callback types ---------------------------------------------------------------------

using Marshaling_C_API_SocialMessagingSentMessageCallback = void (*)(const Marshaling_C_API_SocialMessagingSentMessageResult* result,
                                                                     void* userData);
using Marshaling_C_API_SocialMessagingReceivedMessagesCallback =
    void (*)(const Marshaling_C_API_SocialMessagingReceivedMessages* messages, void* userData);
using Marshaling_C_API_SocialMessagingMessageTypePropertiesCallback =
    void (*)(const Marshaling_C_API_SocialMessagingMessageTypePropertiesList* propertiesList, void* userData);
using Marshaling_C_API_SocialMessagingFailureCallback = void (*)(std::int32_t result, void* userData);

using SocialMessagingSentMessageCallback = std::function<void(std::shared_ptr<SocialMessagingSentMessageResult> result)>;
using SocialMessagingReceivedMessagesCallback = std::function<void(std::shared_ptr<SocialMessagingReceivedMessages> messages)>;
using SocialMessagingMessageTypePropertiesCallback =
    std::function<void(std::shared_ptr<SocialMessagingMessageTypePropertiesList> propertiesList)>;
using SocialMessagingFailureCallback = std::function<void(SocialMessagingResultCode result)>;

// ---- native module block ----------------------------------------------------------------

struct SocialMessagingState {
    // The native functions receive both pointers as a 16-byte copy of the state, so reassigning a
    // pointer in that copy leaves the caller's struct unchanged.
    void* impl;
    void* internalRuvoData;
};

using SocialMessagingSendMessageDelegate = std::int64_t (*)(SocialMessagingState state,
                                                            const Marshaling_C_API_SocialMessagingSendMessage* message,
                                                            const Marshaling_C_API_SocialMessagingCoreUserIds* toCoreUserIds,
                                                            Marshaling_C_API_SocialMessagingSentMessageCallback onResponse,
                                                            void* userData);
using SocialMessagingScheduleMessageFetcherDelegate = std::int64_t (*)(SocialMessagingState state,
                                                                       Marshaling_C_API_SocialMessagingReceivedMessagesCallback onSuccess,
                                                                       Marshaling_C_API_SocialMessagingFailureCallback onFailure,
                                                                       std::int64_t fetchIntervalSeconds, void* userData);
using SocialMessagingCancelMessageFetcherDelegate = void (*)(SocialMessagingState state);
using SocialMessagingFetchMessagesDelegate = std::int64_t (*)(SocialMessagingState state,
                                                              Marshaling_C_API_SocialMessagingReceivedMessagesCallback onSuccess,
                                                              Marshaling_C_API_SocialMessagingFailureCallback onFailure,
                                                              void* userData);
using SocialMessagingRequestMessageTypePropertiesDelegate =
    std::int64_t (*)(SocialMessagingState state, Marshaling_C_API_SocialMessagingMessageTypePropertiesCallback onSuccess,
                     Marshaling_C_API_SocialMessagingFailureCallback onFailure, void* userData);

// The order of the entries is part of the binary contract, since a call finds its function by
// offset alone. With 8 bytes per pointer, fetch_messages lies at 24 in this table and at 16 + 24 =
// 40 in the module block. The size checks cannot notice two swapped entries.
struct SocialMessagingApi {
    SocialMessagingSendMessageDelegate send_message;
    SocialMessagingScheduleMessageFetcherDelegate schedule_message_fetcher;
    // The one entry without userData or a return value: it registers no callback and reports
    // nothing back.
    SocialMessagingCancelMessageFetcherDelegate cancel_message_fetcher;
    SocialMessagingFetchMessagesDelegate fetch_messages;
    SocialMessagingRequestMessageTypePropertiesDelegate request_message_type_properties;
};

// State comes first and takes 16 bytes, the table adds 40, and the block totals 56. A new function
// pointer would raise the table and the block by 8 each.
struct SocialMessagingModule {
    SocialMessagingState state;
    SocialMessagingApi api;
};

static_assert(sizeof(SocialMessagingState) == 16);
static_assert(sizeof(SocialMessagingApi) == 40);
static_assert(sizeof(SocialMessagingModule) == 56);
// Confirms that the table begins directly after the state, with no gap.
static_assert(offsetof(SocialMessagingModule, api) == 16);

}  // namespace Vesk::RUVO::SocialMessaging::Data
