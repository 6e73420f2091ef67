#ifndef RUVO_TERMS_OF_USE_H
#define RUVO_TERMS_OF_USE_H
/* libruvo-terms-of-use: the player's terms-of-use regulation state (check, status,
 * acceptance) and its notification to subscribers. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TermsOfUseState {
    void* impl;
    void* internalRuvoData;
} TermsOfUseState;

typedef struct Marshaling_C_API_TermsOfUseConfig {
    uint8_t useCloudstorage;
} Marshaling_C_API_TermsOfUseConfig;

typedef struct Marshaling_C_API_TermsOfUseData {
    const char* data;
    int32_t status;
    int32_t result;
} Marshaling_C_API_TermsOfUseData;

typedef void (*Marshaling_C_API_TermsOfUseSubscribeCallback)(Marshaling_C_API_TermsOfUseData data, void* userData);

typedef struct TermsOfUseApi {
    int64_t (*subscribe)(TermsOfUseState state, Marshaling_C_API_TermsOfUseSubscribeCallback subscribeCallback,
                         void* userData);
    void (*unsubscribe)(TermsOfUseState state, int64_t handle);
    void (*start_regulation_check)(TermsOfUseState state, const char* minDisplayVersion);
    int32_t (*get_regulation_status)(TermsOfUseState state);
    void (*accept_regulation)(TermsOfUseState state, const char* termsOfUseType);
} TermsOfUseApi;

typedef struct TermsOfUseModule {
    TermsOfUseState state;
    TermsOfUseApi api;
} TermsOfUseModule;

TermsOfUseModule* ruvo_terms_of_use_instantiate(void* logger, void* deviceInfo, void* jsonRpc, void* trackingIdProvider,
                                                void* fileSystem, void* rootDirProvider, void* urlProvider,
                                                void* cuidProvider, void* sessionKeyProvider, void* cloudStorage,
                                                Marshaling_C_API_TermsOfUseConfig config);
void ruvo_terms_of_use_free(TermsOfUseModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_terms_of_use_standin_fail_next_instantiate(void);
int32_t ruvo_terms_of_use_standin_free_count(void);
void ruvo_terms_of_use_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The config byte the instance was made with; the calls made so far, one line each ("subscribe 1", "unsubscribe 1"). */
uint8_t ruvo_terms_of_use_standin_config(const TermsOfUseModule* instance);
const char* ruvo_terms_of_use_standin_calls(const TermsOfUseModule* instance);
/* Calls every subscriber, detached or not, with this record, on the calling thread (tests
 * reach a callback that Subscribe detached at once). */
void ruvo_terms_of_use_standin_notify(const TermsOfUseModule* instance, Marshaling_C_API_TermsOfUseData data);
/* The next get_regulation_status answers this value (-1: the stored state again). */
void ruvo_terms_of_use_standin_force_status(const TermsOfUseModule* instance, int32_t status);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_terms_of_use_standin_dependency(const TermsOfUseModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
