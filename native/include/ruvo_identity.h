/*
 * Lays out the C interface to an account session: records and callback types first, then a table
 * of function pointers, then the module that pairs this table with its state. The instantiate
 * function takes the other modules as opaque pointers and returns a module; a caller reads entries
 * from its api and passes its state as the first argument. Getters return records directly, while
 * outcomes and events arrive through subscriptions, each known by an int64 handle that goes back
 * to the matching unsubscribe entry. The free function takes the module back at the end.
 */
#ifndef RUVO_IDENTITY_H
#define RUVO_IDENTITY_H
/* libruvo-identity: the player's account session (automatic connect, retries, connection
 * data, account events). */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Table entries take this pair by value, so a callee holds its own copy of the two pointers while
   both copies still refer to the same instance data. With 8-byte pointers it fills 16 bytes, which
   puts the api table at offset 16 in the module. */
typedef struct IdentityState {
    void* impl;
    void* internalRuvoData;
} IdentityState;

/* The flags are single bytes, not 4-byte booleans. Where int64_t is aligned to 8, seven padding
   bytes follow retriesEnabled, so the fields sit at 0, 8, 16 and 17 and the record takes 24 bytes.
   A binding has to reproduce this, since the record is passed by value. */
typedef struct Marshaling_C_API_IdentityConfig {
    uint8_t retriesEnabled;
    int64_t retryInterval;
    uint8_t cloudStorageEnabled;
    uint8_t accountImporterEnabled;
} Marshaling_C_API_IdentityConfig;

/* Copying this record copies the four string pointers, not their text, so a copy lives no longer
   than the strings it points to. */
typedef struct Marshaling_C_API_IdentityAccountData {
    int64_t userId;
    const char* name;
    const char* emailAddress;
    const char* pic;
    const char* pic100;
    int32_t authenticationMethod;
} Marshaling_C_API_IdentityAccountData;

/* The five 4-byte fields after the id end at 28, so with 8-byte pointers four padding bytes come
   before sessionKey at 32, giving 40 bytes in all. */
typedef struct Marshaling_C_API_IdentityConnectionData {
    int64_t coreUserId;
    int32_t authenticationMethod;
    int32_t connectionState;
    int32_t connectionResultCode;
    int32_t signInSource;
    int32_t signInClient;
    const char* sessionKey;
} Marshaling_C_API_IdentityConnectionData;

typedef struct Marshaling_C_API_IdentityAuthenticationInfo {
    int32_t authMethod;
    int32_t linkStatus;
} Marshaling_C_API_IdentityAuthenticationInfo;

/* authInfos points to the first of count entries of 8 bytes each: a count of 3 means 24 bytes to
   read. The count is signed, unlike the unsigned counts of some other modules. */
typedef struct Marshaling_C_API_IdentityAuthenticationInfoList {
    Marshaling_C_API_IdentityAuthenticationInfo* authInfos;
    int32_t count;
} Marshaling_C_API_IdentityAuthenticationInfoList;

typedef struct Marshaling_C_API_IdentityAuthenticationMergeStatusData {
    int32_t authenticationMethod;
    int32_t mergeStatus;
    int64_t oldCuid;
    int64_t newCuid;
} Marshaling_C_API_IdentityAuthenticationMergeStatusData;

typedef struct Marshaling_C_API_IdentityData {
    int64_t coreUserId;
    int32_t authenticationMethod;
} Marshaling_C_API_IdentityData;

/* Each callback type here takes userData last and gets no subscription handle, so a receiver tells
   its subscriptions apart by userData alone. What userData points to must outlive the
   subscription. */
typedef void (*Marshaling_C_API_IdentitySuccessCallback)(void* userData);
typedef void (*Marshaling_C_API_IdentityFailureCallback)(int32_t error, void* userData);
typedef void (*Marshaling_C_API_IdentityMergeConflictCallback)(int64_t sourceUserId, int64_t targetUserId, void* userData);
typedef void (*Marshaling_C_API_IdentityConnectionStateChangeCallback)(int32_t connectionState, void* userData);
typedef void (*Marshaling_C_API_IdentityUserLoggedOutCallback)(int64_t userId, void* userData);
/* The 24-byte record comes by value, so the receiver may keep it without copying; a binding must
   declare it as a struct, not as a pointer. */
