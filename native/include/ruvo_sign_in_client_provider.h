/*
 * Gives C callers one shared int32_t to read, write and watch through a table of function
 * pointers. Instantiate returns a module that pairs this table with a state, and the caller passes
 * that state as the first argument of every entry. The module pointer itself goes to the free
 * function at the end.
 */
#ifndef RUVO_SIGN_IN_CLIENT_PROVIDER_H
#define RUVO_SIGN_IN_CLIENT_PROVIDER_H
/* libruvo-sign-in-client-provider: the sign-in client id the SDK's libraries share, and its changes. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SignInClientProviderState {
    void* impl;
    void* internalRuvoData;
} SignInClientProviderState;

typedef void (*Marshaling_C_API_SignInClientChangedCallback)(int32_t value, void* userData);

typedef struct SignInClientProviderApi {
    /* The returned handle is what unsubscribe takes, so a subscriber has to keep it, in all 64
       bits. */
    int64_t (*subscribe)(SignInClientProviderState state, Marshaling_C_API_SignInClientChangedCallback callback, void* userData);
    void (*unsubscribe)(SignInClientProviderState state, int64_t callbackHandle);
    int32_t (*get)(SignInClientProviderState state);
    void (*set)(SignInClientProviderState state, int32_t value);
} SignInClientProviderApi;

typedef struct SignInClientProviderModule {
    SignInClientProviderState state;
    SignInClientProviderApi api;
} SignInClientProviderModule;

SignInClientProviderModule* ruvo_sign_in_client_provider_instantiate(void* logger);
void ruvo_sign_in_client_provider_free(SignInClientProviderModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_sign_in_client_provider_standin_fail_next_instantiate(void);
int32_t ruvo_sign_in_client_provider_standin_free_count(void);
void ruvo_sign_in_client_provider_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);

#ifdef __cplusplus
}
#endif
#endif
