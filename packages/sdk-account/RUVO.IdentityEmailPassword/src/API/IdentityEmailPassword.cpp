#include "Vesk/RUVO/IdentityEmailPassword/API/IdentityEmailPassword.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::IdentityEmailPassword {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(IdentityEmailPasswordDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_identity_email_password_instantiate)>(
        "ruvo_identity_email_password_instantiate");
    native.Free =
        native.library->Symbol<decltype(&::ruvo_identity_email_password_free)>("ruvo_identity_email_password_free");
    return native;
}

namespace API {

namespace {

constexpr const char* ModuleName = "IdentityEmailPassword";

const char* C(const Text& text) { return text ? text->c_str() : nullptr; }

void* UserData(const HandlerPtr& handler) {
    return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(handler));
}

std::vector<std::any> Result(const std::int32_t error) {
    return {std::any(static_cast<IdentityData::IdentityResult>(error))};
}

}  // namespace

IdentityEmailPassword::IdentityEmailPassword(Dependency logger, Dependency jsonRpc, Dependency urlProvider,
                                             Dependency identity, Dependency trackingIdProvider, Dependency breadcrumb,
                                             DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    IdentityEmailPasswordModule* const instance =
        native_.Instantiate(NativeInstanceOf(logger), NativeInstanceOf(jsonRpc), NativeInstanceOf(urlProvider),
                            NativeInstanceOf(identity), NativeInstanceOf(trackingIdProvider), NativeInstanceOf(breadcrumb));
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<IdentityEmailPasswordModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate(ModuleName);
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

void IdentityEmailPassword::Authenticate(const Text& emailAddress, const Text& password) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.authenticate(nativeInstance_.state, C(emailAddress), C(password));
}

void IdentityEmailPassword::Link(const Text& emailAddress, const Text& password) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.link(nativeInstance_.state, C(emailAddress), C(password));
}

void IdentityEmailPassword::CheckPassword(const Text& password) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.check_password(nativeInstance_.state, C(password));
}

void IdentityEmailPassword::UpdateEmailAddress(const Text& emailAddress, const Text& newEmailAddress,
                                               const Text& password) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.update_email_address(nativeInstance_.state, C(emailAddress), C(newEmailAddress), C(password));
}

void IdentityEmailPassword::UpdatePassword(const Text& password, const Text& newPassword) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.update_password(nativeInstance_.state, C(password), C(newPassword));
}

void IdentityEmailPassword::Register(HandlerPtr& handler, const std::int32_t successId,
                                     ModuleApiBase::Callbacks::ActionMultiParams success,
                                     IdentityData::IdentityFailureCallback failure, DispatcherPtr dispatcher) const {
    handler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr chosen = dispatcher ? std::move(dispatcher) : callbackThreadDispatcher_;
    NativeAllocationsManager::RegisterCallback(handler, successId, std::move(success), chosen);
    NativeAllocationsManager::RegisterCallback(handler, successId + 1, Boxed(std::move(failure)), chosen);
}

std::int64_t IdentityEmailPassword::SubscribeToAuthenticate(IdentityData::IdentityDataSuccessCallback successCallback,
                                                            IdentityData::IdentityFailureCallback failureCallback,
                                                            HandlerPtr& handler, DispatcherPtr dispatcher) {
    ThrowIfDisposed(ModuleName);
    Register(handler, RuvoIdentityEmailPasswordApiSubscribeToAuthenticateSuccessCallbackId,
             Boxed(std::move(successCallback)), std::move(failureCallback), std::move(dispatcher));
    return nativeInstance_.api.subscribe_to_authenticate(
        nativeInstance_.state, &RuvoIdentityEmailPasswordApiSubscribeToAuthenticateSuccessCallback,
        &RuvoIdentityEmailPasswordApiSubscribeToAuthenticateFailureCallback, UserData(handler));
}

std::int64_t IdentityEmailPassword::SubscribeToLink(IdentityData::IdentitySuccessCallback successCallback,
                                                    IdentityData::IdentityFailureCallback failureCallback,
                                                    HandlerPtr& handler, DispatcherPtr dispatcher) {
    ThrowIfDisposed(ModuleName);
    Register(handler, RuvoIdentityEmailPasswordApiSubscribeToLinkSuccessCallbackId, Boxed(std::move(successCallback)),
             std::move(failureCallback), std::move(dispatcher));
    return nativeInstance_.api.subscribe_to_link(nativeInstance_.state,
                                                 &RuvoIdentityEmailPasswordApiSubscribeToLinkSuccessCallback,
                                                 &RuvoIdentityEmailPasswordApiSubscribeToLinkFailureCallback,
                                                 UserData(handler));
}

std::int64_t IdentityEmailPassword::SubscribeToCheckPassword(IdentityData::IdentitySuccessCallback successCallback,
                                                             IdentityData::IdentityFailureCallback failureCallback,
                                                             HandlerPtr& handler, DispatcherPtr dispatcher) {
    ThrowIfDisposed(ModuleName);
    Register(handler, RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordSuccessCallbackId,
             Boxed(std::move(successCallback)), std::move(failureCallback), std::move(dispatcher));
    return nativeInstance_.api.subscribe_to_check_password(
        nativeInstance_.state, &RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordSuccessCallback,
        &RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordFailureCallback, UserData(handler));
}

