#ifndef RUVO_POPUP_WEBVIEW_H
#define RUVO_POPUP_WEBVIEW_H
/* libruvo-popup-webview: pages shown in views laid over the game, with a message channel
 * between each page and the module that drives it. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PopupWebviewState {
    void* impl;
    void* internalRuvoData;
} PopupWebviewState;

typedef struct Marshaling_C_API_PopupWebviewInstance { void* impl; } Marshaling_C_API_PopupWebviewInstance;
typedef struct Marshaling_C_API_PopupWebviewUserContext { void* impl; } Marshaling_C_API_PopupWebviewUserContext;
typedef struct Marshaling_C_API_PopupWebviewModuleContext { void* impl; } Marshaling_C_API_PopupWebviewModuleContext;
typedef struct Marshaling_C_API_PopupWebviewEnvironment { void* androidActivity; } Marshaling_C_API_PopupWebviewEnvironment;

typedef struct Marshaling_C_API_PopupWebviewMessageFromUser {
    int32_t type;
    const char* name;
    const char* payload;
    Marshaling_C_API_PopupWebviewUserContext userContext;
    void* userData;
} Marshaling_C_API_PopupWebviewMessageFromUser;

typedef struct Marshaling_C_API_PopupWebviewResponseFromUser {
    const char* name;
    int32_t result;
    const char* response;
} Marshaling_C_API_PopupWebviewResponseFromUser;

typedef struct Marshaling_C_API_PopupWebviewResponseFromView {
    const char* name;
    int32_t result;
    const char* response;
} Marshaling_C_API_PopupWebviewResponseFromView;

typedef struct Marshaling_C_API_PopupWebviewVeskInfo {
    int32_t appId;
    int64_t coreUserId;
    const char* installId;
    const char* funnelId;
    const char* adId;
    const char* language;
    const char* locale;
    const char* country;
    const char* sessionKey;
    const char* osDeviceType;
    const char* osPlatform;
    const char* osName;
    const char* osVersion;
    uint8_t hideCloseButton;
    uint8_t shouldPlayAudio;
    int32_t clientPlatformId;
    const char* clientVersion;
} Marshaling_C_API_PopupWebviewVeskInfo;

typedef void (*Marshaling_C_API_OnMessageReceivedFromViewCallback)(Marshaling_C_API_PopupWebviewUserContext userContext,
                                                                  int32_t type, const char* name, const char* payload,
                                                                  void* userData);
typedef void (*Marshaling_C_API_OnResponseReceivedFromUserCallback)(
    Marshaling_C_API_PopupWebviewModuleContext moduleContext,
    const Marshaling_C_API_PopupWebviewResponseFromUser* response, void* userData);
typedef void (*Marshaling_C_API_OnResponseReceivedFromViewCallback)(
    Marshaling_C_API_PopupWebviewUserContext userContext, const Marshaling_C_API_PopupWebviewResponseFromView* response,
    void* userData);

typedef Marshaling_C_API_PopupWebviewInstance PWI;

typedef struct PopupWebviewApi {
    Marshaling_C_API_PopupWebviewInstance* (*create_instance)(PopupWebviewState state);
    void (*delete_instance)(PopupWebviewState state, Marshaling_C_API_PopupWebviewInstance* instance);
    uint64_t (*subscribe_message_listener)(PopupWebviewState state, PWI instance,
                                           Marshaling_C_API_OnMessageReceivedFromViewCallback onMessageReceivedFromView,
                                           Marshaling_C_API_OnResponseReceivedFromUserCallback onResponseReceivedFromUser,
                                           void* userData);
    uint8_t (*unsubscribe_message_listener)(PopupWebviewState state, PWI instance, uint64_t listenerId);
    void (*post_message)(PopupWebviewState state, PWI instance, Marshaling_C_API_PopupWebviewMessageFromUser message,
                         Marshaling_C_API_OnResponseReceivedFromViewCallback onResponseReceivedFromView, void* userData);
    void (*show)(PopupWebviewState state, PWI instance);
    void (*hide)(PopupWebviewState state, PWI instance);
    uint8_t (*is_visible)(PopupWebviewState state, PWI instance);
    void (*set_vesk_info)(PopupWebviewState state, PWI instance, const Marshaling_C_API_PopupWebviewVeskInfo* info);
    void (*set_html)(PopupWebviewState state, PWI instance, const char* jsSelector, const char* html);
    void (*set_html_attribute)(PopupWebviewState state, PWI instance, const char* jsSelector, const char* attributeName,
                               const char* attributeValue);
    void (*set_css)(PopupWebviewState state, PWI instance, const char* jsSelector, const char* cssText);
    uint8_t (*load_page)(PopupWebviewState state, PWI instance, const char* url, uint8_t showWhenLoaded);
    void (*unload_page)(PopupWebviewState state, PWI instance);
    uint8_t (*is_loading_page)(PopupWebviewState state, PWI instance);
    void (*clear_cache)(PopupWebviewState state, PWI instance);
    uint8_t (*is_supported)(PopupWebviewState state);
    void (*clear_web_view)(PopupWebviewState state, PWI instance);
} PopupWebviewApi;

typedef struct PopupWebviewModule {
    PopupWebviewState state;
    PopupWebviewApi api;
} PopupWebviewModule;

PopupWebviewModule* ruvo_popup_webview_instantiate_android(void* logger, void* deviceInfo, void* tracking,
                                                          void* androidActivityProvider, void* breadcrumb,
                                                          const char* veskAppVersion);
void ruvo_popup_webview_free(PopupWebviewModule* instance);

/* The game's side of the views: the window that draws them asks for the front visible page
 * and hands the player's presses back. The text stays valid until the next call. */
const char* ruvo_popup_webview_host_front_page(void);
/* The page of the front visible view sends a message of type CUSTOM named after the
 * pressed button; 0 when no view is visible or it has no such button. */
int32_t ruvo_popup_webview_host_press(const char* buttonName);

/* Stand-in test control; bindings never call these. */
void ruvo_popup_webview_standin_fail_next_instantiate(void);
int32_t ruvo_popup_webview_standin_free_count(void);
void ruvo_popup_webview_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The last address delete_instance was given, and the page context of a view (its last set_vesk_info). */
const void* ruvo_popup_webview_standin_last_deleted(void);
int32_t ruvo_popup_webview_standin_vesk_info(const Marshaling_C_API_PopupWebviewInstance* instance,
                                            Marshaling_C_API_PopupWebviewVeskInfo* info);
/* Calls every listener of the view with this message, on the calling thread. */
void ruvo_popup_webview_standin_send_from_view(const Marshaling_C_API_PopupWebviewInstance* instance, int32_t type,
                                              const char* name, const char* payload);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_popup_webview_standin_dependency(const PopupWebviewModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
