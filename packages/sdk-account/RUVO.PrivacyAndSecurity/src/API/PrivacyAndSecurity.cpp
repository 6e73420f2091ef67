#include "Vesk/RUVO/PrivacyAndSecurity/API/PrivacyAndSecurity.hpp"

#include <any>
#include <cstring>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/BlittableBoolean.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/RecordHash.hpp"

namespace Vesk::RUVO::PrivacyAndSecurity {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(PrivacyAndSecurityDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_privacy_and_security_instantiate)>("ruvo_privacy_and_security_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_privacy_and_security_free)>("ruvo_privacy_and_security_free");
    return native;
}

namespace API {

namespace {

constexpr const char* ModuleName = "PrivacyAndSecurity";

[[maybe_unused]] void* UserData(const HandlerPtr& handler) {
    return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(handler));
}

// Reads the block at the address the library returned; none throws the module's text.
template <typename Block>
Block ReadBlock(Block* instance) {
    const auto block = Marshaling::IntPtrExtensions::AsStruct<Block>(Marshaling::ToAddress(instance));
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate(ModuleName);
    }
    return *block;
}

}  // namespace

PrivacyAndSecurity::PrivacyAndSecurity(Dependency logger, Dependency jsonRpc, Dependency trackingIdProvider, Dependency deviceInfo,
                                       Dependency urlProvider, DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()), callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    PrivacyAndSecurityModule* const instance =
        native_.Instantiate(NativeInstanceOf(logger), NativeInstanceOf(jsonRpc), NativeInstanceOf(trackingIdProvider),
                            NativeInstanceOf(deviceInfo), NativeInstanceOf(urlProvider));
    nativeInstance_ = ReadBlock(instance);
    SetNativeInstancePtr(Marshaling::ToAddress(instance), native_.library);
}

std::int64_t PrivacyAndSecurity::RegisterShowPermissions(Data::PrivacyAndSecurityShowPermissionsCallback showPermissionsCallback, HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoPrivacyAndSecurityApiRegisterShowPermissionsShowPermissionsCallbackId, Boxed(std::move(showPermissionsCallback)), dispatcher);
    return nativeInstance_.api.register_show_permissions(nativeInstance_.state, &RuvoPrivacyAndSecurityApiRegisterShowPermissionsShowPermissionsCallback, UserData(nativeAllocationsHandler));
}

void PrivacyAndSecurity::UnregisterShowPermissions(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unregister_show_permissions(nativeInstance_.state, callbackHandle);
}

void PrivacyAndSecurity::ShowPermissions() {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.show_permissions(nativeInstance_.state);
}

std::int64_t PrivacyAndSecurity::GrantMarketingEmailPermission(Data::PermissionRequestSuccessCallback successCallback, Data::PermissionRequestFailureCallback failureCallback, HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionSuccessCallbackId, Boxed(std::move(successCallback)), dispatcher);
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionFailureCallbackId, Boxed(std::move(failureCallback)), dispatcher);
    return nativeInstance_.api.grantMarketingEmailPermission(nativeInstance_.state, &RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionSuccessCallback, &RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionFailureCallback, UserData(nativeAllocationsHandler));
}

std::int64_t PrivacyAndSecurity::RevokeMarketingEmailPermission(Data::PermissionRequestSuccessCallback successCallback, Data::PermissionRequestFailureCallback failureCallback, HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionSuccessCallbackId, Boxed(std::move(successCallback)), dispatcher);
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionFailureCallbackId, Boxed(std::move(failureCallback)), dispatcher);
    return nativeInstance_.api.revokeMarketingEmailPermission(nativeInstance_.state, &RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionSuccessCallback, &RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionFailureCallback, UserData(nativeAllocationsHandler));
}

Data::MarketingEmailPermissionStatus PrivacyAndSecurity::GetMarketingEmailStatus() {
    ThrowIfDisposed(ModuleName);
    return static_cast<Data::MarketingEmailPermissionStatus>(nativeInstance_.api.getMarketingEmailStatus(nativeInstance_.state));
}

