/*
 * Declares the C interface for signing in and managing an account by email and password, as a
 * table of function pointers held beside its state. It borrows the callback types and the identity
 * data record from the identity header. The action entries return nothing; results come through
 * the success and failure callbacks of the subscription for that action, so subscribe first and
 * then call. One unsubscribe entry serves all subscriptions.
 */
#ifndef RUVO_IDENTITY_EMAIL_PASSWORD_H
#define RUVO_IDENTITY_EMAIL_PASSWORD_H
/* libruvo-identity-email-password: email-and-password accounts on top of the identity
 * library (sign-in, linking, password check, address and password changes, log-out). */
#include <stdint.h>

#include "ruvo_commons.h"
#include "ruvo_identity.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct IdentityEmailPasswordState {
    void* impl;
    void* internalRuvoData;
} IdentityEmailPasswordState;

/* A plain alias that shortens the signatures below; a module's state field passes as IEPS without
   conversion. */
typedef IdentityEmailPasswordState IEPS;

/* Bindings depend on the order of these entries, so a new one in the middle would shift the rest.
   The text arguments are plain char pointers without lengths, hence zero-terminated. */
typedef struct IdentityEmailPasswordApi {
    void (*authenticate)(IEPS state, const char* emailAddress, const char* password);
    void (*link)(IEPS state, const char* emailAddress, const char* password);
    void (*check_password)(IEPS state, const char* password);
    void (*update_email_address)(IEPS state, const char* emailAddress, const char* newEmailAddress, const char* password);
    void (*update_password)(IEPS state, const char* password, const char* newPassword);
    /* The only subscription here whose success callback carries data: it receives the user id and
       authentication method by value. The other four report success with userData alone. */
    int64_t (*subscribe_to_authenticate)(IEPS state, Marshaling_C_API_IdentityDataSuccessCallback success,
                                         Marshaling_C_API_IdentityFailureCallback failure, void* userData);
    int64_t (*subscribe_to_link)(IEPS state, Marshaling_C_API_IdentitySuccessCallback success,
                                 Marshaling_C_API_IdentityFailureCallback failure, void* userData);
    int64_t (*subscribe_to_check_password)(IEPS state, Marshaling_C_API_IdentitySuccessCallback success,
                                           Marshaling_C_API_IdentityFailureCallback failure, void* userData);
    int64_t (*subscribe_to_update_email_address)(IEPS state, Marshaling_C_API_IdentitySuccessCallback success,
                                                 Marshaling_C_API_IdentityFailureCallback failure, void* userData);
    int64_t (*subscribe_to_update_password)(IEPS state, Marshaling_C_API_IdentitySuccessCallback success,
                                            Marshaling_C_API_IdentityFailureCallback failure, void* userData);
    /* Receives a handle but not the kind of subscription, so handles must be distinct across the
       five subscribe entries, not just within each. */
    void (*unsubscribe)(IEPS state, int64_t callbackHandle);
    void (*logout)(IEPS state);
} IdentityEmailPasswordApi;

typedef struct IdentityEmailPasswordModule {
    IdentityEmailPasswordState state;
    IdentityEmailPasswordApi api;
} IdentityEmailPasswordModule;

/* The six modules are untyped, so a swapped pair compiles silently. The identity argument is the
   fourth, after urlProvider, and is a void* even though the identity header is included. */
IdentityEmailPasswordModule* ruvo_identity_email_password_instantiate(void* logger, void* jsonRpc, void* urlProvider,
                                                                      void* identity, void* trackingIdProvider,
                                                                      void* breadcrumb);
/* Ends the use of this module and of each state copy taken from it; the separate identity instance
   has its own free function. */
void ruvo_identity_email_password_free(IdentityEmailPasswordModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_identity_email_password_standin_fail_next_instantiate(void);
int32_t ruvo_identity_email_password_standin_free_count(void);
void ruvo_identity_email_password_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* Blocks until the instance's worker has run everything queued so far. */
void ruvo_identity_email_password_standin_drain(const IdentityEmailPasswordModule* instance);
/* The store file the accounts are kept in ("" without a folder). */
const char* ruvo_identity_email_password_standin_store_path(const IdentityEmailPasswordModule* instance);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_identity_email_password_standin_dependency(const IdentityEmailPasswordModule* instance,
                                                      int32_t index);
#ifdef __cplusplus
}
#endif
#endif
