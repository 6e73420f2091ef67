/*
 * Declares the C binary interface for handing out items and for letting the game credit them. A
 * caller gets a module from the instantiate function, then calls through the module's function
 * table, passing the module's state by value as the first argument of each entry. Control also
 * runs the other way: the library calls registered function pointers with a deliverer id, and the
 * game answers later through a separate response entry that carries the same id. Arrays travel as
 * a pointer plus a 32-bit count. The assertions at the end pin the memory layouts, so a binding in
 * another language can mirror the structs byte for byte.
 */
#ifndef RUVO_ITEM_DELIVERER_H
#define RUVO_ITEM_DELIVERER_H
/* libruvo-item-deliverer: item deliveries, their notifications and the receiver protocol in
 * which the library asks the game to change balances and to say whether it receives items.
 * Every struct handed to the library lives only for the call; what the library returns stays
 * its own until handed back (as a copy) through the matching free entry.
 * A delivery may be asked for more than once (after a kill, or when its answer could not be
 * saved): a receiver credits it exactly once only by passing the deliverer id as the
 * inventory transaction's transactionRef (see ruvo_inventory.h). */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ItemDelivererDeliverError */
enum {
    /* Zero is success here, so a zero-filled deliver result already reads as no error. Test this
       code before relying on the id text beside it. */
    RUVO_ITEM_DELIVERER_DELIVER_ERROR_NO_ERROR = 0,
    RUVO_ITEM_DELIVERER_DELIVER_ERROR_INVALID_ITEMS = 1,
    RUVO_ITEM_DELIVERER_DELIVER_ERROR_PERSISTENT_STORAGE_FAILED = 2,
    RUVO_ITEM_DELIVERER_DELIVER_ERROR_IS_CLIENT_RECEIVER_INVALID = 3
};

/* ItemDelivererClientDeliveryStatus */
enum {
    /* These numbers do not line up with the server list below: 2 is a rejection here but an
       acceptance there, and 1 is accepted here but pending there. Compare clientStatus with this
       list only. */
    RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_EMPTY = 0,
    RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_ACCEPTED = 1,
    RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_REJECTED = 2,
    /* A rejection coming from the other side has its own value, 3 here and 4 (CLIENT_REJECTED) in
       the server list. Code that tests REJECTED alone does not match it. */
    RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_SERVER_REJECTED = 3,
    RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_STATUS_TRANSITION_ERROR = 4,
    RUVO_ITEM_DELIVERER_CLIENT_DELIVERY_STATUS_SERVER_DELIVERY_ERROR = 5
};

/* ItemDelivererServerDeliveryStatus */
enum {
    RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_EMPTY = 0,
    /* The server list has a pending state and the client list has none, so a loop that waits on
       pending can look at serverStatus only. */
    RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_PENDING = 1,
    RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_ACCEPTED = 2,
    RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_REJECTED = 3,
    RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_CLIENT_REJECTED = 4,
    RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_VALIDATION_ERROR = 5,
    RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_SIGNATURE_ERROR = 6,
    RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_CLIENT_DELIVERY_ERROR = 7,
    RUVO_ITEM_DELIVERER_SERVER_DELIVERY_STATUS_TRANSITION_ERROR = 8
};

/* ItemDelivererReceiverStatus */
enum {
    /* Accepting is zero, so a response struct that was only zero-filled says the items were taken.
       Set the status explicitly before answering. */
    RUVO_ITEM_DELIVERER_RECEIVER_STATUS_ACCEPT_DELIVERY = 0,
    /* There is no value for "try again later". When the inventory answers NOT_SAVED, its header
       tells the receiver to leave the delivery unanswered, because sending this value would be a
       refusal. */
    RUVO_ITEM_DELIVERER_RECEIVER_STATUS_REJECT_DELIVERY = 1
};

