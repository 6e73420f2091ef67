#ifndef RUVO_ASSERT_H
#define RUVO_ASSERT_H
/* libruvo-assert: routes failed assertions of the native libraries to one handler. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

/* condition is the asserted value: 0 when the assertion failed. */
typedef void (*Marshaling_C_API_AssertHandler)(const char* filename, int32_t line, uint64_t condition,
                                               const char* expression, void* userData);

void ruvo_assert_set_handler(Marshaling_C_API_AssertHandler handler, void* userData);
void ruvo_assert(const char* filename, int32_t line, uint64_t condition, const char* expression);

/* Stand-in test control; bindings never call these. */
/* Calls of ruvo_assert_set_handler so far, and whether the last one installed a handler. */
int32_t ruvo_assert_standin_set_handler_calls(void);
int32_t ruvo_assert_standin_handler_installed(void);
/* Reports an assertion from a worker thread of the library and waits until it is handled. */
void ruvo_assert_standin_report_on_worker(const char* filename, int32_t line, uint64_t condition,
                                          const char* expression);
void ruvo_assert_standin_reset(void);

#ifdef __cplusplus
}
#endif
#endif
