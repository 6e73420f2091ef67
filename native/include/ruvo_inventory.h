#ifndef RUVO_INVENTORY_H
#define RUVO_INVENTORY_H
/* libruvo-inventory: the inventory's item balances. Item handles are opaque to the caller;
 * transactions return results the caller hands back with free_transaction_result.
 * A transaction whose tracking data names a transactionRef is applied once: the same
 * reference again changes nothing and answers the first result (the newest 1024 references
 * are kept, across restarts). A receiver of item deliveries passes the deliverer id here. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* InventoryOperationStatus */
enum {
    RUVO_INVENTORY_OPERATION_STATUS_SUCCESSFUL = 0,
    RUVO_INVENTORY_OPERATION_STATUS_INVALID_ITEM_HANDLE = 1,
    RUVO_INVENTORY_OPERATION_STATUS_LOCALLY_REJECTED = 2,
    RUVO_INVENTORY_OPERATION_STATUS_ITEM_TYPE_NOT_SUPPORTED = 3,
    RUVO_INVENTORY_OPERATION_STATUS_ITEM_TYPE_ID_NOT_FOUND = 4,
    RUVO_INVENTORY_OPERATION_STATUS_ITEM_INSTANCE_NOT_FOUND = 5,
    /* This library's own: the transaction could not be saved, so nothing changed and its
     * reference (if any) is not taken; the same transaction may be tried again. Not a
     * refusal: a receiver leaves the delivery to be asked again rather than rejecting it. */
    RUVO_INVENTORY_OPERATION_STATUS_NOT_SAVED = 6
};

/* InventoryServerSyncResult */
enum { RUVO_INVENTORY_SERVER_SYNC_RESULT_OK = 0, RUVO_INVENTORY_SERVER_SYNC_RESULT_SERVER_FAILURE = 1 };

/* The value a caller puts into an int64 tracking field it does not fill. */
static const int64_t RUVO_INVENTORY_INT64_TRACKING_FIELD_UNUSED = -1;

/* 8 bytes. */
typedef struct Marshaling_C_API_InventoryItemHandle {
    void* handle;
} Marshaling_C_API_InventoryItemHandle;

/* 8 bytes. */
typedef struct Marshaling_C_API_InventoryItemTypeIdSingle {
    int64_t itemId;
} Marshaling_C_API_InventoryItemTypeIdSingle;

/* 16 bytes. */
typedef struct Marshaling_C_API_InventorySingleItemHandleResult {
    int32_t status;
    Marshaling_C_API_InventoryItemHandle itemHandle;
} Marshaling_C_API_InventorySingleItemHandleResult;

/* 8 bytes. */
typedef struct Marshaling_C_API_InventoryBalanceResult {
    int32_t status;
    uint32_t balance;
} Marshaling_C_API_InventoryBalanceResult;

/* 16 bytes: the handle comes first here. */
typedef struct Marshaling_C_API_InventoryBalanceChange {
    Marshaling_C_API_InventoryItemHandle itemHandle;
    int32_t value;
} Marshaling_C_API_InventoryBalanceChange;

/* 4 bytes. */
typedef struct Marshaling_C_API_InventoryBalanceUpdate {
    uint32_t newBalance;
} Marshaling_C_API_InventoryBalanceUpdate;

/* 8 bytes; newBalance is null when the update carries none. */
typedef struct Marshaling_C_API_InventoryItemUpdate {
    Marshaling_C_API_InventoryBalanceUpdate* newBalance;
} Marshaling_C_API_InventoryItemUpdate;

/* 24 bytes. */
typedef struct Marshaling_C_API_InventoryItemUpdates {
    Marshaling_C_API_InventoryItemHandle itemHandle;
    Marshaling_C_API_InventoryItemUpdate* itemUpdates;
    int32_t itemUpdatesCount;
} Marshaling_C_API_InventoryItemUpdates;

/* 16 bytes. */
typedef struct Marshaling_C_API_InventoryCommitTransactionResult {
    int32_t status;
    const char* transactionId;
} Marshaling_C_API_InventoryCommitTransactionResult;

/* 16 bytes. */
typedef struct Marshaling_C_API_InventoryRejectedTransactionNotification {
    const char* transactionId;
    const char* rejectionDescription;
} Marshaling_C_API_InventoryRejectedTransactionNotification;

/* 112 bytes. */
typedef struct Marshaling_C_API_InventoryTrackingMetadata {
    const char* details;
    const char* transactionRef;
    int64_t transactionType;
    int64_t transactionSubType;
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
} Marshaling_C_API_InventoryTrackingMetadata;

typedef void (*Marshaling_C_API_InventoryItemUpdateCallback)(const Marshaling_C_API_InventoryItemUpdates* allItemUpdates,
                                                             int32_t allItemUpdatesCount, void* userData);