/* 40 bytes. */
typedef struct Marshaling_C_API_ItemDelivererItem {
    int64_t itemId;
    int64_t amount;
    /* Three texts and numbers of 8 bytes each line up without gaps: itemId at 0, amount at 8, this
       pointer at 16, itemLevel at 24 and durationSeconds at 32. */
    const char* payload;
    /* Unlike the item ids and amounts, level and duration have no counterpart in the inventory's
       balance change, which carries just a handle and a 32-bit value. */
    int64_t itemLevel;
    int64_t durationSeconds;
} Marshaling_C_API_ItemDelivererItem;

/* 16 bytes. */
typedef struct Marshaling_C_API_ItemDelivererItemPackage {
    Marshaling_C_API_ItemDelivererItem* items;
    /* The count takes bytes 8 to 11, and 4 bytes of padding follow so that the struct keeps the
       8-byte alignment of its pointer. */
    int32_t itemsCount;
} Marshaling_C_API_ItemDelivererItemPackage;

/* 16 bytes. */
typedef struct Marshaling_C_API_ItemDelivererItemBalance {
    int64_t itemId;
    /* Balances are signed 64-bit here while the inventory reports them as uint32. Widening an
       inventory balance into this field loses nothing; the opposite direction needs a range check. */
    int64_t balance;
} Marshaling_C_API_ItemDelivererItemBalance;

/* 16 bytes. */
typedef struct Marshaling_C_API_ItemDelivererItemIdPackage {
    int64_t* itemIds;
    int32_t itemIdsCount;
} Marshaling_C_API_ItemDelivererItemIdPackage;

/* 16 bytes. */
typedef struct Marshaling_C_API_ItemDelivererIsClientReceiverItem {
    int64_t itemId;
    /* One byte holds the flag, with 7 bytes of padding after it. A binding should declare it as a
       single byte, since some languages marshal a boolean as 4 bytes. */
    uint8_t isClient;
} Marshaling_C_API_ItemDelivererIsClientReceiverItem;

/* 16 bytes. */
typedef struct Marshaling_C_API_ItemDelivererIsClientReceiverPackageResponse {
    Marshaling_C_API_ItemDelivererIsClientReceiverItem* items;
    /* Each answer element repeats its itemId beside the flag, so it names the item it speaks about
       instead of depending on its position in the array alone. */
    int32_t itemsCount;
} Marshaling_C_API_ItemDelivererIsClientReceiverPackageResponse;

/* 16 bytes. */
typedef struct Marshaling_C_API_ItemDelivererDisplayValue {
    const char* key;
    const char* value;
} Marshaling_C_API_ItemDelivererDisplayValue;

/* 16 bytes. */
typedef struct Marshaling_C_API_ItemDelivererDisplayValuePackage {
    Marshaling_C_API_ItemDelivererDisplayValue* values;
    int32_t valuesCount;
} Marshaling_C_API_ItemDelivererDisplayValuePackage;

/* 16 bytes. */
typedef struct Marshaling_C_API_ItemDelivererDeliverResult {
    /* This text belongs to the result until free_deliver_result gets the struct back. Copy it
       first if the id is needed later. */
    const char* delivererId;
    int32_t error;
} Marshaling_C_API_ItemDelivererDeliverResult;

/* 16 bytes. */
typedef struct Marshaling_C_API_ItemDelivererDeliveryInfo {
    const char* delivererId;
    int32_t notifyCount;
} Marshaling_C_API_ItemDelivererDeliveryInfo;

/* 16 bytes. */
typedef struct Marshaling_C_API_ItemDelivererDeliveryInfoList {
    Marshaling_C_API_ItemDelivererDeliveryInfo* deliveryInfo;
    int32_t deliveryInfoCount;
} Marshaling_C_API_ItemDelivererDeliveryInfoList;

/* 8 bytes. */
typedef struct Marshaling_C_API_ItemDelivererIdTypeStruct {
    const char* id;
} Marshaling_C_API_ItemDelivererIdTypeStruct;

