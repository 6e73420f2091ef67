#ifndef RUVO_URL_PROVIDER_H
#define RUVO_URL_PROVIDER_H
/* libruvo-url-provider: the SDK's service endpoints. Each entry writes the endpoint's
 * bytes (with the terminating zero) into buffer when length allows, and the number of
 * bytes it needs into *required. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct UrlProviderState {
    void* impl;
    void* internalRuvoData;
} UrlProviderState;

typedef void (*UrlProviderEndpointEntry)(UrlProviderState state, char* buffer, uint64_t length, uint64_t* required);

typedef struct UrlProviderApi {
    UrlProviderEndpointEntry json_rpc_endpoint;
    UrlProviderEndpointEntry json_rpc_endpoint_with_session_key;
    UrlProviderEndpointEntry tracking_endpoint;
    UrlProviderEndpointEntry direct_message_endpoint_with_session_key;
} UrlProviderApi;

typedef struct UrlProviderModule {
    UrlProviderState state;
    UrlProviderApi api;
} UrlProviderModule;

UrlProviderModule* ruvo_url_provider_instantiate(void* logger, void* sessionKeyProvider, const char* jsonRpcEndpoint,
                                                 const char* trackingEndpoint, const char* directMessageEndpoint);
void ruvo_url_provider_free(UrlProviderModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_url_provider_standin_fail_next_instantiate(void);
int32_t ruvo_url_provider_standin_free_count(void);
void ruvo_url_provider_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The dependencies the module was created with. */
void* ruvo_url_provider_standin_logger(const UrlProviderModule* instance);
void* ruvo_url_provider_standin_session_key_provider(const UrlProviderModule* instance);
/* Every entry answers exactly this text (null: the real endpoints). */
void ruvo_url_provider_standin_set_fixed_text(const char* text);
/* Added to the length a call with a buffer reports (a key changed between the calls). */
void ruvo_url_provider_standin_set_second_call_drift(int32_t bytes);
/* Non-zero: every call reports a required length of 0. */
void ruvo_url_provider_standin_set_report_zero(int32_t on);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_url_provider_standin_dependency(const UrlProviderModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
