#ifndef RUVO_ANDROID_INFO_H
#define RUVO_ANDROID_INFO_H
/* libruvo-android-info: the Android information (advertising identifiers, install referrer) that lifecycle tracking reads natively. The SDK's managed side calls no table entry; it only hands
 * the instance pointer to other libraries, so the entries are opaque here. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AndroidInfoState {
    void* impl;
    void* internalRuvoData;
} AndroidInfoState;

typedef struct AndroidInfoApi {
    void (*create)(void);
    void (*is_ad_identifiers_ready)(void);
    void (*free_data)(void);
    void (*request_install_referrer)(void);
    void (*cancel_install_referrer_request)(void);
} AndroidInfoApi;

typedef struct AndroidInfoModule {
    AndroidInfoState state;
    AndroidInfoApi api;
} AndroidInfoModule;

AndroidInfoModule* ruvo_android_info_instantiate(void* logger, void* taskQueue, void* androidActivityProvider);
void ruvo_android_info_free(AndroidInfoModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_android_info_standin_fail_next_instantiate(void);
int32_t ruvo_android_info_standin_free_count(void);
void ruvo_android_info_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The index-th pointer argument the module was created with (in instantiate's order). */
void* ruvo_android_info_standin_dependency(const AndroidInfoModule* instance, int32_t index);

#ifdef __cplusplus
}
#endif
#endif