/* 16 bytes. */
typedef struct Marshaling_C_API_ItemDelivererIdTypePackage {
    /* An array of one-pointer structs, which in memory is the same as an array of text pointers.
       The struct type still has to be used in C code. */
    Marshaling_C_API_ItemDelivererIdTypeStruct* ids;
    int32_t idsCount;
} Marshaling_C_API_ItemDelivererIdTypePackage;

/* 120 bytes. */
typedef struct Marshaling_C_API_ItemDelivererMetadata {
    /* The order differs from the inventory's tracking struct, which starts with details and
       transactionRef and puts the two types after them. Copy the fields by name: a raw copy would
       put type numbers where text pointers belong. From gameFeatureId at offset 32 up to
       gameFeatureProgress the two layouts agree. */
    int64_t transactionType;
    int64_t transactionSubType;
    const char* details;
    /* This is the reference supplied by whoever makes the delivery. The exactly-once rule for a
       receiver uses the deliverer id as the inventory's transactionRef, so this value must not be
       passed on in its place. */
    const char* transactionRef;
    int64_t gameFeatureId;
    const char* gameFeatureDetails;
    const char* placement;
    const char* gameFunnelId;
    const char* progression;
    int64_t gameRoundId;
    const char* productId;
    const char* productVersionId;
    const char* buildString;
    int64_t gameFeatureProgress;
    /* The inventory's tracking struct has no such field. It is the fifteenth 8-byte member, which
       makes this struct 120 bytes against 112 there. */
    int64_t senderCoreUserId;
} Marshaling_C_API_ItemDelivererMetadata;

/* 200 bytes: both packages come before both statuses. */
typedef struct Marshaling_C_API_ItemDelivererNotification {
    int64_t transactionType;
    int64_t externalId;
    const char* delivererId;
    Marshaling_C_API_ItemDelivererItemPackage clientDelivery;
    Marshaling_C_API_ItemDelivererItemPackage serverDelivery;
    /* The two 4-byte statuses sit side by side at 56 and 60 and fill one 8-byte slot, so metadata
       can start at 64 with no padding between. */
    int32_t clientStatus;
    int32_t serverStatus;
    /* Embedded by value, not by pointer, so its 120 bytes are part of each notification and an
       array of notifications steps by 200 bytes. */
    Marshaling_C_API_ItemDelivererMetadata metadata;
    Marshaling_C_API_ItemDelivererDisplayValuePackage displayValues;
} Marshaling_C_API_ItemDelivererNotification;

/* 16 bytes. */
typedef struct Marshaling_C_API_ItemDelivererNotificationList {
    Marshaling_C_API_ItemDelivererNotification* notifications;
    int32_t notificationsCount;
} Marshaling_C_API_ItemDelivererNotificationList;

/* 48 bytes: the item comes first. */
typedef struct Marshaling_C_API_ItemDelivererRejectedItems {
    Marshaling_C_API_ItemDelivererItem item;
    /* A 64-bit number of its own, separate from the 32-bit receiver status in the response. This
       header lists no values for it. */
    int64_t rejectionStatus;
} Marshaling_C_API_ItemDelivererRejectedItems;

/* 40 bytes. */
typedef struct Marshaling_C_API_ItemDelivererReceiverResponse {
    /* The status is followed by 4 bytes of padding. Both arrays can be described whatever the
       status is, and each count must match its own pointer. */
    int32_t status;
    Marshaling_C_API_ItemDelivererItemBalance* itemBalance;
    int32_t itemBalanceCount;
    Marshaling_C_API_ItemDelivererRejectedItems* rejectedItems;
    int32_t rejectedItemsCount;
} Marshaling_C_API_ItemDelivererReceiverResponse;

/* Callbacks: the structs and texts they receive live only for the call. */
typedef void (*Marshaling_C_API_ItemDelivererNotificationNotifyPtr)(
    Marshaling_C_API_ItemDelivererDeliveryInfoList deliveryInfoList, void* userData);
