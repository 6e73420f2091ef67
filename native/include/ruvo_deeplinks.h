/*
 * Declares the C interface for running deep links through named handlers. Instantiate returns a
 * module that holds a state pair and a table of function pointers, and the state goes in as the
 * first argument of each table entry. A handler receives its parameters as an execution data
 * record and returns nothing; its outcome goes back through handler_invocation_result with the two
 * ids it was given. Handlers and listeners are removed with int64_t handles, and the module itself
 * goes back through ruvo_deeplinks_free.
 */
#ifndef RUVO_DEEPLINKS_H
#define RUVO_DEEPLINKS_H
/* libruvo-deeplinks: resolves deep links and runs them as named steps through the handlers
 * registered by name; a listener hears the resolution and each step. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Two opaque pointers passed by value, so a caller copies the pair out of the module for each call
   and does not look behind either one. */
typedef struct DeeplinksState {
    void* impl;
    void* internalRuvoData;
} DeeplinksState;

/* 32 bytes. */
typedef struct Marshaling_C_API_DeeplinksTypedValue {
    /* The four fields have storage of their own rather than sharing a union: with 8-byte pointers
       they sit at offsets 0, 8, 16 and 24, and seven bytes of padding follow b. */
    const char* s;
    int64_t i;
    double d;
    uint8_t b;
} Marshaling_C_API_DeeplinksTypedValue;

/* 48 bytes. */
typedef struct Marshaling_C_API_DeeplinksExecutionDataConfigurationParam {
    const char* name;
    /* Tells which field of value applies. Four bytes of padding follow, because value is 8-byte
       aligned and so starts at offset 16. */
    int32_t type;
    Marshaling_C_API_DeeplinksTypedValue value;
} Marshaling_C_API_DeeplinksExecutionDataConfigurationParam;

/* 16 bytes. */
typedef struct Marshaling_C_API_DeeplinksExecutionDataContextParam {
    const char* name;
    const char* value;
} Marshaling_C_API_DeeplinksExecutionDataContextParam;

/* 48 bytes; the counts are signed. */
typedef struct Marshaling_C_API_DeeplinksExecutionData {
    /* Each array is a pointer with its own count. By the link syntax given for the open call
       below, a link ending in "?int.level=5&ctx.from=push" has one configuration value named
       level, with 5 as its integer, one context pair, and no server-provided pair. */
    Marshaling_C_API_DeeplinksExecutionDataConfigurationParam* configurations;
    int32_t configurationsCount;
    Marshaling_C_API_DeeplinksExecutionDataContextParam* contexts;
    int32_t contextsCount;
    Marshaling_C_API_DeeplinksExecutionDataContextParam* serverProvidedContexts;
    int32_t serverProvidedContextsCount;
} Marshaling_C_API_DeeplinksExecutionData;

/* Handed to the step callbacks by value, which copies the pointer and not the characters of the
   name. */
typedef struct Marshaling_C_API_DeeplinksExecutionStepInfo {
    const char* name;
} Marshaling_C_API_DeeplinksExecutionStepInfo;

typedef struct Marshaling_C_API_DeeplinksExecutionStepResult {
    int32_t outcome;
    int32_t status;
} Marshaling_C_API_DeeplinksExecutionStepResult;

/* The return type is void, so the outcome travels separately: both ids go back, in this same
   order, to handler_invocation_result. They share the type int64_t, so a swap still compiles. */
typedef void (*Marshaling_C_API_DeeplinksHandler)(const Marshaling_C_API_DeeplinksExecutionData* executionData,
                                                  int64_t invocationResultCallbackId, int64_t callbackId, void* userData);
/* userData is the first argument in the four listener callbacks but the last one in the handler
   type above; a binding must not mix the two orders. */
typedef void (*Marshaling_C_API_DeeplinksDeeplinkResolutionStartedCallback)(void* userData, const char* deeplink);
typedef void (*Marshaling_C_API_DeeplinksStepExecutingCallback)(void* userData, Marshaling_C_API_DeeplinksExecutionStepInfo info);
typedef void (*Marshaling_C_API_DeeplinksStepCompletedCallback)(void* userData, Marshaling_C_API_DeeplinksExecutionStepInfo info,
                                                                Marshaling_C_API_DeeplinksExecutionStepResult result);