bool PrivacyAndSecurity::IsPersonalizedAdsEnabled() {
    ThrowIfDisposed(ModuleName);
    return nativeInstance_.api.isPersonalizedAdsEnabled(nativeInstance_.state) != 0;
}

bool PrivacyAndSecurity::IsUserFromUSA() {
    ThrowIfDisposed(ModuleName);
    return nativeInstance_.api.isUserFromUSA(nativeInstance_.state) != 0;
}

bool PrivacyAndSecurity::IsUserFromKorea() {
    ThrowIfDisposed(ModuleName);
    return nativeInstance_.api.isUserFromKorea(nativeInstance_.state) != 0;
}

std::int64_t PrivacyAndSecurity::SubscribeToFetchConsents(Data::PermissionRequestSuccessCallback successCallback, Data::PermissionRequestFailureCallback failureCallback, HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsSuccessCallbackId, Boxed(std::move(successCallback)), dispatcher);
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsFailureCallbackId, Boxed(std::move(failureCallback)), dispatcher);
    return nativeInstance_.api.subscribeToFetchConsents(nativeInstance_.state, &RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsSuccessCallback, &RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsFailureCallback, UserData(nativeAllocationsHandler));
}

void PrivacyAndSecurity::UnsubscribeToPermissionRequest(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribeToPermissionRequest(nativeInstance_.state, callbackHandle);
}

void PrivacyAndSecurity::RuvoPrivacyAndSecurityApiRegisterShowPermissionsShowPermissionsCallback(void* const userData) noexcept {
    RunCallbackEntry("PrivacyAndSecurity.RuvoPrivacyAndSecurityApiRegisterShowPermissionsShowPermissionsCallback", userData, RuvoPrivacyAndSecurityApiRegisterShowPermissionsShowPermissionsCallbackId, [&] { return std::vector<std::any>{}; });
}

void PrivacyAndSecurity::RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionSuccessCallback(void* const userData) noexcept {
    RunCallbackEntry("PrivacyAndSecurity.RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionSuccessCallback", userData, RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionSuccessCallbackId, [&] { return std::vector<std::any>{}; });
}

void PrivacyAndSecurity::RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionFailureCallback(const std::int32_t error, void* const userData) noexcept {
    RunCallbackEntry("PrivacyAndSecurity.RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionFailureCallback", userData, RuvoPrivacyAndSecurityApiGrantMarketingEmailPermissionFailureCallbackId, [&] { return std::vector<std::any>{std::any(static_cast<Data::PermissionRequestResult>(error))}; });
}

void PrivacyAndSecurity::RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionSuccessCallback(void* const userData) noexcept {
    RunCallbackEntry("PrivacyAndSecurity.RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionSuccessCallback", userData, RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionSuccessCallbackId, [&] { return std::vector<std::any>{}; });
}

void PrivacyAndSecurity::RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionFailureCallback(const std::int32_t error, void* const userData) noexcept {
    RunCallbackEntry("PrivacyAndSecurity.RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionFailureCallback", userData, RuvoPrivacyAndSecurityApiRevokeMarketingEmailPermissionFailureCallbackId, [&] { return std::vector<std::any>{std::any(static_cast<Data::PermissionRequestResult>(error))}; });
}

void PrivacyAndSecurity::RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsSuccessCallback(void* const userData) noexcept {
    RunCallbackEntry("PrivacyAndSecurity.RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsSuccessCallback", userData, RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsSuccessCallbackId, [&] { return std::vector<std::any>{}; });
}

void PrivacyAndSecurity::RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsFailureCallback(const std::int32_t error, void* const userData) noexcept {
    RunCallbackEntry("PrivacyAndSecurity.RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsFailureCallback", userData, RuvoPrivacyAndSecurityApiSubscribeToFetchConsentsFailureCallbackId, [&] { return std::vector<std::any>{std::any(static_cast<Data::PermissionRequestResult>(error))}; });
}

void PrivacyAndSecurity::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<PrivacyAndSecurityModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::PrivacyAndSecurity
