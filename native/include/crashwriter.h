#ifndef CRASHWRITER_H
#define CRASHWRITER_H
/* libcrashwriter: the native crash handlers and the writer of crash-report files.
 *
 * A report is one JSON object with the members TimeStampUtc, OsVersion, GameVersion,
 * EngineName, EngineVersion, Message, LoadAddress, EngineFrameworkLoadAddress,
 * NativeStackTrace, InternalStackTrace, InternalMessage, CustomFields and Breadcrumbs.
 *
 * Where a report goes: to the path last given as basePath when no file is there yet, else
 * to the first free "<basePath without .json>-<n>.json" (n from 1). A stored report is never
 * replaced, so a report that is waiting for upload survives a later crash of the run. The
 * file appears complete or not at all: it is written under a temporary name and linked
 * into place.
 *
 * The signal handlers (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) use async-signal-safe calls
 * only: everything they need (paths, the fixed members, breadcrumb slots, an error id) is
 * prepared by InitializeCrashHandlers and AddBreadcrumb. A handler writes the report (its
 * CustomFields hold "CustomErrorId"), restores the handler that was installed before it and
 * raises the signal again, so the process ends as it would have without it, also when the
 * crash came inside the allocator. It calls none of the client's hooks: they allocate and
 * lock. A stale temporary of a writer killed mid-write is removed at the next initialization.
 * Threads other than the one that installs the handlers get their alternate signal stack
 * (for a stack overflow) from thread_signal_stack.h.
 * All texts are zero-terminated UTF-8 and are copied before the entry returns. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Answers a new error id (a UTF-8 text the writer copies at once). */
typedef const char* (*LogErrorIdFn)(void);
/* The client's native-crash hook. */
typedef void (*NativeCrashHook)(const char* customErrorId);
/* Receives the writer's own log lines (msg is not zero-terminated; size bytes). */
typedef void (*NativeLogCallback)(const char* msg, int32_t size);

/* Sets the report path and the texts of every report; installSignaHandler 1 installs the
 * five signal handlers (once; later calls only replace the texts). Called again at each
 * resume; each call replaces the earlier arguments. A null text reads as "". */
void InitializeCrashHandlers(const char* basePath, const char* engineVersion, const char* androidSdkLevel,
                             const char* appVersion, int32_t installSignaHandler);
/* The three hooks stay valid for the life of the process; null leaves a hook out. The log
 * hook hears the writer's own lines (outside signal handlers); the error-id and crash hooks
 * are accepted and never called, since a signal handler may not run them.
 * exitOnException is kept; a native crash ends the process whatever it says. */
void Configure(LogErrorIdFn fn, NativeCrashHook hook, NativeLogCallback log, int32_t exitOnException);
/* Writes a report for a logged message; the file is in place when the call returns.
 * Does nothing before InitializeCrashHandlers. */
void SaveCrashReport(const char* logMessage, const char* stackTrace);
/* Keeps one breadcrumb (already a JSON string literal, quotes included) for the reports to
 * come; the oldest goes once CRASHWRITER_BREADCRUMB_CAPACITY are kept. A text that is not
 * such a literal is kept as a literal of its own; one longer than CRASHWRITER_BREADCRUMB_BYTES
 * is cut at a character boundary and closed with its quote. */
void AddBreadcrumb(const char* message);
/* Raises SIGSEGV on the calling thread: the hard-crash test. */
void SimulateNativeCrash(void);

#define CRASHWRITER_BREADCRUMB_CAPACITY 100
#define CRASHWRITER_BREADCRUMB_BYTES 4096

#ifdef __cplusplus
}
#endif
#endif
