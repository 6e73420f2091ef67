/*
 * Declares the binding through which C++ code signs in with an address and password and hears
 * about the outcome. The descriptor gives the generic NativeModule base the names and dependency
 * kinds of this library, and the class adds the requests and subscriptions. A subscribe method
 * stores a success and a failure callback under neighbouring ids; the private static functions are
 * the C entries for those events. Since requests return nothing, a caller who needs the outcome
 * should subscribe before sending one.
 */
#pragma once
// The email-and-password module over libruvo-identity-email-password, which works on the
// identity library's native instance. The six dependencies reach the library only as
// native instance pointers (0 for a null one).
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/IdentityEmailPassword/API/IIdentityEmailPassword.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

// Declared at global scope because the descriptor refers to it as ::IdentityEmailPasswordModule.
// Moving this line into the namespace would declare a different type.
struct IdentityEmailPasswordModule;

namespace Vesk::RUVO::IdentityEmailPassword::API {

// Holds compile-time constants only and is passed to NativeModule as a template argument, so no
// object of it is needed. The symbol names are plain strings: the compiler cannot compare them
// with the library's exports, so a misspelling would show up only at run time.
struct IdentityEmailPasswordDescriptor {
    using Block = ::IdentityEmailPasswordModule;
    static constexpr std::string_view ModuleName = "IdentityEmailPassword";
    static constexpr const char* LibraryName = "libruvo-identity-email-password";
    static constexpr const char* InstantiateSymbol = "ruvo_identity_email_password_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_identity_email_password_free";
    // Listed in the same order as the constructor's dependency parameters: logger, JSON-RPC, URL
    // provider, identity, tracking id provider, breadcrumb. Keep the two in step when adding or
    // moving one.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,
        ModuleApiBase::ModuleType::JsonRpc,
        ModuleApiBase::ModuleType::UrlProvider,
        ModuleApiBase::ModuleType::Identity,
        ModuleApiBase::ModuleType::TrackingIdProvider,
        ModuleApiBase::ModuleType::Breadcrumb};
};

