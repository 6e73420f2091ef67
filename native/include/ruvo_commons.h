#ifndef RUVO_COMMONS_H
#define RUVO_COMMONS_H
/* Shared constants and outcome codes of the SDK's native libraries. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

static const int64_t RUVO_REQUEST_ID_INVALID = -1;

typedef enum RuvoResult {
    RUVO_RESULT_ERROR = 0,
    RUVO_RESULT_OK = 1,
    RUVO_RESULT_INVALID_PARAM = 2,
    RUVO_RESULT_INVALID_STATE = 3,
    RUVO_RESULT_INVALID_ABI = 4,
    RUVO_RESULT_INVALID_DEPENDENCY = 5,
    RUVO_RESULT_OUT_OF_MEMORY = 6,
    RUVO_RESULT_NOT_SUPPORTED = 7,
    RUVO_RESULT_BUSY = 8,
    RUVO_RESULT_ACCESS_DENIED = 9,
    RUVO_RESULT_EXPIRED = 10,
    RUVO_RESULT_CANCELED = 11
} RuvoResult;

/* A stand-in's report line (instantiate, free, ...) for tests and demos. */
typedef void (*RuvoStandinReportSink)(const char* line, void* userData);

#ifdef __cplusplus
}
#endif
#endif
