#ifndef RUVO_SESSION_KEY_PROVIDER_H
#define RUVO_SESSION_KEY_PROVIDER_H
/* libruvo-session-key-provider: holds the session key of the server-facing libraries and
 * announces its changes. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SessionKeyProviderState {
    void* impl;
    void* internalRuvoData;
} SessionKeyProviderState;

typedef void (*Marshaling_C_API_SessionKeyChangedCallback)(const char* sessionKey, void* userData);

typedef struct SessionKeyProviderApi {
    int64_t (*subscribe)(SessionKeyProviderState state, Marshaling_C_API_SessionKeyChangedCallback callback,
                         void* userData);
    void (*unsubscribe)(SessionKeyProviderState state, int64_t handlerId);
    /* The key's text, owned by the library until handed back through free_session_key; 0 without a key. */
    char* (*get)(SessionKeyProviderState state);
    void (*free_session_key)(SessionKeyProviderState state, char* sessionKey);
    void (*set)(SessionKeyProviderState state, const char* sessionKey);
} SessionKeyProviderApi;

typedef struct SessionKeyProviderModule {
    SessionKeyProviderState state;
    SessionKeyProviderApi api;
} SessionKeyProviderModule;

SessionKeyProviderModule* ruvo_session_key_provider_instantiate(void* logger);
void ruvo_session_key_provider_free(SessionKeyProviderModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_session_key_provider_standin_fail_next_instantiate(void);
int32_t ruvo_session_key_provider_standin_free_count(void);
void ruvo_session_key_provider_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* free_session_key calls so far, and the pointer the last one was given. */
int32_t ruvo_session_key_provider_standin_key_free_count(void);
const void* ruvo_session_key_provider_standin_last_freed_key(void);
/* Calls every subscriber with this text (which may be null), on the calling thread. */
void ruvo_session_key_provider_standin_announce(const SessionKeyProviderModule* instance, const char* sessionKey);

#ifdef __cplusplus
}
#endif
#endif
