#ifndef RUVO_CRASH_REPORTER_H
#define RUVO_CRASH_REPORTER_H
/* libruvo-crash-reporter: assembles one crash report at a time (time stamp, component
 * versions, info fields, log lines, load addresses, A/B-test assignments) and sends it, and
 * tells whether the previous session crashed. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum CrashAnalyticsCrashInfoIdentifier {
    RUVO_CRASH_ANALYTICS_CRASH_DATA_IDENTIFIER_GAME_VERSION = 0,
    RUVO_CRASH_ANALYTICS_CRASH_DATA_IDENTIFIER_OS_VERSION = 1,
    RUVO_CRASH_ANALYTICS_CRASH_DATA_IDENTIFIER_STACK_TRACE = 2,
    RUVO_CRASH_ANALYTICS_CRASH_DATA_IDENTIFIER_OTHER = 3,
    RUVO_CRASH_ANALYTICS_CRASH_DATA_IDENTIFIER_ANDROID_FRAME_POINTER_GUESS = 4,
    RUVO_CRASH_ANALYTICS_CRASH_DATA_IDENTIFIER_ANDROID_STACK_POINTER_GUESS = 5,
    RUVO_CRASH_ANALYTICS_CRASH_DATA_IDENTIFIER_ANDROID_SIGNAL_STACK_GUESS = 6,
    RUVO_CRASH_ANALYTICS_CRASH_DATA_IDENTIFIER_ANDROID_SIGNAL_STACK_GUESS_FULL_RANGE = 7,
    RUVO_CRASH_ANALYTICS_CRASH_DATA_IDENTIFIER_ANDROID_SIGNAL_MARKER_GUESS = 8,
    RUVO_CRASH_ANALYTICS_CRASH_DATA_IDENTIFIER_ANDROID_APP_UPDATE_MARKER_GUESS = 9,
    RUVO_CRASH_ANALYTICS_CRASH_DATA_IDENTIFIER_COUNTRY_CODE = 10,
    RUVO_CRASH_ANALYTICS_CRASH_DATA_IDENTIFIER_INVALID = 11,
    RUVO_CRASH_ANALYTICS_CRASH_DATA_IDENTIFIER_MINIDUMP = 12
} CrashAnalyticsCrashInfoIdentifier;

typedef struct CrashReporterState {
    void* impl;
    void* internalRuvoData;
} CrashReporterState;

/* success is a one-byte boolean (0 false, any other byte true). */
typedef void (*Marshaling_C_API_CrashReporterCallback)(uint8_t success, void* userData);

typedef struct CrashReporterApi {
    void (*ruvo_init_crash_data)(CrashReporterState state, uint64_t timeStamp);
    void (*ruvo_add_crash_data_version)(CrashReporterState state, const char* component, const char* version);
    void (*ruvo_add_crash_data_info)(CrashReporterState state, int32_t identifier, const char* value);
    void (*ruvo_add_crash_data_log_message)(CrashReporterState state, const char* message);
    void (*ruvo_add_crash_data_load_address)(CrashReporterState state, const char* loadAddress);
    void (*ruvo_add_crash_data_update_ab_test)(CrashReporterState state, const char* experimentName,
                                               const char* assignedGroup);
    void (*ruvo_send_crash_data)(CrashReporterState state, Marshaling_C_API_CrashReporterCallback callback,
                                 void* userData);
    uint8_t (*ruvo_did_last_session_crash)(CrashReporterState state);
} CrashReporterApi;

typedef struct CrashReporterModule {
    CrashReporterState state;
    CrashReporterApi api;
} CrashReporterModule;

CrashReporterModule* ruvo_crash_reporter_instantiate(void* logger, void* breadcrumb, void* deviceInfo,
                                                     void* jsonRpcModule, void* signInSourceProvider,
                                                     void* coreUserIdProvider, void* trackingIdProvider,
                                                     void* rootDirProvider, void* fileSystem, void* abTest,
                                                     void* urlProvider);
void ruvo_crash_reporter_free(CrashReporterModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_crash_reporter_standin_fail_next_instantiate(void);
int32_t ruvo_crash_reporter_standin_free_count(void);
void ruvo_crash_reporter_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The index-th pointer argument the module was created with (in instantiate's order). */
void* ruvo_crash_reporter_standin_dependency(const CrashReporterModule* instance, int32_t index);
/* The URL a send hands the JSON-RPC module; null: the URL provider's JSON-RPC endpoint. */
void ruvo_crash_reporter_standin_set_endpoint(const char* url);
/* The report being assembled, as the JSON body a send would post. */
const char* ruvo_crash_reporter_standin_pending_report(const CrashReporterModule* instance);
/* The byte the next ruvo_did_last_session_crash answers; -1: the marker file's answer. */
void ruvo_crash_reporter_standin_set_last_session_crash_byte(int32_t byte);
/* The byte the next send's callback is given; -1: 1 when the endpoint answered 2xx, else 0. */
void ruvo_crash_reporter_standin_set_send_result_byte(int32_t byte);
/* Blocks until every send started so far has called its callback. */
void ruvo_crash_reporter_standin_drain(const CrashReporterModule* instance);

#ifdef __cplusplus
}
#endif
#endif