typedef void (*Marshaling_C_API_IdentityAuthenticationMergeStatusCallback)(
    Marshaling_C_API_IdentityAuthenticationMergeStatusData mergeStatusData, void* userData);
typedef void (*Marshaling_C_API_IdentitySessionExpiredCallback)(void* userData);
typedef void (*Marshaling_C_API_IdentityMigrationStatusCallback)(int32_t migrationStatus, void* userData);
typedef void (*Marshaling_C_API_IdentityDataSuccessCallback)(Marshaling_C_API_IdentityData identityData, void* userData);

/* The order of the entries is part of the binary interface: a binding finds them by offset, so
   inserting one in the middle shifts those after it. With 8-byte pointers subscribe_to_connect,
   the tenth entry, sits at 72 in the table and at 88 in the module. */
typedef struct IdentityApi {
    void (*automatic_connect)(IdentityState state);
    void (*logout_as_anonymous)(IdentityState state);
    void (*resume_retries)(IdentityState state);
    void (*stop_retries)(IdentityState state);
    Marshaling_C_API_IdentityAccountData (*get_current_account)(IdentityState state);
    Marshaling_C_API_IdentityConnectionData (*get_connection_data)(IdentityState state);
    /* Unlike the two getters above, this one returns a pointer, which can be 0, so test it before
       reading count. A list received here goes back through discard_authentication_info. */
    Marshaling_C_API_IdentityAuthenticationInfoList* (*get_authentication_info)(IdentityState state);
    /* Takes the list pointer itself as get_authentication_info returned it, not the authInfos
       array inside it. */
    void (*discard_authentication_info)(IdentityState state, Marshaling_C_API_IdentityAuthenticationInfoList* listPtr);
    void (*update_user_name)(IdentityState state, const char* newUserName);
    /* The entry for an action returns nothing, so a caller that needs its outcome subscribes
       before starting the action. Both callbacks share one userData and one handle, and a single
       unsubscribe ends the pair. */
    int64_t (*subscribe_to_connect)(IdentityState state, Marshaling_C_API_IdentitySuccessCallback success,
                                    Marshaling_C_API_IdentityFailureCallback failure, void* userData);
    void (*unsubscribe_to_connect)(IdentityState state, int64_t callbackHandle);
    int64_t (*subscribe_to_account_data_received)(IdentityState state, Marshaling_C_API_IdentitySuccessCallback success,
                                                  Marshaling_C_API_IdentityFailureCallback failure, void* userData);
    void (*unsubscribe_to_account_data_received)(IdentityState state, int64_t callbackHandle);
    int64_t (*subscribe_to_update_user_name_received)(IdentityState state,
                                                      Marshaling_C_API_IdentitySuccessCallback success,
                                                      Marshaling_C_API_IdentityFailureCallback failure, void* userData);
    void (*unsubscribe_to_update_user_name_received)(IdentityState state, int64_t callbackHandle);
    /* One subscription covers the whole exchange: onMergeConflict reports the two user ids, and
       success or failure reports the outcome. All three callbacks receive the same userData. */
    int64_t (*subscribe_to_solve_merge_conflict)(IdentityState state,
                                                 Marshaling_C_API_IdentityMergeConflictCallback onMergeConflict,
                                                 Marshaling_C_API_IdentitySuccessCallback success,
                                                 Marshaling_C_API_IdentityFailureCallback failure, void* userData);
    void (*unsubscribe_to_solve_merge_conflict)(IdentityState state, int64_t callbackHandle);
    /* Carries only the chosen resolution and neither user id, so the conflict it answers is the
       one the instance itself holds. */
    void (*solve_merge_conflict)(IdentityState state, int32_t resolution);
    int64_t (*subscribe_to_connection_state_change)(IdentityState state,
                                                    Marshaling_C_API_IdentityConnectionStateChangeCallback callback,
                                                    void* userData);
    void (*unsubscribe_to_connection_state_change)(IdentityState state, int64_t callbackHandle);
    int64_t (*subscribe_to_user_logged_out)(IdentityState state, Marshaling_C_API_IdentityUserLoggedOutCallback callback,
                                            void* userData);
    /* Counterpart of subscribe_to_user_logged_out, although its name has an extra "connection"; a
       binding that derives one name from the other would miss it. */
    void (*unsubscribe_to_connection_user_logged_out)(IdentityState state, int64_t callbackHandle);
    int64_t (*subscribe_to_authentication_merge_status)(IdentityState state,
                                                        Marshaling_C_API_IdentityAuthenticationMergeStatusCallback callback,
                                                        void* userData);
    void (*unsubscribe_to_authentication_merge_status)(IdentityState state, int64_t callbackHandle);
    int64_t (*subscribe_to_session_expired)(IdentityState state, Marshaling_C_API_IdentitySessionExpiredCallback callback,
                                            void* userData);
    void (*unsubscribe_to_session_expired)(IdentityState state, int64_t callbackHandle);
    int64_t (*subscribe_to_migration_status)(IdentityState state, Marshaling_C_API_IdentityMigrationStatusCallback callback,
                                             void* userData);
    void (*unsubscribe_to_migration_status)(IdentityState state, int64_t callbackHandle);
} IdentityApi;

