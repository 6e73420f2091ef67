#ifndef CRASHWRITER_TESTING_H
#define CRASHWRITER_TESTING_H
/* libcrashwriter's test-control entries, apart from its client's header: a test takes the
 * writer's state lock on a thread of its own and measures the signal handler's wait for it
 * in the pauses the handler asks for, instead of in real time. */
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* How the handler pauses between its tries for the state lock; nanosleep unless replaced.
 * Called inside a signal handler: it must be async-signal-safe. */
typedef void (*CrashWriterPause)(const struct timespec* pause);

/* Takes the state lock on the calling thread and returns holding it, until released. */
void CrashWriterTestHoldStateLock(void);
/* Releases the lock taken by CrashWriterTestHoldStateLock, from any thread. */
void CrashWriterTestReleaseStateLock(void);
/* Replaces the handler's pause; null puts nanosleep back. */
void CrashWriterTestSetHandlerPause(CrashWriterPause pause);
/* Forgets the breadcrumbs and puts nanosleep back: the library stays loaded for the life of
 * the process, so tests that share a process start from the state a new process has. */
void CrashWriterTestReset(void);

#ifdef __cplusplus
}
#endif
#endif
