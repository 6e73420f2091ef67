/*
 * Defines both sides of a conversion between the native library's C structs and the C++ records
 * that callers see. Incoming data is an outer struct with a pointer and a count, whose elements
 * hold text pointers and, for players, a nested array of picture URLs; the field tables name the
 * same members so that the record machinery can reach them. Calls go the other way through the
 * function table in FriendshipModule, whose entries take FriendshipState as their first argument.
 * Compile-time assertions pin the sizes and key offsets of both layouts, since they must agree
 * with the native side byte for byte.
 */
#pragma once
// The friendship module's data: enumerations, the C twins of its records, the records
// themselves (generated from one field table each with the guilds package's record
// machinery), the callback types and the native module block with its 22-entry table.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "Vesk/RUVO/Guilds/Data/GuildsRecordMacros.hpp"

namespace Vesk::RUVO::Friendship::Data {

using Text = Guilds::Data::Text;

// The native library reports these as plain 32-bit numbers and FailureEntry casts them straight to
// this type, so the values are a shared contract: a code inserted in the middle would shift the
// meaning of the later ones. The fixed underlying type lets a number outside 0 to 17 pass through
// the cast unchanged, so a switch over the codes needs a default branch.
enum class FriendshipResultCode : std::int32_t {
    RUVO_FRIENDSHIP_RESULT_OK = 0,
    RUVO_FRIENDSHIP_RESULT_ACCEPTED = 1,
    RUVO_FRIENDSHIP_RESULT_NOT_FOUND = 2,
    RUVO_FRIENDSHIP_RESULT_NOT_ALLOWED = 3,
    RUVO_FRIENDSHIP_RESULT_ALREADY_FRIENDS = 4,
    RUVO_FRIENDSHIP_RESULT_ALREADY_SENT = 5,
    RUVO_FRIENDSHIP_RESULT_NOT_FRIENDS = 6,
    RUVO_FRIENDSHIP_RESULT_TOO_MANY_INVITES_SENT = 7,
    RUVO_FRIENDSHIP_RESULT_TOO_MANY_INVITES_RECEIVED = 8,
    RUVO_FRIENDSHIP_RESULT_INVALID_PARAMETERS = 9,
    RUVO_FRIENDSHIP_RESULT_INVALID_SESSION = 10,
    RUVO_FRIENDSHIP_RESULT_UNKNOWN = 11,
    RUVO_FRIENDSHIP_RESULT_PARSE_ERROR = 12,
    RUVO_FRIENDSHIP_RESULT_INTERNAL_ERROR = 13,
    RUVO_FRIENDSHIP_RESULT_INTERNAL_SERVER_ERROR = 14,
    RUVO_FRIENDSHIP_RESULT_SERVER_ERROR = 15,
    RUVO_FRIENDSHIP_RESULT_BACKOFF_ENABLED_ERROR = 16,
    RUVO_FRIENDSHIP_RESULT_UNKNOWN_JSON_RPC_ERROR = 17,
};

// Used in both directions: passed by value to the invite getters and requests, and read back from
// the statusId of an invite. Zero means pending, not absent, so a zero-filled invite would read as
// pending; the value for none is 3.
enum class FriendshipInviteStatus : std::int32_t {
    RUVO_FRIENDSHIP_INVITE_STATUS_PENDING = 0,
    RUVO_FRIENDSHIP_INVITE_STATUS_ACCEPTED = 1,
    RUVO_FRIENDSHIP_INVITE_STATUS_REJECTED = 2,
    RUVO_FRIENDSHIP_INVITE_STATUS_NONE = 3,
};

// Passed by value to get_friends and request_friends. The explicit int32_t base fixes its width at
// four bytes in those signatures.
enum class FriendshipFriendOrder : std::int32_t {
    ALPHABETICAL = 0,
    FRIENDS_SINCE_DATE = 1,
    LAST_SIGN_IN_DATE = 2,
};

// ---- C twins (the wire format with the native library; their field order is their own) --

struct Marshaling_C_API_FriendshipPictureUrl {
    // The spelling is repeated in the field table row for URL, so the two have to be renamed
    // together.
    const char* uRL;
};

// Travels from the caller to the native library, as a contiguous array whose count is a separate
// argument. The string it points to has to stay alive for the length of that call.
struct Marshaling_C_API_FriendshipImageSize {
    const char* imageSize;
};

// An outgoing element like the image size. Two pointers make 16 bytes, so in an array the third
// parameter starts at byte 32.
struct Marshaling_C_API_FriendshipSearchParam {
    const char* key;
    const char* value;
};

// The picture URLs lie outside this struct: pictureUrls points to pictureUrlsCount elements of 8
// bytes each, so three URLs take a separate block of 24 bytes, plus their text.
struct Marshaling_C_API_FriendshipFriend {
    std::int64_t coreUserId;
    const char* name;
    Marshaling_C_API_FriendshipPictureUrl* pictureUrls;
    // Sits at offset 24 and takes four bytes. The pointer after it needs 8-byte alignment, so
    // bytes 28 to 31 are padding and country starts at 32.
    std::int32_t pictureUrlsCount;
    const char* country;
    const char* language;
    const char* source;
    std::int64_t lastSignInTimestampMs;
    std::int64_t friendsSinceTimestampMs;
};

// Has the same first eight fields as the friend twin, in the same order, but no
// friendsSinceTimestampMs. An array of these therefore steps by 64 bytes and not 72, and must not
// be walked as an array of friends.
struct Marshaling_C_API_FriendshipRecommendedPlayer {
    std::int64_t coreUserId;
    const char* name;
    Marshaling_C_API_FriendshipPictureUrl* pictureUrls;
    std::int32_t pictureUrlsCount;
    const char* country;
    const char* language;
    const char* source;
    std::int64_t lastSignInTimestampMs;
};

// Has a single text pointer and no nested array, so reading a list of invites means following the
// array and one string per element.
struct Marshaling_C_API_FriendshipInvite {
    std::int64_t id;
    std::int64_t fromCoreUserId;
    std::int64_t toCoreUserId;
    const char* source;
    // A raw number here; the ENUM row of the field table gives it the type FriendshipInviteStatus
    // in the record. It shares one 8-byte slot with the next field, so the timestamp follows at
    // offset 40 without padding.
    std::int32_t statusId;
    std::int32_t sourceVeskAppId;
    std::int64_t creationTimestampMs;
    std::uint8_t canExpire;  // one-byte boolean: any non-zero byte reads as true
};

// Returned by get_friends and also passed to the friends callback. An answer from the getter goes
// back to delete_friends as a whole, so its elements are not freed one by one on this side.
struct Marshaling_C_API_FriendshipFriends {
    Marshaling_C_API_FriendshipFriend* friends;
    std::int32_t friendsCount;
};

// Serves sent and received invites alike. Nothing in the struct says which list it is, so that is
// known from the call or callback that delivered it.
struct Marshaling_C_API_FriendshipInvites {
    Marshaling_C_API_FriendshipInvite* invites;
    std::int32_t invitesCount;
};

// Follows the same pointer and count shape as the two lists above, with elements of 64 bytes.
struct Marshaling_C_API_FriendshipRecommendedPlayers {
    Marshaling_C_API_FriendshipRecommendedPlayer* recommendedPlayers;
    std::int32_t recommendedPlayersCount;
};

// These numbers rest on 8-byte pointers, so a build with 4-byte pointers stops here. The friend
// twin fills nine slots of 8 bytes, the count and its padding sharing one: 9 * 8 = 72.
static_assert(sizeof(Marshaling_C_API_FriendshipFriend) == 72);
static_assert(offsetof(Marshaling_C_API_FriendshipFriend, pictureUrlsCount) == 24);
static_assert(offsetof(Marshaling_C_API_FriendshipFriend, country) == 32);
static_assert(offsetof(Marshaling_C_API_FriendshipFriend, friendsSinceTimestampMs) == 64);
// One slot fewer than a friend gives 8 * 8 = 64, with the last field at 7 * 8 = 56.
static_assert(sizeof(Marshaling_C_API_FriendshipRecommendedPlayer) == 64);
static_assert(offsetof(Marshaling_C_API_FriendshipRecommendedPlayer, lastSignInTimestampMs) == 56);
// Bytes 0 to 31 hold three ids and the source pointer, 32 to 39 the two 32-bit fields, 40 to 47
// the timestamp, and byte 48 canExpire. Seven bytes of padding bring the size to 56, which keeps
// the next array element aligned to 8.
static_assert(sizeof(Marshaling_C_API_FriendshipInvite) == 56);
static_assert(offsetof(Marshaling_C_API_FriendshipInvite, statusId) == 32);
static_assert(offsetof(Marshaling_C_API_FriendshipInvite, sourceVeskAppId) == 36);
static_assert(offsetof(Marshaling_C_API_FriendshipInvite, canExpire) == 48);
// A pointer of 8 bytes, a count of 4 and 4 bytes of padding at the end make 16 for each of the
// three lists.
static_assert(sizeof(Marshaling_C_API_FriendshipFriends) == 16);
static_assert(sizeof(Marshaling_C_API_FriendshipInvites) == 16);
static_assert(sizeof(Marshaling_C_API_FriendshipRecommendedPlayers) == 16);
static_assert(sizeof(Marshaling_C_API_FriendshipPictureUrl) == 8);
static_assert(sizeof(Marshaling_C_API_FriendshipImageSize) == 8);
static_assert(sizeof(Marshaling_C_API_FriendshipSearchParam) == 16);

// ---- records (declared order, which equality, hash and marshaling follow) ---------------

#define FRIENDSHIP_PICTURE_URL_FIELDS(X) X(TEXT, , URL, uRL)
// TEXT and BOOL rows leave the type slot blank, while VALUE, ENUM and LIST rows name a type there.
// A table may order its fields differently from the twin: PictureUrls closes the friend table but
// is the third member of the C struct, and array counts have no row of their own. Moving a row
// changes the order of the record and leaves the C layout alone.
GUILDS_RECORD(FriendshipPictureUrl, FRIENDSHIP_PICTURE_URL_FIELDS)

#define FRIENDSHIP_IMAGE_SIZE_FIELDS(X) X(TEXT, , ImageSize, imageSize)
GUILDS_RECORD(FriendshipImageSize, FRIENDSHIP_IMAGE_SIZE_FIELDS)

#define FRIENDSHIP_SEARCH_PARAM_FIELDS(X) X(TEXT, , Key, key) X(TEXT, , Value, value)
GUILDS_RECORD(FriendshipSearchParam, FRIENDSHIP_SEARCH_PARAM_FIELDS)

#define FRIENDSHIP_FRIEND_FIELDS(X)                                                                \
    X(VALUE, std::int64_t, CoreUserId, coreUserId) X(TEXT, , Name, name) X(TEXT, , Country, country) \
    X(TEXT, , Language, language) X(TEXT, , Source, source)                                        \
    X(VALUE, std::int64_t, LastSignInTimestampMs, lastSignInTimestampMs)                           \
    X(VALUE, std::int64_t, FriendsSinceTimestampMs, friendsSinceTimestampMs)                       \
    X(LIST, FriendshipPictureUrl, PictureUrls, pictureUrls)
GUILDS_RECORD(FriendshipFriend, FRIENDSHIP_FRIEND_FIELDS)

#define FRIENDSHIP_FRIENDS_FIELDS(X) X(LIST, FriendshipFriend, Friends, friends)
GUILDS_LIST_RECORD(FriendshipFriends, FRIENDSHIP_FRIENDS_FIELDS)

#define FRIENDSHIP_INVITE_FIELDS(X)                                                                \
    X(VALUE, std::int64_t, Id, id) X(VALUE, std::int64_t, FromCoreUserId, fromCoreUserId)         \
    X(VALUE, std::int64_t, ToCoreUserId, toCoreUserId) X(TEXT, , Source, source)                   \
    X(ENUM, FriendshipInviteStatus, StatusId, statusId)                                            \
    X(VALUE, std::int32_t, SourceVeskAppId, sourceVeskAppId)                                       \
    X(VALUE, std::int64_t, CreationTimestampMs, creationTimestampMs) X(BOOL, , CanExpire, canExpire)
GUILDS_RECORD(FriendshipInvite, FRIENDSHIP_INVITE_FIELDS)

#define FRIENDSHIP_INVITES_FIELDS(X) X(LIST, FriendshipInvite, Invites, invites)
GUILDS_LIST_RECORD(FriendshipInvites, FRIENDSHIP_INVITES_FIELDS)

#define FRIENDSHIP_RECOMMENDED_PLAYER_FIELDS(X)                                                    \
    X(VALUE, std::int64_t, CoreUserId, coreUserId) X(TEXT, , Name, name) X(TEXT, , Country, country) \
    X(TEXT, , Language, language) X(TEXT, , Source, source)                                        \
    X(VALUE, std::int64_t, LastSignInTimestampMs, lastSignInTimestampMs)                           \
    X(LIST, FriendshipPictureUrl, PictureUrls, pictureUrls)
GUILDS_RECORD(FriendshipRecommendedPlayer, FRIENDSHIP_RECOMMENDED_PLAYER_FIELDS)

#define FRIENDSHIP_RECOMMENDED_PLAYERS_FIELDS(X) \
    X(LIST, FriendshipRecommendedPlayer, RecommendedPlayers, recommendedPlayers)
GUILDS_LIST_RECORD(FriendshipRecommendedPlayers, FRIENDSHIP_RECOMMENDED_PLAYERS_FIELDS)

// ---- callback types ---------------------------------------------------------------------

using FriendshipSuccessCallback = std::function<void()>;
using FriendshipFailureCallback = std::function<void(FriendshipResultCode result)>;
using FriendshipInvitesCallback = std::function<void(std::shared_ptr<FriendshipInvites> invites)>;
using FriendshipFriendsCallback = std::function<void(std::shared_ptr<FriendshipFriends> friends)>;
using FriendshipRecommendedPlayersCallback = std::function<void(std::shared_ptr<FriendshipRecommendedPlayers> recommendedPlayers)>;

using Marshaling_C_API_FriendshipSuccessCallback = void (*)(void* userData);
using Marshaling_C_API_FriendshipFailureCallback = void (*)(std::int32_t result, void* userData);
using Marshaling_C_API_FriendshipInvitesCallback = void (*)(const Marshaling_C_API_FriendshipInvites* invites, void* userData);
using Marshaling_C_API_FriendshipFriendsCallback = void (*)(const Marshaling_C_API_FriendshipFriends* friends, void* userData);
using Marshaling_C_API_FriendshipRecommendedPlayersCallback =
    void (*)(const Marshaling_C_API_FriendshipRecommendedPlayers* recommendedPlayers, void* userData);

// ---- native module block ----------------------------------------------------------------

struct FriendshipState {
    // Both pointers are opaque to the wrapper, which copies them into native calls without looking
    // inside.
    void* impl;
    void* internalRuvoData;
};

// Where an entry takes callbacks: the success or payload callback, the failure callback, userData.
#define FRIENDSHIP_CALLBACKS(First) First onSuccess, Marshaling_C_API_FriendshipFailureCallback onFailure, void* userData

using FriendshipSendInviteDelegate = std::int64_t (*)(FriendshipState, std::int64_t toCoreUserId, const char* source,
                                                      FRIENDSHIP_CALLBACKS(Marshaling_C_API_FriendshipSuccessCallback));
using FriendshipCancelInviteDelegate = std::int64_t (*)(FriendshipState, std::int64_t sentInviteId,
                                                        FRIENDSHIP_CALLBACKS(Marshaling_C_API_FriendshipSuccessCallback));
using FriendshipGetSentInvitesDelegate = Marshaling_C_API_FriendshipInvites* (*)(FriendshipState, FriendshipInviteStatus);
using FriendshipRequestSentInvitesDelegate = void (*)(FriendshipState, FriendshipInviteStatus);
using FriendshipSubscribeToSentInvitesReceivedDelegate =
    std::int64_t (*)(FriendshipState, FRIENDSHIP_CALLBACKS(Marshaling_C_API_FriendshipInvitesCallback));
using FriendshipAcceptInviteDelegate = std::int64_t (*)(FriendshipState, std::int64_t receivedInviteId,
                                                        FRIENDSHIP_CALLBACKS(Marshaling_C_API_FriendshipSuccessCallback));
using FriendshipRejectInviteDelegate = std::int64_t (*)(FriendshipState, std::int64_t receivedInviteId,
                                                        FRIENDSHIP_CALLBACKS(Marshaling_C_API_FriendshipSuccessCallback));
using FriendshipGetReceivedInvitesDelegate = Marshaling_C_API_FriendshipInvites* (*)(FriendshipState, FriendshipInviteStatus);
using FriendshipRequestReceivedInvitesDelegate = void (*)(FriendshipState, FriendshipInviteStatus);
using FriendshipSubscribeToReceivedInvitesReceivedDelegate =
    std::int64_t (*)(FriendshipState, FRIENDSHIP_CALLBACKS(Marshaling_C_API_FriendshipInvitesCallback));
using FriendshipRemoveFriendDelegate = std::int64_t (*)(FriendshipState, std::int64_t withCoreUserId,
                                                        FRIENDSHIP_CALLBACKS(Marshaling_C_API_FriendshipSuccessCallback));
using FriendshipGetFriendsDelegate = Marshaling_C_API_FriendshipFriends* (*)(FriendshipState, FriendshipFriendOrder);
using FriendshipRequestFriendsDelegate = void (*)(FriendshipState, const Marshaling_C_API_FriendshipImageSize* imageSizes,
                                                  std::int32_t imageSizesCount, FriendshipFriendOrder order,
                                                  std::uint8_t includeSelf);
using FriendshipSubscribeToFriendsReceivedDelegate =
    std::int64_t (*)(FriendshipState, FRIENDSHIP_CALLBACKS(Marshaling_C_API_FriendshipFriendsCallback));
using FriendshipGetRecommendedPlayersDelegate = Marshaling_C_API_FriendshipRecommendedPlayers* (*)(FriendshipState);
using FriendshipRequestRecommendedPlayersDelegate = void (*)(FriendshipState, const Marshaling_C_API_FriendshipSearchParam* searchParams,
                                                             std::int32_t searchParamsCount,
                                                             const Marshaling_C_API_FriendshipImageSize* imageSizes,
                                                             std::int32_t imageSizesCount);
using FriendshipUpdateDataForRecommendedPlayersDelegate =
    std::int64_t (*)(FriendshipState, const Marshaling_C_API_FriendshipSearchParam* searchParams, std::int32_t searchParamsCount,
                     FRIENDSHIP_CALLBACKS(Marshaling_C_API_FriendshipSuccessCallback));
using FriendshipSubscribeToRecommendedPlayersReceivedDelegate =
    std::int64_t (*)(FriendshipState, FRIENDSHIP_CALLBACKS(Marshaling_C_API_FriendshipRecommendedPlayersCallback));
using FriendshipUnsubscribeCallbackDelegate = void (*)(FriendshipState, std::int64_t callbackHandle);
using FriendshipDeleteInvitesDelegate = void (*)(FriendshipState, Marshaling_C_API_FriendshipInvites*);
using FriendshipDeleteFriendsDelegate = void (*)(FriendshipState, Marshaling_C_API_FriendshipFriends*);
using FriendshipDeleteRecommendedPlayersDelegate = void (*)(FriendshipState, Marshaling_C_API_FriendshipRecommendedPlayers*);

#undef FRIENDSHIP_CALLBACKS

// One function pointer per native entry, found by its position. The order must match the native
// library's own table: swapping two entries with the same signature, such as accept_invite and
// reject_invite, would still compile and satisfy the size assertions, yet call the wrong function.
struct FriendshipApi {
    FriendshipSendInviteDelegate send_invite;
    FriendshipCancelInviteDelegate cancel_invite;
    // The caller owes the returned memory back to delete_invites.
    FriendshipGetSentInvitesDelegate get_sent_invites;
    FriendshipRequestSentInvitesDelegate request_sent_invites;
    FriendshipSubscribeToSentInvitesReceivedDelegate subscribe_to_sent_invites_received;
    FriendshipAcceptInviteDelegate accept_invite;
    FriendshipRejectInviteDelegate reject_invite;
    FriendshipGetReceivedInvitesDelegate get_received_invites;
    FriendshipRequestReceivedInvitesDelegate request_received_invites;
    FriendshipSubscribeToReceivedInvitesReceivedDelegate subscribe_to_received_invites_received;
    FriendshipRemoveFriendDelegate remove_friend;
    FriendshipGetFriendsDelegate get_friends;
    // The array goes as a pointer and a count ahead of the order. includeSelf is a uint8_t, so its
    // width does not depend on how a compiler represents bool.
    FriendshipRequestFriendsDelegate request_friends;
    FriendshipSubscribeToFriendsReceivedDelegate subscribe_to_friends_received;
    FriendshipGetRecommendedPlayersDelegate get_recommended_players;
    // Takes two pointer and count pairs, search parameters first. Their pointer types differ, so
    // passing typed pairs in the wrong order does not compile.
    FriendshipRequestRecommendedPlayersDelegate request_recommended_players;
    FriendshipUpdateDataForRecommendedPlayersDelegate update_data_for_recommended_players;
    FriendshipSubscribeToRecommendedPlayersReceivedDelegate subscribe_to_recommended_players_received;
    FriendshipUnsubscribeCallbackDelegate unsubscribe_callback;
    // Three delete entries serve four getters, because both invite getters return the same struct
    // type. Each takes the outer pointer as the getter returned it.
    FriendshipDeleteInvitesDelegate delete_invites;
    FriendshipDeleteFriendsDelegate delete_friends;
    FriendshipDeleteRecommendedPlayersDelegate delete_recommended_players;
};

// The state comes first and takes 16 bytes, which puts the table at offset 16 and the end of the
// block at 16 + 176 = 192.
struct FriendshipModule {
    FriendshipState state;
    FriendshipApi api;
};

// The table's 22 pointers of 8 bytes make 176, and the last one sits at 21 * 8 = 168. Adding or
// removing an entry breaks the build here until the numbers are brought in line with the native
// side.
static_assert(sizeof(FriendshipState) == 16);
static_assert(sizeof(FriendshipApi) == 176);
static_assert(offsetof(FriendshipApi, delete_recommended_players) == 168);
static_assert(sizeof(FriendshipModule) == 192);
static_assert(offsetof(FriendshipModule, api) == 16);

}  // namespace Vesk::RUVO::Friendship::Data