typedef void (*Marshaling_C_API_InventoryServerSyncCompletedCallback)(int32_t serverSyncResult, void* userData);
typedef void (*Marshaling_C_API_InventoryRejectedTransactionCallback)(
    const Marshaling_C_API_InventoryRejectedTransactionNotification* rejectedTransactionNotification, void* userData);

/* 16 bytes. */
typedef struct InventoryState {
    void* impl;
    void* internalRuvoData;
} InventoryState;

/* 104 bytes, in table order. */
typedef struct InventoryApi {
    Marshaling_C_API_InventorySingleItemHandleResult (*get_single_cardinality_item_handle)(
        InventoryState state, Marshaling_C_API_InventoryItemTypeIdSingle id);
    Marshaling_C_API_InventoryBalanceResult (*get_balance)(InventoryState state,
                                                           Marshaling_C_API_InventoryItemHandle itemHandle);
    Marshaling_C_API_InventoryCommitTransactionResult (*set_balance_transaction)(
        InventoryState state, Marshaling_C_API_InventoryItemHandle itemHandle, uint32_t value,
        const Marshaling_C_API_InventoryTrackingMetadata* trackingData);
    Marshaling_C_API_InventoryCommitTransactionResult (*change_balance_transaction)(
        InventoryState state, Marshaling_C_API_InventoryItemHandle itemHandle, int32_t value,
        const Marshaling_C_API_InventoryTrackingMetadata* trackingData);
    Marshaling_C_API_InventoryCommitTransactionResult (*change_balances_transaction)(
        InventoryState state, const Marshaling_C_API_InventoryBalanceChange* balanceChanges,
        int32_t balanceChangesCount, const Marshaling_C_API_InventoryTrackingMetadata* trackingData);
    void (*free_transaction_result)(InventoryState state,
                                    Marshaling_C_API_InventoryCommitTransactionResult transactionResult);
    int64_t (*subscribe_to_item_update)(InventoryState state, Marshaling_C_API_InventoryItemUpdateCallback callback,
                                        void* userData);
    void (*unsubscribe_from_item_update)(InventoryState state, int64_t callbackHandle);
    uint8_t (*sync_server_inventory)(InventoryState state);
    int64_t (*subscribe_to_server_sync_completed)(InventoryState state,
                                                  Marshaling_C_API_InventoryServerSyncCompletedCallback callback,
                                                  void* userData);
    void (*unsubscribe_from_server_sync_completed)(InventoryState state, int64_t callbackHandle);
    int64_t (*subscribe_to_rejected_transaction)(InventoryState state,
                                                 Marshaling_C_API_InventoryRejectedTransactionCallback callback,
                                                 void* userData);
    void (*unsubscribe_from_rejected_transaction)(InventoryState state, int64_t callbackHandle);
} InventoryApi;

/* 120 bytes. */
typedef struct InventoryModule {
    InventoryState state;
    InventoryApi api;
} InventoryModule;

/* Null when the module cannot be made. The eight arguments are the native instances of the
 * logger, file system, task queue, root-dir provider, JSON-RPC, session-key provider, URL
 * provider and identity modules (null for a missing one). */
InventoryModule* ruvo_inventory_instantiate(void* logger, void* fileSystem, void* taskQueue, void* rootDirProvider,
                                            void* jsonRpc, void* sessionKeyProvider, void* urlProvider,
                                            void* identity);
void ruvo_inventory_free(InventoryModule* instance);

/* Stand-in control, for tests. */
void ruvo_inventory_standin_fail_next_instantiate(void);
int32_t ruvo_inventory_standin_free_count(void);
/* Transaction results handed out and not yet freed. */
int32_t ruvo_inventory_standin_open_results(InventoryModule* instance);
/* What the last change_balances_transaction received: its count, whether tracking data was
 * given, and up to `capacity` bytes of its array copied to `out`. */
int32_t ruvo_inventory_standin_last_changes(InventoryModule* instance, void* out, int32_t capacity,
                                            int32_t* hadTracking);
/* Sends a notification to every item-update subscriber as given. */
void ruvo_inventory_standin_send_item_updates(InventoryModule* instance,
                                              const Marshaling_C_API_InventoryItemUpdates* allItemUpdates,
                                              int32_t allItemUpdatesCount);
/* Sends a rejection (null: a null notification) to every rejected-transaction subscriber. */
void ruvo_inventory_standin_send_rejection(InventoryModule* instance,
                                           const Marshaling_C_API_InventoryRejectedTransactionNotification* notification);
/* Sends a server-sync result, any value, to every server-sync subscriber. */
void ruvo_inventory_standin_send_sync_result(InventoryModule* instance, int32_t result);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_inventory_standin_dependency(const InventoryModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif

#endif