/* Only userData comes with this call, so an observer learns that a sync failed but gets no reason
   code and no deliverer id. */
typedef void (*Marshaling_C_API_ItemDelivererNotificationSyncFailedPtr)(void* userData);
/* The callback returns nothing, so the outcome cannot be given as a return value. The answer goes
   through change_balance_response with the same id. An answer sent after this call has returned
   needs its own copy of the id and the items. */
typedef void (*Marshaling_C_API_ItemDelivererReceiverChangeBalancePtr)(
    const char* delivererId, Marshaling_C_API_ItemDelivererItemPackage itemPackage, void* userData);
/* This is a question about who receives the listed item ids; it carries no amounts. It is answered
   through is_client_receiver_package_response, not through change_balance_response. */
typedef void (*Marshaling_C_API_ItemDelivererConfigIsClientReceiverPackagePtr)(
    const char* delivererId, Marshaling_C_API_ItemDelivererItemIdPackage itemIdPackage, void* userData);

/* 16 bytes. */
typedef struct ItemDelivererState {
    /* Both pointers are opaque to the caller. Table entries take this struct by value, so they
       receive a copy of the two pointers and the caller's struct stays as it was. */
    void* impl;
    void* internalRuvoData;
} ItemDelivererState;

/* 104 bytes, in table order. */
typedef struct ItemDelivererApi {
    /* The item package, metadata and display values are passed by value, but the arrays and texts
       they point to are not copied by that. They must stay readable until the call returns. */
    Marshaling_C_API_ItemDelivererDeliverResult (*deliver)(
        ItemDelivererState state, Marshaling_C_API_ItemDelivererItemPackage itemPackage,
        Marshaling_C_API_ItemDelivererMetadata trackingData,
        Marshaling_C_API_ItemDelivererDisplayValuePackage displayValues);
    void (*free_deliver_result)(ItemDelivererState state, Marshaling_C_API_ItemDelivererDeliverResult deliverResult);
    /* The two sync entries return nothing, so the caller cannot learn from the call itself whether
       a sync worked. */
    void (*sync_client_deliveries)(ItemDelivererState state);
    void (*sync_server_deliveries)(ItemDelivererState state);
    /* The lookup takes the payload as well as the item id. The result is a bare number with no
       status beside it, so zero by itself does not explain why nothing is pending. */
    int64_t (*get_pending_balance)(ItemDelivererState state, int64_t itemId, const char* payload);
    Marshaling_C_API_ItemDelivererNotificationList (*get_notifications)(ItemDelivererState state);
    /* Pass the list exactly as get_notifications returned it, with the same pointer and count.
       Everything read out of it, such as ids meant for delete_notifications, must be used or
       copied before this call. */
    void (*free_notification_list)(ItemDelivererState state,
                                   Marshaling_C_API_ItemDelivererNotificationList notificationList);
    void (*delete_notifications)(ItemDelivererState state, Marshaling_C_API_ItemDelivererIdTypePackage ids);
    /* No registration handle is returned. Observers are removed by their userData through
       ruvo_item_deliverer_remove_notification_observers, so two registrations sharing one userData
       are removed together. Give each a distinct pointer if they must be removed separately. */
    void (*add_notification_observers)(ItemDelivererState state,
                                       Marshaling_C_API_ItemDelivererNotificationNotifyPtr notifyPtr,
                                       Marshaling_C_API_ItemDelivererNotificationSyncFailedPtr notifySyncFailedPtr,
                                       void* userData);
    void (*set_receiver_listener)(ItemDelivererState state,
                                  Marshaling_C_API_ItemDelivererReceiverChangeBalancePtr changeBalancePtr,
                                  void* userData);
    /* The delivererId ties this answer to the question asked through the receiver listener. The
       response is a struct by value, while its two arrays stay the caller's. */
    void (*change_balance_response)(ItemDelivererState state, const char* delivererId,
                                    Marshaling_C_API_ItemDelivererReceiverResponse itemDelivererReceiverResponse);
    void (*set_config_provider_listener)(
        ItemDelivererState state, Marshaling_C_API_ItemDelivererConfigIsClientReceiverPackagePtr isClientReceiverPackagePtr,
        void* userData);
    void (*is_client_receiver_package_response)(
        ItemDelivererState state, const char* delivererId,
        Marshaling_C_API_ItemDelivererIsClientReceiverPackageResponse isClientReceiverPackageResponse);
} ItemDelivererApi;

