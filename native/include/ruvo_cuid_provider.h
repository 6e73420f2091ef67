#ifndef RUVO_CUID_PROVIDER_H
#define RUVO_CUID_PROVIDER_H
/* libruvo-cuid-provider: the player's core user id, readable, settable, and announced to
 * subscribers at each change. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CuidProviderState {
    void* impl;
    void* internalRuvoData;
} CuidProviderState;

typedef void (*Marshaling_C_API_CuidChangedCallback)(int64_t coreUserId, void* userData);

typedef struct CuidProviderApi {
    int64_t (*subscribe)(CuidProviderState state, Marshaling_C_API_CuidChangedCallback callback, void* userData);
    void (*unsubscribe)(CuidProviderState state, int64_t handle);
    int64_t (*get)(CuidProviderState state);
    void (*set)(CuidProviderState state, int64_t coreUserId);
} CuidProviderApi;

typedef struct CuidProviderModule {
    CuidProviderState state;
    CuidProviderApi api;
} CuidProviderModule;

CuidProviderModule* ruvo_cuid_provider_instantiate(void* logger);
void ruvo_cuid_provider_free(CuidProviderModule* instance);

void ruvo_cuid_provider_standin_fail_next_instantiate(void);
int32_t ruvo_cuid_provider_standin_free_count(void);
void ruvo_cuid_provider_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The last value set reaches get unchanged; this reads it without the table. */
int64_t ruvo_cuid_provider_standin_value(const CuidProviderModule* instance);
/* Calls every subscriber with the id, on the calling thread (the value is not changed). */
void ruvo_cuid_provider_standin_announce(const CuidProviderModule* instance, int64_t coreUserId);

#ifdef __cplusplus
}
#endif
#endif
