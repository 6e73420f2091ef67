#ifndef RUVO_HTTP_H
#define RUVO_HTTP_H
/* libruvo-http: the SDK's HTTP client. One request per send; the response record and the
 * body in chunks come back through callbacks on the task handler the request names. */
#include <stdint.h>

#include "ruvo_commons.h"
#include "ruvo_task_queue.h"

#ifdef __cplusplus
extern "C" {
#endif

static const int64_t RUVO_HTTP_DATA_SIZE_MISSING = -1;
static const int64_t RUVO_LISTENER_ID_INVALID = -1;

/* HttpRequestType */
enum { RUVO_HTTP_TYPE_HEAD = 0, RUVO_HTTP_TYPE_GET = 1, RUVO_HTTP_TYPE_POST = 2, RUVO_HTTP_TYPE_PUT = 3, RUVO_HTTP_TYPE_UNKNOWN = 4 };

/* HttpResultCode */
enum { RUVO_HTTP_SUCCESS = 0, RUVO_HTTP_ERROR = 1, RUVO_HTTP_CORRUPT = 2, RUVO_HTTP_TIMEOUT = 3, RUVO_HTTP_CANCELLED = 4 };

/* HttpConnectionStatus */
enum { RUVO_HTTP_CONNECTION_OPEN = 0, RUVO_HTTP_CONNECTION_CLOSED = 1, RUVO_HTTP_CONNECTION_UNKNOWN = 2 };

/* HttpEventType */
enum {
    EVENT_TYPE_INITIATED = 0,
    EVENT_TYPE_LOCALLY_REJECTED = 1,
    EVENT_TYPE_LOCALLY_CANCELLED = 2,
    EVENT_TYPE_RESPONSE_SUCCESS = 3,
    EVENT_TYPE_RESPONSE_FAILED = 4,
    EVENT_TYPE_RESPONSE_TIMEOUT = 5
};

/* HttpStatusCode: the HTTP status code itself; 0 when there was no response. */

/* 4 bytes. */
typedef struct Marshaling_C_API_HttpConfig {
    uint32_t numThreadsOnAndroid;
} Marshaling_C_API_HttpConfig;

/* 16 bytes. */
typedef struct Marshaling_C_API_HttpHeader {
    const char* key;
    const char* value;
} Marshaling_C_API_HttpHeader;

/* 40 bytes: url 0, type 8, headers 16, headerCount 24, timeout 32 (milliseconds; 0: none). */
typedef struct Marshaling_C_API_HttpRequest {
    const char* url;
    int32_t type;
    Marshaling_C_API_HttpHeader* headers;
    uint32_t headerCount;
    uint64_t timeout;
} Marshaling_C_API_HttpRequest;

/* 40 bytes: resultCode 0, statusCode 4, headers 8, headerCount 16, url 24, dataSize 32. */
typedef struct Marshaling_C_API_HttpResponse {
    int32_t resultCode;
    int32_t statusCode;
    Marshaling_C_API_HttpHeader* headers;
    uint32_t headerCount;
    const char* url;
    uint64_t dataSize;
} Marshaling_C_API_HttpResponse;

typedef void (*Marshaling_C_API_HttpProgressDataDeleter)(void* data);
typedef void (*Marshaling_C_API_HttpResponseCallback)(int64_t id, void* userData, int32_t connectionStatus,
                                                      const Marshaling_C_API_HttpResponse* response);
/* One body chunk; the receiver hands it back through deleter exactly once. */
typedef void (*Marshaling_C_API_HttpProgressCallback)(int64_t id, void* userData, void* data, uint64_t dataSize,
                                                      Marshaling_C_API_HttpProgressDataDeleter deleter);
typedef void (*Marshaling_C_API_HttpListenerCallback)(int64_t requestId, void* userData, int32_t connectionStatus,
                                                      int32_t httpStatus, const char* url);

typedef struct HttpState {
    void* impl;
    void* internal_ruvo_data;
} HttpState;

/* The boolean answers are 32-bit: nonzero is true. */
typedef struct HttpApi {
    int32_t (*send)(HttpState state, const Marshaling_C_API_HttpRequest* request, void* userData, const void* data,
                    uint64_t dataSize, Marshaling_C_API_HttpResponseCallback responseCallback,
                    Marshaling_C_API_HttpProgressCallback progressCallback, TaskQueueHandlerType type,
                    int64_t* requestId);
    int32_t (*cancel)(HttpState state, int64_t requestId);
    int64_t (*subscribe)(HttpState state, Marshaling_C_API_HttpListenerCallback listenerCallback, void* userData);
    int32_t (*unsubscribe)(HttpState state, int64_t id);
} HttpApi;

typedef struct HttpModule {
    HttpState state;
    HttpApi api;
} HttpModule;

HttpModule* ruvo_http_instantiate(void* logger, void* time, void* taskQueue, Marshaling_C_API_HttpConfig config);
void ruvo_http_free(HttpModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_http_standin_fail_next_instantiate(void);
int32_t ruvo_http_standin_free_count(void);
void ruvo_http_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
void ruvo_http_standin_dependencies(const HttpModule* instance, void** logger, void** time, void** taskQueue);
Marshaling_C_API_HttpConfig ruvo_http_standin_config(const HttpModule* instance);
/* Blocks until every request sent so far has delivered its last callback (or queued it on
   the game handler). */
void ruvo_http_standin_drain(const HttpModule* instance);
/* Chunks handed out and not yet given back through their deleter. */
int32_t ruvo_http_standin_chunks_outstanding(void);
/* The limits of every transfer an instance starts: the connect time-out, and the low-speed
   limit (a transfer slower than lowSpeedBytesPerSecond for lowSpeedSeconds in a row ends
   with RUVO_HTTP_TIMEOUT). Defaults 10000 ms, 1 byte a second over 30 s. A request's own
   timeout (above 0) caps its whole transfer besides. Set limits apply to later requests. */
typedef struct RuvoHttpStandinLimits {
    uint32_t connectTimeoutMilliseconds;
    uint32_t lowSpeedBytesPerSecond;
    uint32_t lowSpeedSeconds;
} RuvoHttpStandinLimits;
void ruvo_http_standin_set_limits(HttpModule* instance, RuvoHttpStandinLimits limits);
RuvoHttpStandinLimits ruvo_http_standin_limits(const HttpModule* instance);

#ifdef __cplusplus
}
#endif
#endif
