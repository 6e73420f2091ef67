/*
 * Creates the library's privacy instance and forwards calls to it through the function table in
 * its block. Methods without callbacks fetch the block, call one function with its state and
 * convert the answer. Methods with callbacks box them, register them under their ids and pass
 * static functions plus one userData pointer to the library. On the way back, the static function
 * named for the method and outcome calls Deliver with that userData and the same id, and a lambda
 * supplies the arguments.
 */
#include "Vesk/RUVO/PrivacyAndSecurity/API/PrivacyAndSecurity.hpp"

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "ruvo_privacy_and_security.h"

namespace Vesk::RUVO::PrivacyAndSecurity::API {

using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;

// The dispatcher goes to the base before the instance is made. There is no configuration, so the
// arguments are just the five instance pointers.
PrivacyAndSecurity::PrivacyAndSecurity(Dependency logger, Dependency jsonRpc, Dependency trackingIdProvider,
                                       Dependency deviceInfo, Dependency urlProvider,
                                       DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // The argument order is fixed by the export's signature: logger, JSON-RPC, tracking id, device
    // info, URLs.
    Instantiate<decltype(&::ruvo_privacy_and_security_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(jsonRpc), NativeInstanceOf(trackingIdProvider),
        NativeInstanceOf(deviceInfo), NativeInstanceOf(urlProvider));
}

// A template because each caller's lambda has a type of its own. Its body can stay in this source
// file since the three callers, grant, revoke and consents, are here as well; a caller in another
// source file could not instantiate it.
template <typename Call>
std::int64_t PrivacyAndSecurity::CallWithOutcome(HandlerPtr& nativeAllocationsHandler,
                                                 const std::int32_t successCallbackId,
                                                 Data::PermissionRequestSuccessCallback successCallback,
                                                 const std::int32_t failureCallbackId,
                                                 Data::PermissionRequestFailureCallback failureCallback,
                                                 DispatcherPtr callbackThreadDispatcher, Call&& call) {
    // Each callback is moved into its box and paired with its id, and one dispatcher serves both.
    // The parameters are spent after this call and must not be used again. One userData results
    // for the pair, which is why the caller's lambda passes two function pointers but a single
    // userData.
    return CallWithCallbacks(nativeAllocationsHandler, std::move(callbackThreadDispatcher),
                             {{successCallbackId, Boxed(std::move(successCallback))},
                              {failureCallbackId, Boxed(std::move(failureCallback))}},
                             std::forward<Call>(call));
}

// Registers one callback under id 0 and so uses CallWithCallback directly, without the two-outcome
// helper.
std::int64_t PrivacyAndSecurity::RegisterShowPermissions(
    Data::PrivacyAndSecurityShowPermissionsCallback showPermissionsCallback,
    HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(
        nativeAllocationsHandler, RuvoPrivacyAndSecurityApiRegisterShowPermissionsShowPermissionsCallbackId,
        Boxed(std::move(showPermissionsCallback)), std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            // The lambda gives the library the static function and userData together; the static
            // function cannot reach its callback without that pointer.
            return native.api.register_show_permissions(
                native.state, &RuvoPrivacyAndSecurityApiRegisterShowPermissionsShowPermissionsCallback,
                userData);
        });
}

// Passes the handle to the library and does nothing else; the handler that the caller received at
// registration is left as it is.
void PrivacyAndSecurity::UnregisterShowPermissions(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unregister_show_permissions(native.state, callbackHandle);
}

// Has no result to convert. Any callback registered with RegisterShowPermissions is reached
// through its static function, not from here.
void PrivacyAndSecurity::ShowPermissions() {
    const auto native = Native();
    native.api.show_permissions(native.state);
}

// Uses ids 1 and 2. If the library reports a failure with error 2, for example, the failure
// function casts it to RUVO_FETCH_CONSENTS_RESULT_SESSION_EXPIRED and delivers it under id 2.
std::int64_t PrivacyAndSecurity::GrantMarketingEmailPermission(
    Data::PermissionRequestSuccessCallback successCallback,
    Data::PermissionRequestFailureCallback failureCallback, HandlerPtr& nativeAllocationsHandler,
    DispatcherPtr callbackThreadDispatcher) {
    return CallWithOutcome(
        nativeAllocationsHandler, RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionSuccessCallbackId,
        std::move(successCallback), RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionFailureCallbackId,
        std::move(failureCallback), std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            // The success function comes before the failure function, and their signatures differ:
            // the second takes an error number ahead of userData.
            return native.api.grantMarketingEmailPermission(
                native.state, &RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionSuccessCallback,
                &RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionFailureCallback, userData);
        });
}

// Same path as the grant request with ids 3 and 4. Ids and static functions must be changed
// together, since the ids registered here are those that the revoke functions deliver under.
std::int64_t PrivacyAndSecurity::RevokeMarketingEmailPermission(
    Data::PermissionRequestSuccessCallback successCallback,
    Data::PermissionRequestFailureCallback failureCallback, HandlerPtr& nativeAllocationsHandler,
    DispatcherPtr callbackThreadDispatcher) {
    return CallWithOutcome(
        nativeAllocationsHandler, RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionSuccessCallbackId,
        std::move(successCallback), RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionFailureCallbackId,
        std::move(failureCallback), std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            return native.api.revokeMarketingEmailPermission(
                native.state, &RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionSuccessCallback,
                &RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionFailureCallback, userData);
        });
}

