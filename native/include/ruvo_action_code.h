/*
 * Defines the C interface through which a caller creates, submits and looks up action codes. A
 * module pairs a state with a table of functions: the caller passes the state to a table entry,
 * and the outcome arrives through the success or failure callback given with that call. userData
 * is handed to the callback, so what it points to must outlive the request. ruvo_action_code_free
 * ends what ruvo_action_code_instantiate began.
 */
#ifndef RUVO_ACTION_CODE_H
#define RUVO_ACTION_CODE_H
/* libruvo-action-code: codes a player creates for an action on an entity and others submit. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ActionCodeState {
    void* impl;
    void* internalRuvoData;
} ActionCodeState;

/* 56 bytes. */
typedef struct Marshaling_C_API_ActionCodeInfo {
    const char* actionCodeId;
    int64_t creatorId;
    const char* entityId;
    const char* actionCodeType;
    int64_t creationTimestampMs;
    int64_t expirationTimestampMs;
    /* With 8-byte pointers this field ends at byte 52; four bytes of tail padding bring the size
       to 56, which a mirrored declaration must match. */
    int32_t usagesLeft;
} Marshaling_C_API_ActionCodeInfo;

/* 16 bytes. */
typedef struct Marshaling_C_API_ActionCodeInfoList {
    /* Points to the structs themselves, laid end to end, not to an array of pointers: entry 2
       starts at byte 112. */
    Marshaling_C_API_ActionCodeInfo* actionCodeInfos;
    int32_t actionCodeInfosCount;
} Marshaling_C_API_ActionCodeInfoList;

typedef void (*Marshaling_C_API_ActionCodeCreateSuccessCallback)(const Marshaling_C_API_ActionCodeInfo* actionCodeInfo, void* userData);
typedef void (*Marshaling_C_API_ActionCodeSubmitSuccessCallback)(const Marshaling_C_API_ActionCodeInfo* actionCodeInfo, void* userData);
typedef void (*Marshaling_C_API_ActionCodeRequestInfoSuccessCallback)(const Marshaling_C_API_ActionCodeInfo* actionCodeInfo, void* userData);
typedef void (*Marshaling_C_API_ActionCodeRequestInfosSuccessCallback)(const Marshaling_C_API_ActionCodeInfoList* actionCodeInfos, void* userData);
/* Shared by all four requests, so userData has to tell the caller which one failed; result is the
   only detail given. */
typedef void (*Marshaling_C_API_ActionCodeFailureCallback)(int32_t result, void* userData);

/* Callers built against this table find entries by position, so inserting or reordering one makes
   them call the wrong function. */
typedef struct ActionCodeApi {
    int64_t (*create_action_code)(ActionCodeState state, const char* actionCodeType, const char* entityId,
                                  Marshaling_C_API_ActionCodeCreateSuccessCallback onSuccess,
                                  Marshaling_C_API_ActionCodeFailureCallback onFailure, void* userData);
    int64_t (*submit_action_code)(ActionCodeState state, const char* actionCodeId,
                                  Marshaling_C_API_ActionCodeSubmitSuccessCallback onSuccess,
                                  Marshaling_C_API_ActionCodeFailureCallback onFailure, void* userData);
    int64_t (*request_action_code_info)(ActionCodeState state, const char* actionCodeId,
                                        Marshaling_C_API_ActionCodeRequestInfoSuccessCallback onSuccess,
                                        Marshaling_C_API_ActionCodeFailureCallback onFailure, void* userData);
    /* Takes no player argument: the player has to come from the module's own state. */
    int64_t (*request_player_action_code_infos)(ActionCodeState state,
                                                Marshaling_C_API_ActionCodeRequestInfosSuccessCallback onSuccess,
                                                Marshaling_C_API_ActionCodeFailureCallback onFailure, void* userData);
} ActionCodeApi;

typedef struct ActionCodeModule {
    ActionCodeState state;
    ActionCodeApi api;
} ActionCodeModule;

/* The compiler cannot catch swapped arguments, since all three are void*. */
ActionCodeModule* ruvo_action_code_instantiate(void* logger, void* urlProvider, void* jsonRpc);
void ruvo_action_code_free(ActionCodeModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_action_code_standin_fail_next_instantiate(void);
int32_t ruvo_action_code_standin_free_count(void);
void ruvo_action_code_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The player the calls act for (1 at first). */
void ruvo_action_code_standin_set_player(ActionCodeModule* instance, int64_t playerId);
/* Runs the requests under way to their end. */
void ruvo_action_code_standin_drain(ActionCodeModule* instance);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_action_code_standin_dependency(const ActionCodeModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
