#ifndef RUVO_DIRECT_MESSAGE_H
#define RUVO_DIRECT_MESSAGE_H
/* libruvo-direct-message: messages to the subscribers of their type. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 32 bytes. */
typedef struct Marshaling_C_API_DirectMessageMessage {
    int64_t sender;
    int64_t receiver;
    int64_t type;
    const char* data;
} Marshaling_C_API_DirectMessageMessage;

typedef void (*Marshaling_C_API_DirectMessageMessageCallback)(const Marshaling_C_API_DirectMessageMessage* message,
                                                              void* userData);

typedef struct DirectMessageState {
    void* impl;
    void* internalRuvoData;
} DirectMessageState;

typedef struct DirectMessageApi {
    void (*set_enabled)(DirectMessageState state, uint8_t enabled);
    uint8_t (*is_enabled)(DirectMessageState state);
    int64_t (*subscribe)(DirectMessageState state, int64_t type, Marshaling_C_API_DirectMessageMessageCallback callback,
                         void* userData);
    uint8_t (*unsubscribe)(DirectMessageState state, int64_t listenerId);
} DirectMessageApi;

typedef struct DirectMessageModule {
    DirectMessageState state;
    DirectMessageApi api;
} DirectMessageModule;

DirectMessageModule* ruvo_direct_message_instantiate(void* logger, void* sessionKeyProvider, void* urlProvider, void* http,
                                                     void* timer, void* veskHttpHeadersModule, void* taskQueue);
void ruvo_direct_message_free(DirectMessageModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_direct_message_standin_fail_next_instantiate(void);
int32_t ruvo_direct_message_standin_free_count(void);
void ruvo_direct_message_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
void* ruvo_direct_message_standin_dependency(const DirectMessageModule* instance, int32_t index);
/* A message arrived: every subscriber of its type hears of it on this thread, while the
   module is enabled. Answers how many subscribers were called. */
int32_t ruvo_direct_message_standin_deliver(const DirectMessageModule* instance,
                                            const Marshaling_C_API_DirectMessageMessage* message);

#ifdef __cplusplus
}
#endif
#endif
