/*
 * Exposes a shared int32_t through function pointers that callers reach through the module
 * instantiate returns. Each entry takes the module's state by value, and the handle from subscribe
 * is what unsubscribe needs later.
 */
#ifndef RUVO_SIGN_IN_SOURCE_PROVIDER_H
#define RUVO_SIGN_IN_SOURCE_PROVIDER_H
/* libruvo-sign-in-source-provider: the sign-in source id the SDK's libraries share, and its changes. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SignInSourceProviderState {
    void* impl;
    void* internalRuvoData;
} SignInSourceProviderState;

typedef void (*Marshaling_C_API_SignInSourceChangedCallback)(int32_t value, void* userData);

/* Entry order is part of the binary interface: with 8-byte pointers, get sits at offset 16 here
   and at 32 in the module, after the 16-byte state. */
typedef struct SignInSourceProviderApi {
    int64_t (*subscribe)(SignInSourceProviderState state, Marshaling_C_API_SignInSourceChangedCallback callback, void* userData);
    void (*unsubscribe)(SignInSourceProviderState state, int64_t callbackHandle);
    int32_t (*get)(SignInSourceProviderState state);
    void (*set)(SignInSourceProviderState state, int32_t value);
} SignInSourceProviderApi;

typedef struct SignInSourceProviderModule {
    SignInSourceProviderState state;
    SignInSourceProviderApi api;
} SignInSourceProviderModule;

SignInSourceProviderModule* ruvo_sign_in_source_provider_instantiate(void* logger);
void ruvo_sign_in_source_provider_free(SignInSourceProviderModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_sign_in_source_provider_standin_fail_next_instantiate(void);
/* Takes no instance, so the count is not tied to one module. */
int32_t ruvo_sign_in_source_provider_standin_free_count(void);
void ruvo_sign_in_source_provider_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);

#ifdef __cplusplus
}
#endif
#endif
