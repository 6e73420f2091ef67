#ifndef RUVO_BREADCRUMB_H
#define RUVO_BREADCRUMB_H
/* libruvo-breadcrumb: takes error reports and hands breadcrumb messages to subscribers. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

static const int64_t RUVO_BREADCRUMB_LISTENER_ID_INVALID = -1;

typedef struct BreadcrumbState {
    void* impl;
    void* internalRuvoData;
} BreadcrumbState;

typedef void (*Marshaling_C_API_BreadcrumbCallback)(const char* message, void* userData);

typedef struct BreadcrumbApi {
    void (*report_error)(BreadcrumbState state, const char* message);
    int64_t (*subscribe)(BreadcrumbState state, Marshaling_C_API_BreadcrumbCallback callback, void* userData);
    /* One byte: non-zero when the listener was there. */
    uint8_t (*unsubscribe)(BreadcrumbState state, int64_t id);
} BreadcrumbApi;

typedef struct BreadcrumbModule {
    BreadcrumbState state;
    BreadcrumbApi api;
} BreadcrumbModule;

BreadcrumbModule* ruvo_breadcrumb_instantiate(void* logger);
void ruvo_breadcrumb_free(BreadcrumbModule* instance);

/* Stand-in test control. Each reported error reaches every subscriber as a breadcrumb. */
void ruvo_breadcrumb_standin_fail_next_instantiate(void);
int32_t ruvo_breadcrumb_standin_free_count(void);
void ruvo_breadcrumb_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The byte the next unsubscribe answers; -1: 1 when the listener was there, else 0. */
void ruvo_breadcrumb_standin_set_unsubscribe_byte(int32_t byte);
int32_t ruvo_breadcrumb_standin_error_count(const BreadcrumbModule* instance);
/* Calls every subscriber with the message, on the calling thread. */
void ruvo_breadcrumb_standin_announce(const BreadcrumbModule* instance, const char* message);

#ifdef __cplusplus
}
#endif
#endif
