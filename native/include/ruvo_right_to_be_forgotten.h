#ifndef RUVO_RIGHT_TO_BE_FORGOTTEN_H
#define RUVO_RIGHT_TO_BE_FORGOTTEN_H
/* libruvo-right-to-be-forgotten: the account-deletion flow in the popup web view. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct RightToBeForgottenState {
    void* impl;
    void* internalRuvoData;
} RightToBeForgottenState;

typedef void (*Marshaling_C_API_RightToBeForgottenTriggerFlowCallback)(void* userData);

typedef struct RightToBeForgottenApi {
    int64_t (*trigger_flow)(RightToBeForgottenState state, Marshaling_C_API_RightToBeForgottenTriggerFlowCallback callback,
                            void* userData);
    void (*cancel_callback)(RightToBeForgottenState state, int64_t callbackHandle);
} RightToBeForgottenApi;

typedef struct RightToBeForgottenModule {
    RightToBeForgottenState state;
    RightToBeForgottenApi api;
} RightToBeForgottenModule;

RightToBeForgottenModule* ruvo_right_to_be_forgotten_instantiate(void* logger, void* jsonRpc, void* popupWebview,
                                                                 void* fileSystem, void* rootDirProvider);
void ruvo_right_to_be_forgotten_free(RightToBeForgottenModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_right_to_be_forgotten_standin_fail_next_instantiate(void);
int32_t ruvo_right_to_be_forgotten_standin_free_count(void);
void ruvo_right_to_be_forgotten_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The index-th C callback and the user data a subscription of this handle was given (0
 * when there is none), and the calls so far, one line each ("subscribe 1"). */
void* ruvo_right_to_be_forgotten_standin_callback(const RightToBeForgottenModule* instance, int64_t handle, int32_t index);
void* ruvo_right_to_be_forgotten_standin_user_data(const RightToBeForgottenModule* instance, int64_t handle);
const char* ruvo_right_to_be_forgotten_standin_calls(const RightToBeForgottenModule* instance);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_right_to_be_forgotten_standin_dependency(const RightToBeForgottenModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