typedef void (*Marshaling_C_API_DeeplinksDeeplinkResolutionFinishedCallback)(void* userData, const char* deeplink,
                                                                             int32_t outcome);

/* The order of the entries is part of the binary interface: adding, removing or moving one shifts
   the offset of those after it. */
typedef struct DeeplinksApi {
    int64_t (*register_handler)(DeeplinksState state, const char* name, Marshaling_C_API_DeeplinksHandler handler, void* userData);
    void (*unregister_handler)(DeeplinksState state, int64_t handle);
    void (*handler_invocation_result)(DeeplinksState state, int64_t invocationResultCallbackId, int64_t callbackId,
                                      int32_t outcome, int32_t errorCode, const char* errorMessage);
    /* One userData serves the four callbacks, and one handle stands for the whole set, so they
       cannot be dropped singly. */
    int64_t (*subscribe_listener)(DeeplinksState state, Marshaling_C_API_DeeplinksDeeplinkResolutionStartedCallback started,
                                  Marshaling_C_API_DeeplinksStepExecutingCallback executing,
                                  Marshaling_C_API_DeeplinksStepCompletedCallback completed,
                                  Marshaling_C_API_DeeplinksDeeplinkResolutionFinishedCallback finished, void* userData);
    void (*unsubscribe_listener)(DeeplinksState state, int64_t listenerHandle);
    /* Returns the string itself, whereas the three typed getters below return a byte and write the
       value through a pointer. */
    const char* (*get_configuration_param_string)(DeeplinksState state, const Marshaling_C_API_DeeplinksExecutionData* executionData,
                                                  const char* paramName);
    uint8_t (*get_configuration_param_int)(DeeplinksState state, const Marshaling_C_API_DeeplinksExecutionData* executionData,
                                           const char* paramName, int64_t* value);
    uint8_t (*get_configuration_param_double)(DeeplinksState state, const Marshaling_C_API_DeeplinksExecutionData* executionData,
                                              const char* paramName, double* value);
    uint8_t (*get_configuration_param_bool)(DeeplinksState state, const Marshaling_C_API_DeeplinksExecutionData* executionData,
                                            const char* paramName, uint8_t* value);
    const char* (*get_context_param)(DeeplinksState state, const Marshaling_C_API_DeeplinksExecutionData* executionData,
                                     const char* paramName);
    const char* (*get_server_context_param)(DeeplinksState state, const Marshaling_C_API_DeeplinksExecutionData* executionData,
                                            const char* paramName);
    /* The table has no entry that turns processing off again. Links opened earlier wait for this
       call, so handlers and listeners meant for them should be registered first. */
    void (*enable_deeplinks_processing)(DeeplinksState state);
} DeeplinksApi;

typedef struct DeeplinksModule {
    DeeplinksState state;
    DeeplinksApi api;
} DeeplinksModule;

/* Fourteen untyped pointers come before the version string, so the compiler cannot notice two
   modules passed in the wrong order. */
DeeplinksModule* ruvo_deeplinks_instantiate_android(void* logger, void* taskQueue, void* tracking, void* signInSourceProvider,
                                                    void* jsonRpc, void* urlProvider, void* cuidProvider,
                                                    void* trackingIdProvider, void* deviceInfo, void* sessionKeyProvider,
                                                    void* appVersionNotifier, void* http, void* timer, void* androidLifecycle,
                                                    const char* veskAppVersion);
void ruvo_deeplinks_free(DeeplinksModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_deeplinks_standin_fail_next_instantiate(void);
/* Takes no instance, so it can still be read after a module has been freed. */
int32_t ruvo_deeplinks_standin_free_count(void);
void ruvo_deeplinks_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* Opens a link "<scheme>://<host>/<step>/<step>...?<param>&...": each path segment is a step
 * run by the handler of that name; a parameter "ctx.<n>=<v>" is a context value, "srv.<n>=<v>"
 * a server-provided one, "int.<n>=", "double.<n>=", "bool.<n>=" typed configuration values,
 * and any other "<n>=<v>" a string configuration value. The run starts at once when processing
 * is enabled, else at enable_deeplinks_processing. Answers 0 for a link that does not parse. */
int32_t ruvo_deeplinks_standin_open_link(DeeplinksModule* instance, const char* link);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_deeplinks_standin_dependency(const DeeplinksModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
