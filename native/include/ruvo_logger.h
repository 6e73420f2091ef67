/*
 * Declares a C interface to a logger reached through a table of function pointers: instantiate
 * returns a module, callers pass its state by value as the first argument of each table entry, and
 * the module goes back through the matching free function.
 */
#ifndef RUVO_LOGGER_H
#define RUVO_LOGGER_H
/* libruvo-logger: the SDK's native logger. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A fixed 32-bit integer rather than the enum type, so the width in signatures doesn't depend on
   how a compiler sizes enums. */
typedef int32_t LoggerLevel;
enum {
    RUVO_LOGGER_TRACE = 0,
    RUVO_LOGGER_DEBUG = 1,
    RUVO_LOGGER_INFO = 2,
    RUVO_LOGGER_WARNING = 3,
    RUVO_LOGGER_ERROR = 4
};

typedef struct LoggerState {
    void* impl;
    void* internalRuvoData;
} LoggerState;

/* Entry order is binary layout: with 8-byte pointers, log sits at module offset 16, after the two
   state pointers, and get_log_level at 32. */
typedef struct LoggerApi {
    void (*log)(LoggerState state, const char* filename, int32_t line, LoggerLevel level, const char* moduleName,
                const char* message);
    /* Takes no variadic arguments, so message arrives as one string, just as in log. */
    void (*logf)(LoggerState state, const char* filename, int32_t line, LoggerLevel level, const char* moduleName,
                 const char* message);
    LoggerLevel (*get_log_level)(LoggerState state);
} LoggerApi;

typedef struct LoggerModule {
    LoggerState state;
    LoggerApi api;
} LoggerModule;

LoggerModule* ruvo_logger_instantiate(LoggerLevel level);
void ruvo_logger_free(LoggerModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_logger_standin_fail_next_instantiate(void);
int32_t ruvo_logger_standin_free_count(void);
void ruvo_logger_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* Number of lines logged through an instance, and the last one as "module|level|file:line|message". */
int32_t ruvo_logger_standin_line_count(const LoggerModule* instance);
int32_t ruvo_logger_standin_last_line(const LoggerModule* instance, char* buffer, int32_t size);

#ifdef __cplusplus
}
#endif
#endif