// Combines the generic native binding with the public interface. The interface inherits
// IRuvoModule virtually, so it can share a single IRuvoModule base with any other virtual path to
// it.
class IdentityEmailPassword : public ModuleApiBase::Bindings::NativeModule<IdentityEmailPasswordDescriptor>,
                              public IIdentityEmailPassword {
public:
    using Descriptor = IdentityEmailPasswordDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // The ids come in pairs, an even one for success and the next odd one for failure. Subscribe
    // is given only the success id and adds one: for the password check, 4 leads to 5. A new kind
    // therefore needs two consecutive unused numbers, here starting at 10.
    static constexpr std::int32_t RuvoIdentityEmailPasswordApiSubscribeToAuthenticateSuccessCallbackId = 0;
    static constexpr std::int32_t RuvoIdentityEmailPasswordApiSubscribeToAuthenticateFailureCallbackId = 1;
    static constexpr std::int32_t RuvoIdentityEmailPasswordApiSubscribeToLinkSuccessCallbackId = 2;
    static constexpr std::int32_t RuvoIdentityEmailPasswordApiSubscribeToLinkFailureCallbackId = 3;
    static constexpr std::int32_t RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordSuccessCallbackId = 4;
    static constexpr std::int32_t RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordFailureCallbackId = 5;
    static constexpr std::int32_t RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressSuccessCallbackId = 6;
    static constexpr std::int32_t RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressFailureCallbackId = 7;
    static constexpr std::int32_t RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordSuccessCallbackId = 8;
    static constexpr std::int32_t RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordFailureCallbackId = 9;

    // No instance throws "Unable to instantiate IdentityEmailPassword Module.".
    IdentityEmailPassword(Dependency logger, Dependency jsonRpc, Dependency urlProvider, Dependency identity,
                          Dependency trackingIdProvider, Dependency breadcrumb,
                          DispatcherPtr callbackThreadDispatcher = nullptr);

    // Its outcome goes to SubscribeToAuthenticate subscribers. Both parameters are optional texts
    // of the same type, so the compiler does not notice a swapped address and password.
    void Authenticate(const Text& emailAddress, const Text& password) override;
    void Link(const Text& emailAddress, const Text& password) override;
    void CheckPassword(const Text& password) override;
    // Takes the present address, the new address and the password, in that order. The three share
    // one type, so a wrong order compiles.
    void UpdateEmailAddress(const Text& emailAddress, const Text& newEmailAddress, const Text& password) override;
    // The current password comes first and the new one second.
    void UpdatePassword(const Text& password, const Text& newPassword) override;
    // Differs from the other four kinds in its success callback, which receives identity data. The
    // default dispatcher repeats the interface's default: default arguments follow the static type
    // of the call, so unequal values would make the same call behave differently through the class
    // and through the interface.
    std::int64_t SubscribeToAuthenticate(IdentityData::IdentityDataSuccessCallback successCallback,
                                         IdentityData::IdentityFailureCallback failureCallback,
                                         HandlerPtr& nativeAllocationsHandler,
                                         DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // The handler is a non-const reference, so the caller has to supply a named variable for it.
    std::int64_t SubscribeToLink(IdentityData::IdentitySuccessCallback successCallback,
                                 IdentityData::IdentityFailureCallback failureCallback,
                                 HandlerPtr& nativeAllocationsHandler,
                                 DispatcherPtr callbackThreadDispatcher = nullptr) override;
    std::int64_t SubscribeToCheckPassword(IdentityData::IdentitySuccessCallback successCallback,
                                          IdentityData::IdentityFailureCallback failureCallback,
                                          HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher = nullptr) override;
    std::int64_t SubscribeToUpdateEmailAddress(IdentityData::IdentitySuccessCallback successCallback,
                                               IdentityData::IdentityFailureCallback failureCallback,
                                               HandlerPtr& nativeAllocationsHandler,
                                               DispatcherPtr callbackThreadDispatcher = nullptr) override;
    std::int64_t SubscribeToUpdatePassword(IdentityData::IdentitySuccessCallback successCallback,
                                           IdentityData::IdentityFailureCallback failureCallback,
                                           HandlerPtr& nativeAllocationsHandler,
                                           DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // Takes a handle from any of the five subscribe methods, so no kind has to be passed along.
    void Unsubscribe(std::int64_t callbackHandle) override;
    // None of the ten callback ids belongs to this call, so it has no subscription of its own
    // here.
    void Logout() override;

private:
    // Receives the identity data struct by value, the only success entry here with a payload. Like
    // the other entries it is static, to fit a C function pointer, and noexcept, so that no
    // exception unwinds into the library.
    static void RuvoIdentityEmailPasswordApiSubscribeToAuthenticateSuccessCallback(Marshaling_C_API_IdentityData data,
                                                                                   void* userData) noexcept;
    // Failure entries receive the library's error as a raw 32-bit number ahead of userData.
    static void RuvoIdentityEmailPasswordApiSubscribeToAuthenticateFailureCallback(std::int32_t error,
                                                                                   void* userData) noexcept;
    static void RuvoIdentityEmailPasswordApiSubscribeToLinkSuccessCallback(void* userData) noexcept;
    static void RuvoIdentityEmailPasswordApiSubscribeToLinkFailureCallback(std::int32_t error, void* userData) noexcept;
    static void RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordSuccessCallback(void* userData) noexcept;
    static void RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordFailureCallback(std::int32_t error,
                                                                                    void* userData) noexcept;
    static void RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressSuccessCallback(void* userData) noexcept;
    static void RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressFailureCallback(std::int32_t error,
                                                                                         void* userData) noexcept;
    // This pair belongs to ids 8 and 9, the last ones in use.
    static void RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordSuccessCallback(void* userData) noexcept;
    static void RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordFailureCallback(std::int32_t error,
                                                                                     void* userData) noexcept;

    // A subscription with the success callback under `successId` and the failure under the
    // next id, on one new handler, then the library's subscribe call.
    template <typename Call>
    std::int64_t Subscribe(HandlerPtr& handler, std::int32_t successId,
                           ModuleApiBase::Callbacks::ActionMultiParams success,
                           IdentityData::IdentityFailureCallback failure, DispatcherPtr dispatcher, Call&& call);
};

}  // namespace Vesk::RUVO::IdentityEmailPassword::API