/* 120 bytes. */
typedef struct ItemDelivererModule {
    /* The state comes first at offset 0 and the table follows at 16. A caller passes this member
       back in each table call. */
    ItemDelivererState state;
    ItemDelivererApi api;
} ItemDelivererModule;

/* Null when the module cannot be made. The ten arguments are the native instances of the
 * logger, file system, JSON-RPC, task queue, CUID provider, tracking, root-dir provider,
 * session-key provider, livetask and URL provider modules (null for a missing one). */
ItemDelivererModule* ruvo_item_deliverer_instantiate(void* logger, void* fileSystem, void* jsonRpc, void* taskQueue,
                                                     void* cuidProvider, void* tracking, void* rootDirProvider,
                                                     void* sessionKeyProvider, void* livetask,
                                                     void* urlProviderModule);
/* Once the module is freed, its table and state must not be used again. Hand back open results and
   remove observers before this, while the instance still exists. */
void ruvo_item_deliverer_free(ItemDelivererModule* instance);

/* Stand-in control, for tests. */
void ruvo_item_deliverer_standin_fail_next_instantiate(void);
/* This takes no instance, so the count is not tied to one module. Tests should compare the values
   before and after instead of expecting a fixed number. */
int32_t ruvo_item_deliverer_standin_free_count(void);
/* The ten dependencies the instance was made with, in instantiate order, written to `out`. */
void ruvo_item_deliverer_standin_dependencies(const ItemDelivererModule* instance, void** out);
/* Deliver's id texts and notification lists handed out and not yet handed back. */
int32_t ruvo_item_deliverer_standin_open_results(ItemDelivererModule* instance);
/* What the last free, delete or answer call received, as JSON text (valid until the next one). */
const char* ruvo_item_deliverer_standin_last_call(ItemDelivererModule* instance);
/* The next get_notifications returns `list` as given. */
void ruvo_item_deliverer_standin_return_next_list(ItemDelivererModule* instance,
                                                  const Marshaling_C_API_ItemDelivererNotificationList* list);
/* Call the observers, the receiver or the configuration provider with the data as given. */
void ruvo_item_deliverer_standin_send_notify(ItemDelivererModule* instance,
                                             const Marshaling_C_API_ItemDelivererDeliveryInfoList* list);
/* The package is given by pointer here, while the receiver callback gets it by value. */
void ruvo_item_deliverer_standin_send_change_balance(ItemDelivererModule* instance, const char* delivererId,
                                                     const Marshaling_C_API_ItemDelivererItemPackage* package);
void ruvo_item_deliverer_standin_send_is_client_receiver(ItemDelivererModule* instance, const char* delivererId,
                                                         const Marshaling_C_API_ItemDelivererItemIdPackage* package);
/* Removes the notification observers added with `userData`. Returns once no call to them
   runs or can start (at once when called from inside one of them). */
void ruvo_item_deliverer_remove_notification_observers(ItemDelivererModule* instance, void* userData);

#ifdef __cplusplus
}
#endif

/* The layouts the binding relies on, checked on every build that includes this header. */
#ifdef __cplusplus
#define RUVO_ITEM_DELIVERER_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
/* C spells the check _Static_assert and C++ spells it static_assert. The macro hides that
   difference and is undefined again at the end, so it does not leak into including files. */
