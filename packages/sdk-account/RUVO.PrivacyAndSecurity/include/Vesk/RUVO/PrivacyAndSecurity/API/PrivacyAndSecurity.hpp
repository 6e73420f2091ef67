/*
 * Binds the library's privacy functions in three groups. RegisterShowPermissions installs a
 * callback that stays until its handle is given to UnregisterShowPermissions. The grant, revoke
 * and consent requests take a success and a failure callback each and share the private helper
 * CallWithOutcome. The remaining queries ask the library directly and return its answer at once.
 * The private static functions are what the library calls back, and they lead to the right
 * std::function by means of userData and an id.
 */
#pragma once
// The module over libruvo-privacy-and-security. Its module dependencies reach the library only as native
// instance pointers (0 for a null one), so they are taken as modules of any kind, in the
// library's order.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/PrivacyAndSecurity/API/IPrivacyAndSecurity.hpp"

// Lies outside the Vesk namespaces because the descriptor refers to it as a global type; the
// source file brings in the C header that goes with it.
struct PrivacyAndSecurityModule;

namespace Vesk::RUVO::PrivacyAndSecurity::API {

// Serves as template argument of NativeModule, so its members are compile-time constants and no
// object of it is needed.
struct PrivacyAndSecurityDescriptor {
    using Block = ::PrivacyAndSecurityModule;
    static constexpr std::string_view ModuleName = "PrivacyAndSecurity";
    static constexpr const char* LibraryName = "libruvo-privacy-and-security";
    // Must name the same export whose type the constructor gives to Instantiate; a mismatch would
    // not be caught by the compiler.
    static constexpr const char* InstantiateSymbol = "ruvo_privacy_and_security_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_privacy_and_security_free";
    // Five entries, in the order of the constructor's module parameters. Those have one common
    // pointer type, so a mix-up would compile.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::JsonRpc,
        ModuleApiBase::ModuleType::TrackingIdProvider, ModuleApiBase::ModuleType::DeviceInfo,
        ModuleApiBase::ModuleType::UrlProvider};
};

class PrivacyAndSecurity : public ModuleApiBase::Bindings::NativeModule<PrivacyAndSecurityDescriptor>,
                           public IPrivacyAndSecurity {
public:
    using Descriptor = PrivacyAndSecurityDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    // The ids run from 0 to 6 without repeats. Grant has 1 and 2, revoke 3 and 4, consents 5 and
    // 6, with success first. The two callbacks of a request share one handler and one userData, so
    // the id is what tells them apart, and a pair must not be given equal numbers.
    static constexpr std::int32_t RuvoPrivacyAndSecurityApiRegisterShowPermissionsShowPermissionsCallbackId = 0;
    static constexpr std::int32_t RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionSuccessCallbackId = 1;
    static constexpr std::int32_t RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionFailureCallbackId = 2;
    static constexpr std::int32_t RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionSuccessCallbackId = 3;
    static constexpr std::int32_t RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionFailureCallbackId = 4;
    static constexpr std::int32_t RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsSuccessCallbackId = 5;
    static constexpr std::int32_t RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsFailureCallbackId = 6;

    // No instance throws "Unable to instantiate PrivacyAndSecurity Module.".
    PrivacyAndSecurity(Dependency logger, Dependency jsonRpc, Dependency trackingIdProvider, Dependency deviceInfo,
                       Dependency urlProvider, DispatcherPtr callbackThreadDispatcher = nullptr);

    // The returned handle belongs to UnregisterShowPermissions, not to
    // UnsubscribeToPermissionRequest.
    std::int64_t RegisterShowPermissions(Data::PrivacyAndSecurityShowPermissionsCallback showPermissionsCallback,
                                         HandlerPtr& nativeAllocationsHandler,
                                         DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnregisterShowPermissions(std::int64_t callbackHandle) override;
    // Takes no callback: it makes the library's call and returns nothing.
    void ShowPermissions() override;
    // The outcome arrives through one of the callbacks; the return value is a handle and does not
    // tell whether the permission was granted.
    std::int64_t GrantMarketingEmailPermission(Data::PermissionRequestSuccessCallback successCallback,
                                          Data::PermissionRequestFailureCallback failureCallback,
                                          HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher = nullptr) override;
    std::int64_t RevokeMarketingEmailPermission(Data::PermissionRequestSuccessCallback successCallback,
                                          Data::PermissionRequestFailureCallback failureCallback,
                                          HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // May return a number that the enumeration does not name, so a switch over the result needs a
    // default branch.
    Data::MarketingEmailPermissionStatus GetMarketingEmailStatus() override;
    bool IsPersonalizedAdsEnabled() override;
    bool IsUserFromUSA() override;
    bool IsUserFromKorea() override;
    // Uses the same two callback types as the grant and revoke requests, so its failures carry a
    // PermissionRequestResult as well.
    std::int64_t SubscribeToFetchConsents(Data::PermissionRequestSuccessCallback successCallback,
                                          Data::PermissionRequestFailureCallback failureCallback,
                                          HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // The grant, revoke and consent requests have no cancel method of their own; this is the one
    // that takes a request's handle.
    void UnsubscribeToPermissionRequest(std::int64_t callbackHandle) override;

private:
    // A request with a success and a failure callback: both go on one new handler, under
    // their ids and on the same dispatcher, before `call` makes the request.
    template <typename Call>
    std::int64_t CallWithOutcome(HandlerPtr& nativeAllocationsHandler, std::int32_t successCallbackId,
                                 Data::PermissionRequestSuccessCallback successCallback, std::int32_t failureCallbackId,
                                 Data::PermissionRequestFailureCallback failureCallback,
                                 DispatcherPtr callbackThreadDispatcher, Call&& call);

    // These seven functions match the seven ids one to one. The success and hook functions receive
    // just userData; the failure functions receive the error number before it. Their signatures
    // must fit the library's function pointer types, and noexcept keeps exceptions out of the C
    // caller.
    static void RuvoPrivacyAndSecurityApiRegisterShowPermissionsShowPermissionsCallback(void* userData) noexcept;
    static void RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionSuccessCallback(void* userData) noexcept;
    static void RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionFailureCallback(std::int32_t error, void* userData) noexcept;
    static void RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionSuccessCallback(void* userData) noexcept;
    static void RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionFailureCallback(std::int32_t error, void* userData) noexcept;
    static void RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsSuccessCallback(void* userData) noexcept;
    static void RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsFailureCallback(std::int32_t error, void* userData) noexcept;
};

}  // namespace Vesk::RUVO::PrivacyAndSecurity::API