typedef struct IdentityModule {
    IdentityState state;
    IdentityApi api;
} IdentityModule;

/* The first sixteen parameters are all void*, so the compiler accepts two swapped modules without
   a warning; callers must follow this order exactly. The config record comes last and by value, so
   the caller's own copy is not needed to stay in place for the call. */
IdentityModule* ruvo_identity_instantiate(void* logger, void* cuidProvider, void* sessionKeyProvider,
                                          void* trackingIdProvider, void* jsonRpc, void* time, void* timer,
                                          void* deviceInfo, void* signInClientProvider, void* signInSourceProvider,
                                          void* fileSystem, void* rootDirProvider, void* tracking, void* breadcrumb,
                                          void* urlProvider, void* cloudstorage, int64_t cloudTrackingVeskAppId,
                                          const char* cloudTrackingClientVersion, Marshaling_C_API_IdentityConfig config);
/* State copies taken from the module hold the same impl pointer, so they must not be passed to
   table entries after this call. */
void ruvo_identity_free(IdentityModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_identity_standin_fail_next_instantiate(void);
/* Takes no instance, so it can be read after the module is gone, and a test should compare it with
   a value read beforehand. */
int32_t ruvo_identity_standin_free_count(void);
void ruvo_identity_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The config record and the index-th pointer argument the instance was created with. */
Marshaling_C_API_IdentityConfig ruvo_identity_standin_config(const IdentityModule* instance);
void* ruvo_identity_standin_dependency(const IdentityModule* instance, int32_t index);
/* Blocks until the instance's worker has run everything queued so far. */
void ruvo_identity_standin_drain(const IdentityModule* instance);
/* Drops the connection (state DISCONNECTED to every subscriber), on the worker. */
void ruvo_identity_standin_drop_connection(const IdentityModule* instance);
/* The next connect fails with this IdentityResult (0 clears it). */
void ruvo_identity_standin_fail_next_connect(const IdentityModule* instance, int32_t result);
/* Connects completed so far. */
int32_t ruvo_identity_standin_connect_count(const IdentityModule* instance);
/* Raises a merge conflict between the two user ids, on the worker. */
void ruvo_identity_standin_raise_merge_conflict(const IdentityModule* instance, int64_t sourceUserId,
                                                int64_t targetUserId);
/* The authentication list get_authentication_info hands out next: count entries, the
 * pointer 0 when count is -1. */
void ruvo_identity_standin_set_authentication_infos(const IdentityModule* instance,
                                                    const Marshaling_C_API_IdentityAuthenticationInfo* infos,
                                                    int32_t count);
/* discard_authentication_info calls so far and the pointer the last one was given. */
int32_t ruvo_identity_standin_discard_count(const IdentityModule* instance);
/* Meant for comparing addresses with what get_authentication_info returned; the list has already
   been given back, so do not read through it. */
const void* ruvo_identity_standin_last_discarded(const IdentityModule* instance);
#ifdef __cplusplus
}
#endif
#endif