#define RUVO_ITEM_DELIVERER_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererItem) == 40, "item");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererItem, payload) == 16, "item payload");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererItem, durationSeconds) == 32, "item duration");
/* An 8-byte pointer plus a 4-byte count makes 12, rounded up to 16. With 4-byte pointers the size
   would be 8 and the build would stop, so this header compiles for 64-bit targets only. */
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererItemPackage) == 16, "item package");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererItemPackage, itemsCount) == 8, "items count");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererItemBalance) == 16, "item balance");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererItemIdPackage) == 16, "item id package");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererItemIdPackage, itemIdsCount) == 8, "ids count");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererIsClientReceiverItem) == 16, "receiver item");
/* One flag byte at 8 ends at 9, and the size rounds up to 16. An array packed at 9 bytes per
   element would be misread from its second item on. */
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererIsClientReceiverItem, isClient) == 8,
                                  "isClient");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererIsClientReceiverPackageResponse) == 16,
                                  "receiver package response");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererDisplayValue) == 16, "display value");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererDisplayValuePackage) == 16, "display values");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererDeliverResult) == 16, "deliver result");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererDeliverResult, error) == 8, "error");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererDeliveryInfo) == 16, "delivery info");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererDeliveryInfo, notifyCount) == 8, "count");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererDeliveryInfoList) == 16, "delivery info list");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererIdTypeStruct) == 8, "id");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererIdTypePackage) == 16, "ids");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererMetadata) == 120, "metadata");
/* Four 8-byte members come first: 4 * 8 = 32. The round id follows five more, (4 + 5) * 8 = 72. */
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererMetadata, gameFeatureId) == 32, "feature");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererMetadata, gameRoundId) == 72, "round");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererMetadata, senderCoreUserId) == 112, "sender");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererNotification) == 200, "notification");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererNotification, clientDelivery) == 24, "client");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererNotification, serverDelivery) == 40, "server");
/* Three 8-byte members take 24 bytes and two packages of 16 take 32, so the first status lands at
   24 + 32 = 56. */
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererNotification, clientStatus) == 56, "cstatus");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererNotification, serverStatus) == 60, "sstatus");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererNotification, metadata) == 64, "metadata");
/* Metadata starts at 64 and is 120 bytes long, giving 184. The 16-byte value package then brings
   the total to 200. */
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererNotification, displayValues) == 184,
                                  "display values");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererNotificationList) == 16, "notification list");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererRejectedItems) == 48, "rejected items");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererRejectedItems, rejectionStatus) == 40,
                                  "rejection status");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(Marshaling_C_API_ItemDelivererReceiverResponse) == 40, "receiver response");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererReceiverResponse, itemBalance) == 8, "bal");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererReceiverResponse, itemBalanceCount) == 16,
                                  "balance count");
/* The count before it ends at 16 + 4 = 20, and the pointer is aligned up to 24. Its own count is
   then at 32, and the size rounds up from 36 to 40. */
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererReceiverResponse, rejectedItems) == 24,
                                  "rejected");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(Marshaling_C_API_ItemDelivererReceiverResponse, rejectedItemsCount) == 32,
                                  "rejected count");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(ItemDelivererState) == 16, "state");
/* Thirteen function pointers of 8 bytes make 104. Swapping two entries leaves this size unchanged,
   so the table order has to be kept by hand along with the two offset checks below. */
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(ItemDelivererApi) == 104, "api");
/* Eight entries come before this one: 8 * 8 = 64. An entry added or removed ahead of it shifts the
   offset and stops the build. */
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(ItemDelivererApi, add_notification_observers) == 64, "observers entry");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(ItemDelivererApi, is_client_receiver_package_response) == 96, "last entry");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(sizeof(ItemDelivererModule) == 120, "module");
RUVO_ITEM_DELIVERER_STATIC_ASSERT(offsetof(ItemDelivererModule, api) == 16, "api offset");
#undef RUVO_ITEM_DELIVERER_STATIC_ASSERT

#endif
