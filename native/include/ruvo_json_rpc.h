/*
 * Declares the C binary interface of a JSON-RPC client that answers through callbacks. Calls go
 * through the module's function table with its state as the first argument, and each single call
 * or batch returns a 64-bit id at once while the response arrives at the given callback. Error
 * observers and statistics subscribers are registered separately and get their own ids, which are
 * needed to remove them. Sizes noted on the structs assume 8-byte pointers, so a binding must
 * reproduce the padding as well as the fields.
 */
#ifndef RUVO_JSON_RPC_H
#define RUVO_JSON_RPC_H
/* libruvo-json-rpc: the SDK's JSON-RPC 2.0 client, sending over libruvo-http. Records
 * handed to callbacks are the library's and valid only during the call. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

/* JsonRpcFlag, JsonRpcCompressionOption, JsonRpcParseOption, JsonRpcResult, JsonRpcBatchResult,
   JsonRpcStatisticsEventType: int32. */
enum { RUVO_JSON_RPC_FLAG_NONE = 0, RUVO_JSON_RPC_FLAG_HIGH_PRIORITY = 1 };
/* Compression on and strict parsing are both zero, so a zero-filled config selects those two.
   Turning compression off takes an explicit 1. */
enum { RUVO_JSON_RPC_COMPRESSION_ON = 0, RUVO_JSON_RPC_COMPRESSION_OFF = 1 };
enum { RUVO_JSON_RPC_PARSING_STRICT = 0, RUVO_JSON_RPC_PARSING_RELAXED = 1 };
/* Values start at 1, so a zero result matches none of them. RPC_ERROR is kept apart from the
   general ERROR. */
enum { RUVO_JSON_RPC_RESULT_OK = 1, RUVO_JSON_RPC_RESULT_RPC_ERROR = 2, RUVO_JSON_RPC_RESULT_BACKOFF_ACTIVE = 3, RUVO_JSON_RPC_RESULT_ERROR = 4 };
/* The numbers differ in meaning from the single-call results: 2 is an RPC error there but a
   too-large batch here, and 3 is active backoff there but a timeout here. */
enum { RUVO_JSON_RPC_BATCH_RESULT_OK = 1, RUVO_JSON_RPC_BATCH_RESULT_BATCH_TOO_LARGE = 2, RUVO_JSON_RPC_BATCH_RESULT_TIMEOUT = 3, RUVO_JSON_RPC_BATCH_RESULT_ERROR = 4 };
enum {
    RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_BACKOFF_ENTER = 0,
    RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_BACKOFF_EXIT = 1,
    RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_BATCH_COMPLETE = 2,
    RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_BATCHING_INTERVAL_CHANGE = 3,
    RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_REQUEST_QUEUED = 4,
    RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_REQUEST_SENT = 5,
    RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_REQUEST_RESPONSE = 6,
    RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_REQUEST_CANCELLED = 7
};

/* 32 bytes. */
typedef struct Marshaling_C_API_JsonRpcConfig {
    /* The batch limits are a request count and a byte count. The three 4-byte members end at 12,
       so the 64-bit timeout starts at 16 and parsing at 24. */
    uint32_t batchSize;
    uint32_t batchSizeBytes;
    int32_t compression;
    int64_t httpRequestTimeoutMilliseconds;
    int32_t parsing;
} Marshaling_C_API_JsonRpcConfig;

/* 24 bytes. */
typedef struct Marshaling_C_API_JsonRpcRequest {
    /* The caller chooses this id. It is separate from the id that batch_invoke returns for the
       batch as a whole. */
    int64_t requestId;
    const char* method;
    const char* theParams;
} Marshaling_C_API_JsonRpcRequest;

/* 24 bytes. */
typedef struct Marshaling_C_API_JsonRpcError {
    int32_t code;
    const char* message;
    const char* data;
} Marshaling_C_API_JsonRpcError;

/* 32 bytes. */
typedef struct Marshaling_C_API_JsonRpcResponse {
    int64_t id;
    /* Read this before data and error, because it tells which outcome the response describes.
       After it come 4 bytes of padding, so data is at 16 and error at 24. */
    int32_t result;
    const char* data;
    Marshaling_C_API_JsonRpcError* error;
} Marshaling_C_API_JsonRpcResponse;

/* 32 bytes. */
typedef struct Marshaling_C_API_JsonRpcRequestBatchResponse {
    int64_t id;
    /* This is the outcome of the whole batch. Each element of responses has its own result, so a
       batch that is OK can still hold failed calls. */
    int32_t result;
    /* JSON-RPC lets a server answer a batch in any order. Match elements to requests by id, not by
       index. */
    Marshaling_C_API_JsonRpcResponse* responses;
    uint32_t responseCount;
} Marshaling_C_API_JsonRpcRequestBatchResponse;

/* 16 bytes; data points at the payload struct of the type. */
typedef struct Marshaling_C_API_JsonRpcStatisticsEvent {
    /* Check the type before casting data. For example, type 2 points at a BatchComplete struct,
       while type 3 points at a struct holding just a 64-bit interval. */
    int32_t type;
    void* data;
} Marshaling_C_API_JsonRpcStatisticsEvent;

