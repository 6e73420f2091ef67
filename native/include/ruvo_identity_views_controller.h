#ifndef RUVO_IDENTITY_VIEWS_CONTROLLER_H
#define RUVO_IDENTITY_VIEWS_CONTROLLER_H
/* libruvo-identity-views-controller: the web-based account screens in the popup web view. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct IdentityViewsControllerState {
    void* impl;
    void* internalRuvoData;
} IdentityViewsControllerState;

typedef struct Marshaling_C_API_IdentityViewsControllerConfig {
    const char* identityViewsPath;
} Marshaling_C_API_IdentityViewsControllerConfig;

typedef void (*Marshaling_C_API_IdentityLoadedViewCallback)(int32_t status, void* userData);
typedef void (*Marshaling_C_API_IdentityViewsViewEventCallback)(int32_t viewEvent, void* userData);
typedef void (*Marshaling_C_API_IdentityViewsProcessNamedEventResultCallback)(int32_t result, void* userData);

typedef IdentityViewsControllerState IVCS;

typedef struct IdentityViewsControllerApi {
    void (*load)(IVCS state);
    void (*load_and_show)(IVCS state);
    int64_t (*subscribe_to_load_webview)(IVCS state, Marshaling_C_API_IdentityLoadedViewCallback callback, void* userData);
    void (*unsubscribe_to_load_webview)(IVCS state, int64_t callbackHandle);
    uint8_t (*show)(IVCS state);
    int32_t (*show_view)(IVCS state, int32_t viewId);
    void (*hide)(IVCS state);
    void (*unload)(IVCS state);
    uint8_t (*is_visible)(IVCS state);
    uint8_t (*is_ready)(IVCS state);
    int32_t (*get_webview_status_debug)(IVCS state);
    int64_t (*subscribe_to_view_event)(IVCS state, Marshaling_C_API_IdentityViewsViewEventCallback callback, void* userData);
    void (*unsubscribe_to_view_event)(IVCS state, int64_t callbackHandle);
    int64_t (*subscribe_to_process_named_event_result)(IVCS state,
                                                       Marshaling_C_API_IdentityViewsProcessNamedEventResultCallback callback,
                                                       void* userData);
    void (*unsubscribe_to_process_named_event_result)(IVCS state, int64_t callbackHandle);
} IdentityViewsControllerApi;

typedef struct IdentityViewsControllerModule {
    IdentityViewsControllerState state;
    IdentityViewsControllerApi api;
} IdentityViewsControllerModule;

IdentityViewsControllerModule* ruvo_identity_views_controller_instantiate(
    void* logger, void* rootDirProvider, void* fileSystem, void* popupWebview, void* identityEmailPassword,
    void* identity, void* privacyAndSecurity, void* deviceInfo, void* urlLauncher, void* downloader, void* namedEvents,
    int32_t veskAppId, Marshaling_C_API_IdentityViewsControllerConfig config);
void ruvo_identity_views_controller_free(IdentityViewsControllerModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_identity_views_controller_standin_fail_next_instantiate(void);
int32_t ruvo_identity_views_controller_standin_free_count(void);
void ruvo_identity_views_controller_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The index-th C callback and the user data a subscription of this handle was given (0
 * when there is none), and the calls so far, one line each ("subscribe 1"). */
void* ruvo_identity_views_controller_standin_callback(const IdentityViewsControllerModule* instance, int64_t handle, int32_t index);
void* ruvo_identity_views_controller_standin_user_data(const IdentityViewsControllerModule* instance, int64_t handle);
const char* ruvo_identity_views_controller_standin_calls(const IdentityViewsControllerModule* instance);
/* The views path the instance was made with (0 for none), and the answer show_view gives next. */
const char* ruvo_identity_views_controller_standin_views_path(const IdentityViewsControllerModule* instance);
void ruvo_identity_views_controller_standin_set_show_view_answer(const IdentityViewsControllerModule* instance,
                                                                 int32_t answer);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_identity_views_controller_standin_dependency(const IdentityViewsControllerModule* instance,
                                                        int32_t index);
#ifdef __cplusplus
}
#endif
#endif
