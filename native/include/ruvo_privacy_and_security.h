#ifndef RUVO_PRIVACY_AND_SECURITY_H
#define RUVO_PRIVACY_AND_SECURITY_H
/* libruvo-privacy-and-security: the player's privacy settings and consents. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PrivacyAndSecurityState {
    void* impl;
    void* internalRuvoData;
} PrivacyAndSecurityState;

typedef PrivacyAndSecurityState PASS;
typedef void (*Marshaling_C_API_PrivacyAndSecurityShowPermissionsCallback)(void* userData);
typedef void (*Marshaling_C_API_PermissionRequestSuccessCallback)(void* userData);
typedef void (*Marshaling_C_API_PermissionRequestFailureCallback)(int32_t error, void* userData);

typedef struct PrivacyAndSecurityApi {
    int64_t (*register_show_permissions)(PASS state, Marshaling_C_API_PrivacyAndSecurityShowPermissionsCallback callback,
                                         void* userData);
    void (*unregister_show_permissions)(PASS state, int64_t callbackHandle);
    void (*show_permissions)(PASS state);
    int64_t (*grantMarketingEmailPermission)(PASS state, Marshaling_C_API_PermissionRequestSuccessCallback success,
                                             Marshaling_C_API_PermissionRequestFailureCallback failure, void* userData);
    int64_t (*revokeMarketingEmailPermission)(PASS state, Marshaling_C_API_PermissionRequestSuccessCallback success,
                                              Marshaling_C_API_PermissionRequestFailureCallback failure, void* userData);
    int32_t (*getMarketingEmailStatus)(PASS state);
    uint8_t (*isPersonalizedAdsEnabled)(PASS state);
    uint8_t (*isUserFromUSA)(PASS state);
    uint8_t (*isUserFromKorea)(PASS state);
    int64_t (*subscribeToFetchConsents)(PASS state, Marshaling_C_API_PermissionRequestSuccessCallback success,
                                        Marshaling_C_API_PermissionRequestFailureCallback failure, void* userData);
    void (*unsubscribeToPermissionRequest)(PASS state, int64_t callbackHandle);
} PrivacyAndSecurityApi;

typedef struct PrivacyAndSecurityModule {
    PrivacyAndSecurityState state;
    PrivacyAndSecurityApi api;
} PrivacyAndSecurityModule;

PrivacyAndSecurityModule* ruvo_privacy_and_security_instantiate(void* logger, void* jsonRpc, void* trackingIdProvider,
                                                                void* deviceInfo, void* urlProvider);
void ruvo_privacy_and_security_free(PrivacyAndSecurityModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_privacy_and_security_standin_fail_next_instantiate(void);
int32_t ruvo_privacy_and_security_standin_free_count(void);
void ruvo_privacy_and_security_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The index-th C callback and the user data a subscription of this handle was given (0
 * when there is none), and the calls so far, one line each ("subscribe 1"). */
void* ruvo_privacy_and_security_standin_callback(const PrivacyAndSecurityModule* instance, int64_t handle, int32_t index);
void* ruvo_privacy_and_security_standin_user_data(const PrivacyAndSecurityModule* instance, int64_t handle);
const char* ruvo_privacy_and_security_standin_calls(const PrivacyAndSecurityModule* instance);
/* The marketing-email status and the three flags the queries answer from now on. */
void ruvo_privacy_and_security_standin_set_answers(const PrivacyAndSecurityModule* instance, int32_t marketingStatus,
                                                   uint8_t personalizedAds, uint8_t fromUsa, uint8_t fromKorea);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_privacy_and_security_standin_dependency(const PrivacyAndSecurityModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
