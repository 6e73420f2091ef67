/*
 * Forwards email and password account requests to a native library through its table of C
 * functions and brings the outcomes back to C++ callbacks. The request methods return nothing;
 * results arrive through the success and failure pairs registered by the SubscribeTo methods.
 * Those all go through Subscribe, which stores both callbacks under neighbouring ids and gives the
 * library two static functions plus one user data pointer. When the library calls one of these
 * functions, Deliver takes the user data and the id to reach the stored callback. The constructor
 * has to create the native instance before other calls can use it.
 */
#include "Vesk/RUVO/IdentityEmailPassword/API/IdentityEmailPassword.hpp"

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "ruvo_identity_email_password.h"

namespace Vesk::RUVO::IdentityEmailPassword::API {

using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

namespace {

// Lends the text's own buffer to the library without copying, so the pointer is good only while
// the caller's text lives unchanged. A missing text becomes a null pointer, whereas an empty one
// becomes a valid pointer to a terminating zero, and the library can tell the two apart.
const char* C(const Text& text) { return text ? text->c_str() : nullptr; }

// Casts without a range check, so an error number that has no enumerator still reaches the failure
// callback instead of being dropped or replaced.
IdentityData::IdentityResult Result(const std::int32_t error) {
    return static_cast<IdentityData::IdentityResult>(error);
}

}  // namespace

// The six modules share one parameter type, so the compiler can't notice two of them being
// swapped. Keep their order equal to that of the library's instantiate function. The dispatcher is
// moved into the base class and is no longer available in the body.
IdentityEmailPassword::IdentityEmailPassword(Dependency logger, Dependency jsonRpc, Dependency urlProvider,
                                             Dependency identity, Dependency trackingIdProvider,
                                             Dependency breadcrumb, DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // The function type comes from the C header, so a changed native signature is picked up here
    // without a second declaration to maintain.
    Instantiate<decltype(&::ruvo_identity_email_password_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(jsonRpc), NativeInstanceOf(urlProvider),
        NativeInstanceOf(identity), NativeInstanceOf(trackingIdProvider), NativeInstanceOf(breadcrumb));
}

// Hands over the credentials and returns without a result; the outcome is reported to the pair
// registered with SubscribeToAuthenticate. Neither text is checked here, so null and empty values
// go to the library as they are.
void IdentityEmailPassword::Authenticate(const Text& emailAddress, const Text& password) {
    // One Native() result supplies both the function table and the state, and the local keeps it
    // until the native call has returned. The other methods follow the same pattern.
    const auto native = Native();
    native.api.authenticate(native.state, C(emailAddress), C(password));
}

// Takes the same arguments as Authenticate but reports through SubscribeToLink, where success
// carries no identity data.
void IdentityEmailPassword::Link(const Text& emailAddress, const Text& password) {
    const auto native = Native();
    native.api.link(native.state, C(emailAddress), C(password));
}

// Gives no answer to the caller directly: a matching password and a wrong one both return normally
// here, and the verdict comes through SubscribeToCheckPassword.
void IdentityEmailPassword::CheckPassword(const Text& password) {
    const auto native = Native();
    native.api.check_password(native.state, C(password));
}

// All three arguments have the same type, so a wrong order compiles. The current address goes
// first, then the new one, then the password that accompanies the change.
void IdentityEmailPassword::UpdateEmailAddress(const Text& emailAddress, const Text& newEmailAddress,
                                               const Text& password) {
    const auto native = Native();
    native.api.update_email_address(native.state, C(emailAddress), C(newEmailAddress), C(password));
}

// The existing password comes before its replacement, in the method as in the native call;
// swapping them would still compile.
void IdentityEmailPassword::UpdatePassword(const Text& password, const Text& newPassword) {
    const auto native = Native();
    native.api.update_password(native.state, C(password), C(newPassword));
}

// Registers a success and a failure callback as one subscription and returns the handle that
// Unsubscribe takes. The two callbacks may have different signatures, so both are boxed into a
// common form: success by the caller, failure here. The handler is a non-const reference, so the
// caller's own pointer is what the base class works on.
template <typename Call>
std::int64_t IdentityEmailPassword::Subscribe(HandlerPtr& handler, const std::int32_t successId,
                                              ModuleApiBase::Callbacks::ActionMultiParams success,
                                              IdentityData::IdentityFailureCallback failure, DispatcherPtr dispatcher,
                                              Call&& call) {
    // The failure id is derived, not passed: with a success id of 4, failure is stored under 5.
    // The failure functions below look up their own named ids, so each failure constant must stay
    // exactly one above its success constant, or failures would be looked up under an id that was
    // not registered.
    return CallWithCallbacks(handler, std::move(dispatcher),
                             {{successId, std::move(success)}, {successId + 1, Boxed(std::move(failure))}},
                             std::forward<Call>(call));
}

// The only subscription here whose success callback receives identity data; the other four use a
// success callback without a value.
std::int64_t IdentityEmailPassword::SubscribeToAuthenticate(IdentityData::IdentityDataSuccessCallback successCallback,
                                                            IdentityData::IdentityFailureCallback failureCallback,
                                                            HandlerPtr& handler, DispatcherPtr dispatcher) {
    // Only the success id is given, because Subscribe works out the failure id from it.
    return Subscribe(handler, RuvoIdentityEmailPasswordApiSubscribeToAuthenticateSuccessCallbackId, Boxed(std::move(successCallback)), std::move(failureCallback),
                     std::move(dispatcher), [](const Block& native, void* const userData) {
                         // The success function goes before the failure function, and the user
                         // data comes last. The lambda captures nothing: the state and the user
                         // data both reach it as arguments, and the returned number becomes the
                         // subscription handle.
                         return native.api.subscribe_to_authenticate(native.state, &RuvoIdentityEmailPasswordApiSubscribeToAuthenticateSuccessCallback,
                                                    &RuvoIdentityEmailPasswordApiSubscribeToAuthenticateFailureCallback, userData);
                     });
}

// Success means only that the link was reported as done. A caller that needs identity data has to
// get it elsewhere.
std::int64_t IdentityEmailPassword::SubscribeToLink(IdentityData::IdentitySuccessCallback successCallback,
                                                    IdentityData::IdentityFailureCallback failureCallback,
                                                    HandlerPtr& handler, DispatcherPtr dispatcher) {
    return Subscribe(handler, RuvoIdentityEmailPasswordApiSubscribeToLinkSuccessCallbackId, Boxed(std::move(successCallback)), std::move(failureCallback),
                     std::move(dispatcher), [](const Block& native, void* const userData) {
                         return native.api.subscribe_to_link(native.state, &RuvoIdentityEmailPasswordApiSubscribeToLinkSuccessCallback,
                                                    &RuvoIdentityEmailPasswordApiSubscribeToLinkFailureCallback, userData);
                     });
}

// Reports the verdict on CheckPassword: the success callback takes no value, and the failure
// callback gets the reason as an IdentityResult.
std::int64_t IdentityEmailPassword::SubscribeToCheckPassword(IdentityData::IdentitySuccessCallback successCallback,
                                                             IdentityData::IdentityFailureCallback failureCallback,
                                                             HandlerPtr& handler, DispatcherPtr dispatcher) {
    return Subscribe(handler, RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordSuccessCallbackId, Boxed(std::move(successCallback)), std::move(failureCallback),
                     std::move(dispatcher), [](const Block& native, void* const userData) {
                         return native.api.subscribe_to_check_password(native.state, &RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordSuccessCallback,
                                                    &RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordFailureCallback, userData);
                     });
}

// Success doesn't repeat the new address, so a caller that wants to show it must keep what it
// passed to UpdateEmailAddress.
std::int64_t IdentityEmailPassword::SubscribeToUpdateEmailAddress(IdentityData::IdentitySuccessCallback successCallback,
                                                                  IdentityData::IdentityFailureCallback failureCallback,
                                                                  HandlerPtr& handler, DispatcherPtr dispatcher) {
    // The id and the two static functions have to name the same operation. A mix-up would still
    // compile, since the other value-free subscriptions use the same types.
    return Subscribe(handler, RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressSuccessCallbackId, Boxed(std::move(successCallback)), std::move(failureCallback),
                     std::move(dispatcher), [](const Block& native, void* const userData) {
                         return native.api.subscribe_to_update_email_address(native.state, &RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressSuccessCallback,
                                                    &RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressFailureCallback, userData);
                     });
}

// Both callbacks are taken by value and moved onward, so the caller's copies can go once this
// returns.
std::int64_t IdentityEmailPassword::SubscribeToUpdatePassword(IdentityData::IdentitySuccessCallback successCallback,
                                                              IdentityData::IdentityFailureCallback failureCallback,
                                                              HandlerPtr& handler, DispatcherPtr dispatcher) {
    return Subscribe(handler, RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordSuccessCallbackId, Boxed(std::move(successCallback)), std::move(failureCallback),
                     std::move(dispatcher), [](const Block& native, void* const userData) {
                         return native.api.subscribe_to_update_password(native.state, &RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordSuccessCallback,
                                                    &RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordFailureCallback, userData);
                     });
}

// Serves all five kinds of subscription, since the library needs only the handle. Ending one
// removes its success and failure functions together, as they were registered in a single call.
// The handler pointer filled at subscription is not touched here.
void IdentityEmailPassword::Unsubscribe(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe(native.state, callbackHandle);
}

// Takes no arguments and has no matching subscription in this class, so nothing here reports when
// it has finished or whether it succeeded.
void IdentityEmailPassword::Logout() {
    const auto native = Native();
    native.api.logout(native.state);
}

// The record is read only once a callback is found for it.
void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToAuthenticateSuccessCallback(
    const Marshaling_C_API_IdentityData data, void* const userData) noexcept {
    // The lambda captures a copy of the C record, but a shallow one: memory that a pointer in the
    // record refers to is not copied along with it.
    Deliver("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToAuthenticateSuccessCallback",
            userData, RuvoIdentityEmailPasswordApiSubscribeToAuthenticateSuccessCallbackId,
            [data] { return IdentityData::IdentityData::MarshalingReader::GetInstance(data); });
}

// Static because the library needs a plain function pointer, which has no object; the user data
// stands in for it. Being noexcept, it ends the process through std::terminate if an exception
// escapes, instead of unwinding into the C caller.
void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToAuthenticateFailureCallback(
    const std::int32_t error, void* const userData) noexcept {
    Deliver("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToAuthenticateFailureCallback",
            userData, RuvoIdentityEmailPasswordApiSubscribeToAuthenticateFailureCallbackId,
            [error] { return Result(error); });
}

// The empty lambda yields no value, which matches the success callback without arguments that
// SubscribeToLink registered.
void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToLinkSuccessCallback(void* const userData) noexcept {
    Deliver("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToLinkSuccessCallback", userData,
            RuvoIdentityEmailPasswordApiSubscribeToLinkSuccessCallbackId, [] {});
}

// The id must be the failure one: under the success id, Deliver would look for a callback that
// takes no IdentityResult.
void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToLinkFailureCallback(const std::int32_t error,
                                                                                      void* const userData) noexcept {
    Deliver("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToLinkFailureCallback", userData,
            RuvoIdentityEmailPasswordApiSubscribeToLinkFailureCallbackId, [error] { return Result(error); });
}

// Being called is the whole message: the password was accepted, and there is nothing to convert.
void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordSuccessCallback(
    void* const userData) noexcept {
    Deliver("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordSuccessCallback",
            userData, RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordSuccessCallbackId, [] {});
}

// The error number is captured by value, so the lambda doesn't depend on this function's
// parameter.
void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordFailureCallback(
    const std::int32_t error, void* const userData) noexcept {
    Deliver("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordFailureCallback",
            userData, RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordFailureCallbackId,
            [error] { return Result(error); });
}

// Uses the id given to Subscribe unchanged; its failure counterpart below relies on the derived
// one.
void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressSuccessCallback(
    void* const userData) noexcept {
    Deliver("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressSuccessCallback",
            userData, RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressSuccessCallbackId, [] {});
}

// Finds the callback that Subscribe stored one id above the success callback of the same
// operation.
void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressFailureCallback(
    const std::int32_t error, void* const userData) noexcept {
    Deliver("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressFailureCallback",
            userData, RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressFailureCallbackId,
            [error] { return Result(error); });
}

// Carries only the user data, so Deliver needs the id to tell this outcome from a failure of the
// same subscription.
void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordSuccessCallback(
    void* const userData) noexcept {
    Deliver("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordSuccessCallback",
            userData, RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordSuccessCallbackId, [] {});
}

// Same conversion as the other failure functions, so callers handle one result type whichever
// operation failed.
void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordFailureCallback(
    const std::int32_t error, void* const userData) noexcept {
    Deliver("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordFailureCallback",
            userData, RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordFailureCallbackId,
            [error] { return Result(error); });
}

}  // namespace Vesk::RUVO::IdentityEmailPassword::API