// The cast does no range check: 3 becomes NO_INFO, while a number such as 6 has no name and is
// returned as it is.
Data::MarketingEmailPermissionStatus PrivacyAndSecurity::GetMarketingEmailStatus() {
    const auto native = Native();
    return static_cast<Data::MarketingEmailPermissionStatus>(
        native.api.getMarketingEmailStatus(native.state));
}

bool PrivacyAndSecurity::IsPersonalizedAdsEnabled() {
    const auto native = Native();
    // The library answers with an integer; comparing with 0 makes any other value true. The two
    // region queries below do the same.
    return native.api.isPersonalizedAdsEnabled(native.state) != 0;
}

bool PrivacyAndSecurity::IsUserFromUSA() {
    const auto native = Native();
    return native.api.isUserFromUSA(native.state) != 0;
}

bool PrivacyAndSecurity::IsUserFromKorea() {
    const auto native = Native();
    return native.api.isUserFromKorea(native.state) != 0;
}

// Uses ids 5 and 6. The handle it returns is the one to keep for UnsubscribeToPermissionRequest.
std::int64_t PrivacyAndSecurity::SubscribeToFetchConsents(
    Data::PermissionRequestSuccessCallback successCallback,
    Data::PermissionRequestFailureCallback failureCallback, HandlerPtr& nativeAllocationsHandler,
    DispatcherPtr callbackThreadDispatcher) {
    return CallWithOutcome(
        nativeAllocationsHandler, RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsSuccessCallbackId,
        std::move(successCallback), RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsFailureCallbackId,
        std::move(failureCallback), std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            return native.api.subscribeToFetchConsents(
                native.state, &RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsSuccessCallback,
                &RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsFailureCallback, userData);
        });
}

// Takes just the handle, so it cannot tell which kind of request it came from; the library has to
// sort that out.
void PrivacyAndSecurity::UnsubscribeToPermissionRequest(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribeToPermissionRequest(native.state, callbackHandle);
}

// Delivers under id 0, and the empty lambda supplies no arguments because the callback takes none.
void PrivacyAndSecurity::RuvoPrivacyAndSecurityApiRegisterShowPermissionsShowPermissionsCallback(
    void* const userData) noexcept {
    Deliver("PrivacyAndSecurity.RuvoPrivacyAndSecurityApiRegisterShowPermissionsShowPermissionsCallback",
            userData, RuvoPrivacyAndSecurityApiRegisterShowPermissionsShowPermissionsCallbackId, [] {});
}

// Must use the success id 1: the handler behind userData also holds the failure callback under id
// 2, which expects an argument.
void PrivacyAndSecurity::RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionSuccessCallback(
    void* const userData) noexcept {
    Deliver("PrivacyAndSecurity.RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionSuccessCallback",
            userData, RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionSuccessCallbackId, [] {});
}

// The lambda turns the error number into the enumeration that the failure callback takes. It
// captures by reference, so it is valid only while this function runs.
void PrivacyAndSecurity::RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionFailureCallback(
    const std::int32_t error, void* const userData) noexcept {
    Deliver("PrivacyAndSecurity.RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionFailureCallback",
            userData, RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionFailureCallbackId,
            [&] { return static_cast<Data::PermissionRequestResult>(error); });
}

// Delivers under id 3, the success half of the revoke pair.
void PrivacyAndSecurity::RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionSuccessCallback(
    void* const userData) noexcept {
    Deliver("PrivacyAndSecurity.RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionSuccessCallback",
            userData, RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionSuccessCallbackId, [] {});
}

// Delivers under id 4. An error of 3, for example, reaches the callback as
// RUVO_FETCH_CONSENTS_RESULT_CONNECTIVITY_ERROR.
void PrivacyAndSecurity::RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionFailureCallback(
    const std::int32_t error, void* const userData) noexcept {
    Deliver("PrivacyAndSecurity.RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionFailureCallback",
            userData, RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionFailureCallbackId,
            [&] { return static_cast<Data::PermissionRequestResult>(error); });
}

// Delivers under id 5. The callback gets no data, so the caller learns that the fetch succeeded
// but not what it returned.
void PrivacyAndSecurity::RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsSuccessCallback(
    void* const userData) noexcept {
    Deliver("PrivacyAndSecurity.RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsSuccessCallback", userData,
            RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsSuccessCallbackId, [] {});
}

// Delivers under id 6 with the same error type as the grant and revoke failures, so one handler
// function can serve the three requests.
void PrivacyAndSecurity::RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsFailureCallback(
    const std::int32_t error, void* const userData) noexcept {
    Deliver("PrivacyAndSecurity.RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsFailureCallback", userData,
            RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsFailureCallbackId,
            [&] { return static_cast<Data::PermissionRequestResult>(error); });
}

}  // namespace Vesk::RUVO::PrivacyAndSecurity::API