typedef struct Marshaling_C_API_JsonRpcStatisticsEventBackoffEnter { const char* endpoint; } Marshaling_C_API_JsonRpcStatisticsEventBackoffEnter;
typedef struct Marshaling_C_API_JsonRpcStatisticsEventBackoffExit { const char* endpoint; } Marshaling_C_API_JsonRpcStatisticsEventBackoffExit;
/* One pointer and four 4-byte counts fill 24 bytes without padding. */
typedef struct Marshaling_C_API_JsonRpcStatisticsEventBatchComplete {
    const char* endpoint;
    int32_t requestCount;
    int32_t executedCount;
    int32_t interceptedCount;
    int32_t backoffThrottledCount;
} Marshaling_C_API_JsonRpcStatisticsEventBatchComplete;
typedef struct Marshaling_C_API_JsonRpcStatisticsEventBatchingInterval { uint64_t interval; } Marshaling_C_API_JsonRpcStatisticsEventBatchingInterval;
typedef struct Marshaling_C_API_JsonRpcStatisticsEventRequestQueued {
    const char* endpoint;
    int64_t requestId;
} Marshaling_C_API_JsonRpcStatisticsEventRequestQueued;
typedef struct Marshaling_C_API_JsonRpcStatisticsEventRequestSent {
    const char* endpoint;
    int64_t requestId;
    int64_t requestSize;
} Marshaling_C_API_JsonRpcStatisticsEventRequestSent;
typedef struct Marshaling_C_API_JsonRpcStatisticsEventRequestResponse {
    const char* endpoint;
    int64_t requestId;
    int64_t responseSize;
} Marshaling_C_API_JsonRpcStatisticsEventRequestResponse;
/* This payload starts with the request id and has no endpoint, so it cannot be read through the
   other request structs, which start with a text pointer. */
typedef struct Marshaling_C_API_JsonRpcStatisticsEventRequestCancelled { int64_t requestId; } Marshaling_C_API_JsonRpcStatisticsEventRequestCancelled;

typedef void (*Marshaling_C_API_JsonRpcResponseCallback)(const Marshaling_C_API_JsonRpcResponse* response, void* userData);
typedef void (*Marshaling_C_API_JsonRpcBatchResponseCallback)(const Marshaling_C_API_JsonRpcRequestBatchResponse* response,
                                                              void* userData);
/* The observer gets the url and the error but no request id, so it suits general reporting rather
   than matching a failure to one call. */
typedef void (*Marshaling_C_API_JsonRpcErrorObserverCallback)(const char* url, const Marshaling_C_API_JsonRpcError* error,
                                                              void* userData);
typedef void (*Marshaling_C_API_JsonRpcStatisticsCallback)(const Marshaling_C_API_JsonRpcStatisticsEvent* theEvent,
                                                           void* userData);

/* JsonRpcDebugRequestEventType: queued 0, sent 1, response 2. The debug interface behind
   get_debug_api is not used by the SDK; its observer form is declared for completeness. */
enum { RUVO_JSON_RPC_DEBUG_REQUEST_EVENT_QUEUED = 0, RUVO_JSON_RPC_DEBUG_REQUEST_EVENT_SENT = 1, RUVO_JSON_RPC_DEBUG_REQUEST_EVENT_RESPONSE = 2 };
typedef void (*Marshaling_C_API_JsonRpcDebugRequestObserver)(int32_t eventType, const Marshaling_C_API_JsonRpcRequest* request,
                                                             const Marshaling_C_API_JsonRpcResponse* response, void* userData);

typedef struct JsonRpcState {
    void* impl;
    void* internalRuvoData;
} JsonRpcState;

/* Nine function pointers make 72 bytes, and the order is part of the interface. With the 16-byte
   state in front, the module is 88 bytes. */
typedef struct JsonRpcApi {
    /* Keep userData alive until the callback has run, since it is handed back there. The returned
       id is what cancel takes. */
    int64_t (*invoke)(JsonRpcState state, const char* url, const char* method, const char* theParams, int32_t flags,
                      Marshaling_C_API_JsonRpcResponseCallback responseCallback, void* userData);
    int64_t (*batch_invoke)(JsonRpcState state, const char* url, const Marshaling_C_API_JsonRpcRequest* requests,
                            uint32_t requestsCount, Marshaling_C_API_JsonRpcBatchResponseCallback responseCallback,
                            void* userData);
    uint8_t (*cancel)(JsonRpcState state, int64_t id);
    /* The config comes back by value and holds no pointers, so editing the copy does not change
       the client. */
    Marshaling_C_API_JsonRpcConfig (*get_config)(JsonRpcState state);
    void* (*get_debug_api)(JsonRpcState state);
    int64_t (*register_error_observer)(JsonRpcState state, Marshaling_C_API_JsonRpcErrorObserverCallback callback,
                                       void* userData);
    void (*unregister_error_observer)(JsonRpcState state, int64_t observerId);
    int64_t (*subscribe_statistics)(JsonRpcState state, Marshaling_C_API_JsonRpcStatisticsCallback callback, void* userData);
    /* This reports its outcome as a byte, while unregister_error_observer returns nothing. */
    uint8_t (*unsubscribe_statistics)(JsonRpcState state, int64_t callbackId);
} JsonRpcApi;

typedef struct JsonRpcModule {
    JsonRpcState state;
    JsonRpcApi api;
} JsonRpcModule;

/* The six modules are all untyped pointers, so the compiler accepts them in any order. Keep to the
   parameter order; the config comes last and by value. */
JsonRpcModule* ruvo_json_rpc_instantiate(void* logger, void* taskQueue, void* timer, void* http, void* httpHeaders,
                                         void* urlProvider, Marshaling_C_API_JsonRpcConfig config);
void ruvo_json_rpc_free(JsonRpcModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_json_rpc_standin_fail_next_instantiate(void);
int32_t ruvo_json_rpc_standin_free_count(void);
/* The sink type comes from ruvo_commons.h. No instance is passed, so the sink is not set for one
   particular client. */
void ruvo_json_rpc_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* Blocks until every call and batch sent so far has delivered its response. */
void ruvo_json_rpc_standin_drain(const JsonRpcModule* instance);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_json_rpc_standin_dependency(const JsonRpcModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