std::int64_t IdentityEmailPassword::SubscribeToUpdateEmailAddress(IdentityData::IdentitySuccessCallback successCallback,
                                                                  IdentityData::IdentityFailureCallback failureCallback,
                                                                  HandlerPtr& handler, DispatcherPtr dispatcher) {
    ThrowIfDisposed(ModuleName);
    Register(handler, RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressSuccessCallbackId,
             Boxed(std::move(successCallback)), std::move(failureCallback), std::move(dispatcher));
    return nativeInstance_.api.subscribe_to_update_email_address(
        nativeInstance_.state, &RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressSuccessCallback,
        &RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressFailureCallback, UserData(handler));
}

std::int64_t IdentityEmailPassword::SubscribeToUpdatePassword(IdentityData::IdentitySuccessCallback successCallback,
                                                              IdentityData::IdentityFailureCallback failureCallback,
                                                              HandlerPtr& handler, DispatcherPtr dispatcher) {
    ThrowIfDisposed(ModuleName);
    Register(handler, RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordSuccessCallbackId,
             Boxed(std::move(successCallback)), std::move(failureCallback), std::move(dispatcher));
    return nativeInstance_.api.subscribe_to_update_password(
        nativeInstance_.state, &RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordSuccessCallback,
        &RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordFailureCallback, UserData(handler));
}

void IdentityEmailPassword::Unsubscribe(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe(nativeInstance_.state, callbackHandle);
}

void IdentityEmailPassword::Logout() {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.logout(nativeInstance_.state);
}

void IdentityEmailPassword::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<IdentityEmailPasswordModule*>(NativeInstancePtr()));
}

// The record is read only once a callback is found for it.
void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToAuthenticateSuccessCallback(
    const Marshaling_C_API_IdentityData data, void* const userData) noexcept {
    RunCallbackEntry("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToAuthenticateSuccessCallback", userData,
                     RuvoIdentityEmailPasswordApiSubscribeToAuthenticateSuccessCallbackId, [data] {
                         return std::vector<std::any>{std::any(IdentityData::IdentityData::MarshalingReader::GetInstance(data))};
                     });
}

void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToAuthenticateFailureCallback(
    const std::int32_t error, void* const userData) noexcept {
    RunCallbackEntry("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToAuthenticateFailureCallback", userData,
                     RuvoIdentityEmailPasswordApiSubscribeToAuthenticateFailureCallbackId, [error] { return Result(error); });
}

void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToLinkSuccessCallback(void* const userData) noexcept {
    RunCallbackEntry("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToLinkSuccessCallback", userData,
                     RuvoIdentityEmailPasswordApiSubscribeToLinkSuccessCallbackId, [] { return std::vector<std::any>{}; });
}

void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToLinkFailureCallback(const std::int32_t error,
                                                                                      void* const userData) noexcept {
    RunCallbackEntry("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToLinkFailureCallback", userData,
                     RuvoIdentityEmailPasswordApiSubscribeToLinkFailureCallbackId, [error] { return Result(error); });
}

void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordSuccessCallback(
    void* const userData) noexcept {
    RunCallbackEntry("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordSuccessCallback",
                     userData, RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordSuccessCallbackId,
                     [] { return std::vector<std::any>{}; });
}

void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordFailureCallback(
    const std::int32_t error, void* const userData) noexcept {
    RunCallbackEntry("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordFailureCallback",
                     userData, RuvoIdentityEmailPasswordApiSubscribeToCheckPasswordFailureCallbackId,
                     [error] { return Result(error); });
}

void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressSuccessCallback(
    void* const userData) noexcept {
    RunCallbackEntry("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressSuccessCallback",
                     userData, RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressSuccessCallbackId,
                     [] { return std::vector<std::any>{}; });
}

void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressFailureCallback(
    const std::int32_t error, void* const userData) noexcept {
    RunCallbackEntry("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressFailureCallback",
                     userData, RuvoIdentityEmailPasswordApiSubscribeToUpdateEmailAddressFailureCallbackId,
                     [error] { return Result(error); });
}

void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordSuccessCallback(
    void* const userData) noexcept {
    RunCallbackEntry("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordSuccessCallback",
                     userData, RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordSuccessCallbackId,
                     [] { return std::vector<std::any>{}; });
}

void IdentityEmailPassword::RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordFailureCallback(
    const std::int32_t error, void* const userData) noexcept {
    RunCallbackEntry("IdentityEmailPassword.RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordFailureCallback",
                     userData, RuvoIdentityEmailPasswordApiSubscribeToUpdatePasswordFailureCallbackId,
                     [error] { return Result(error); });
}

}  // namespace API

}  // namespace Vesk::RUVO::IdentityEmailPassword
