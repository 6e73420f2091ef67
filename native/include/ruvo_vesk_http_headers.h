#ifndef RUVO_VESK_HTTP_HEADERS_H
#define RUVO_VESK_HTTP_HEADERS_H
/* libruvo-vesk-http-headers: the standard headers of the SDK's server-facing libraries. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One call per header; user data last. */
typedef void (*Marshaling_C_API_VeskHttpHeadersGetHeadersCallback)(const char* key, const char* value, void* userData);

typedef struct VeskHttpHeadersState {
    void* impl;
    void* internalRuvoData;
} VeskHttpHeadersState;

typedef struct VeskHttpHeadersApi {
    /* Reports every header before it returns. */
    uint8_t (*get_headers)(VeskHttpHeadersState state, Marshaling_C_API_VeskHttpHeadersGetHeadersCallback callback,
                           void* userData);
    /* Sets or replaces one header; a null or empty key is refused. */
    uint8_t (*set_header)(VeskHttpHeadersState state, const char* key, const char* value);
} VeskHttpHeadersApi;

typedef struct VeskHttpHeadersModule {
    VeskHttpHeadersState state;
    VeskHttpHeadersApi api;
} VeskHttpHeadersModule;

VeskHttpHeadersModule* ruvo_vesk_http_headers_instantiate(void* logger, void* deviceInfo, int32_t veskAppId,
                                                          const char* appVersion);
void ruvo_vesk_http_headers_free(VeskHttpHeadersModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_vesk_http_headers_standin_fail_next_instantiate(void);
int32_t ruvo_vesk_http_headers_standin_free_count(void);
void ruvo_vesk_http_headers_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_vesk_http_headers_standin_dependency(const VeskHttpHeadersModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
