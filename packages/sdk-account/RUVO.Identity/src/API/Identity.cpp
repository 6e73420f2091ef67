#include "Vesk/RUVO/Identity/API/Identity.hpp"

#include <any>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"

namespace Vesk::RUVO::Identity {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(IdentityDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_identity_instantiate)>("ruvo_identity_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_identity_free)>("ruvo_identity_free");
    return native;
}

namespace API {

namespace {

constexpr const char* ModuleName = "Identity";

std::vector<std::any> NoArguments() { return {}; }

}  // namespace

Identity::Identity(Dependency logger, Dependency cuidProvider, Dependency sessionKeyProvider,
                   Dependency trackingIdProvider, Dependency jsonRpc, Dependency time, Dependency timer,
                   Dependency deviceInfo, Dependency signInClientProvider, Dependency signInSourceProvider,
                   Dependency fileSystem, Dependency rootDirProvider, Dependency tracking, Dependency breadcrumb,
                   Dependency urlProvider, Dependency cloudstorage, const std::int64_t cloudTrackingVeskAppId,
                   const std::optional<std::string>& cloudTrackingClientVersion, const Data::IdentityConfig* config,
                   DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    if (config == nullptr) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "config");
    }
    Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling_C_API_IdentityConfig nativeConfig = config->MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    // The version text lives for the call only.
    IdentityModule* const instance = native_.Instantiate(
        NativeInstanceOf(logger), NativeInstanceOf(cuidProvider), NativeInstanceOf(sessionKeyProvider),
        NativeInstanceOf(trackingIdProvider), NativeInstanceOf(jsonRpc), NativeInstanceOf(time),
        NativeInstanceOf(timer), NativeInstanceOf(deviceInfo), NativeInstanceOf(signInClientProvider),
        NativeInstanceOf(signInSourceProvider), NativeInstanceOf(fileSystem), NativeInstanceOf(rootDirProvider),
        NativeInstanceOf(tracking), NativeInstanceOf(breadcrumb), NativeInstanceOf(urlProvider),
        NativeInstanceOf(cloudstorage), cloudTrackingVeskAppId,
        cloudTrackingClientVersion ? cloudTrackingClientVersion->c_str() : nullptr, nativeConfig);
    allocator.Dispose();
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<IdentityModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate(ModuleName);
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

void* Identity::UserData(const HandlerPtr& handler) {
    return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(handler));
}

DispatcherPtr Identity::DispatcherOr(DispatcherPtr given) const {
    return given ? std::move(given) : callbackThreadDispatcher_;
}

void Identity::AutomaticConnect() {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.automatic_connect(nativeInstance_.state);
}

void Identity::LogoutAsAnonymous() {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.logout_as_anonymous(nativeInstance_.state);
}

void Identity::ResumeRetries() {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.resume_retries(nativeInstance_.state);
}

void Identity::StopRetries() {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.stop_retries(nativeInstance_.state);
}

Data::IdentityAccountData Identity::GetCurrentAccount() {
    ThrowIfDisposed(ModuleName);
    return Data::IdentityAccountData::MarshalingReader::GetInstance(
        nativeInstance_.api.get_current_account(nativeInstance_.state));
}

Data::IdentityConnectionData Identity::GetConnectionData() {
    ThrowIfDisposed(ModuleName);
    return Data::IdentityConnectionData::MarshalingReader::GetInstance(
        nativeInstance_.api.get_connection_data(nativeInstance_.state));
}

// The library owns the list until it is discarded, which happens in every case, also for 0.
std::optional<Data::IdentityAuthenticationInfoList> Identity::GetAuthenticationInfo() {
    ThrowIfDisposed(ModuleName);
    Marshaling_C_API_IdentityAuthenticationInfoList* const list =
        nativeInstance_.api.get_authentication_info(nativeInstance_.state);
    std::optional<Data::IdentityAuthenticationInfoList> result;
    try {
        result = Data::IdentityAuthenticationInfoList::MarshalingReader::GetInstance(Marshaling::ToAddress(list));
    } catch (...) {
        nativeInstance_.api.discard_authentication_info(nativeInstance_.state, list);
        throw;
    }
    nativeInstance_.api.discard_authentication_info(nativeInstance_.state, list);
    return result;
}

void Identity::UpdateUserName(const std::optional<std::string>& newUserName) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.update_user_name(nativeInstance_.state, newUserName ? newUserName->c_str() : nullptr);
}

std::int64_t Identity::SubscribeToConnect(Data::IdentitySuccessCallback successCallback,
                                          Data::IdentityFailureCallback failureCallback, HandlerPtr& handler,
                                          DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    handler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = DispatcherOr(std::move(callbackThreadDispatcher));
    NativeAllocationsManager::RegisterCallback(handler, RuvoIdentityApiSubscribeToConnectSuccessCallbackId,
                                               Boxed(std::move(successCallback)), dispatcher);
    NativeAllocationsManager::RegisterCallback(handler, RuvoIdentityApiSubscribeToConnectFailureCallbackId,
                                               Boxed(std::move(failureCallback)), dispatcher);
    return nativeInstance_.api.subscribe_to_connect(nativeInstance_.state,
                                                    &RuvoIdentityApiSubscribeToConnectSuccessCallback,
                                                    &RuvoIdentityApiSubscribeToConnectFailureCallback, UserData(handler));
}

void Identity::UnsubscribeToConnect(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_to_connect(nativeInstance_.state, callbackHandle);
}

std::int64_t Identity::SubscribeToAccountDataReceived(Data::IdentitySuccessCallback successCallback,
                                                      Data::IdentityFailureCallback failureCallback,
                                                      HandlerPtr& handler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    handler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = DispatcherOr(std::move(callbackThreadDispatcher));
    NativeAllocationsManager::RegisterCallback(handler, RuvoIdentityApiSubscribeToAccountDataReceivedSuccessCallbackId,
                                               Boxed(std::move(successCallback)), dispatcher);
    NativeAllocationsManager::RegisterCallback(handler, RuvoIdentityApiSubscribeToAccountDataReceivedFailureCallbackId,
                                               Boxed(std::move(failureCallback)), dispatcher);
    return nativeInstance_.api.subscribe_to_account_data_received(
        nativeInstance_.state, &RuvoIdentityApiSubscribeToAccountDataReceivedSuccessCallback,
        &RuvoIdentityApiSubscribeToAccountDataReceivedFailureCallback, UserData(handler));
}

void Identity::UnsubscribeToAccountDataReceived(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_to_account_data_received(nativeInstance_.state, callbackHandle);
}

std::int64_t Identity::SubscribeToUpdateUserNameReceived(Data::IdentitySuccessCallback successCallback,
                                                         Data::IdentityFailureCallback failureCallback,
                                                         HandlerPtr& handler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    handler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = DispatcherOr(std::move(callbackThreadDispatcher));
    NativeAllocationsManager::RegisterCallback(handler,
                                               RuvoIdentityApiSubscribeToUpdateUserNameReceivedSuccessCallbackId,
                                               Boxed(std::move(successCallback)), dispatcher);
    NativeAllocationsManager::RegisterCallback(handler,
                                               RuvoIdentityApiSubscribeToUpdateUserNameReceivedFailureCallbackId,
                                               Boxed(std::move(failureCallback)), dispatcher);
    return nativeInstance_.api.subscribe_to_update_user_name_received(
        nativeInstance_.state, &RuvoIdentityApiSubscribeToUpdateUserNameReceivedSuccessCallback,
        &RuvoIdentityApiSubscribeToUpdateUserNameReceivedFailureCallback, UserData(handler));
}

void Identity::UnsubscribeToUpdateUserNameReceived(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_to_update_user_name_received(nativeInstance_.state, callbackHandle);
}

std::int64_t Identity::SubscribeToSolveMergeConflict(Data::IdentityMergeConflictCallback onMergeConflictCallback,
                                                     Data::IdentitySuccessCallback successCallback,
                                                     Data::IdentityFailureCallback failureCallback,
                                                     HandlerPtr& handler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    handler = NativeAllocationsManager::CreateHandler();
    const DispatcherPtr dispatcher = DispatcherOr(std::move(callbackThreadDispatcher));
    NativeAllocationsManager::RegisterCallback(handler,
                                               RuvoIdentityApiSubscribeToSolveMergeConflictOnMergeConflictCallbackId,
                                               Boxed(std::move(onMergeConflictCallback)), dispatcher);
    NativeAllocationsManager::RegisterCallback(handler, RuvoIdentityApiSubscribeToSolveMergeConflictSuccessCallbackId,
                                               Boxed(std::move(successCallback)), dispatcher);
    NativeAllocationsManager::RegisterCallback(handler, RuvoIdentityApiSubscribeToSolveMergeConflictFailureCallbackId,
                                               Boxed(std::move(failureCallback)), dispatcher);
    return nativeInstance_.api.subscribe_to_solve_merge_conflict(
        nativeInstance_.state, &RuvoIdentityApiSubscribeToSolveMergeConflictOnMergeConflictCallback,
        &RuvoIdentityApiSubscribeToSolveMergeConflictSuccessCallback,
        &RuvoIdentityApiSubscribeToSolveMergeConflictFailureCallback, UserData(handler));
}

void Identity::UnsubscribeToSolveMergeConflict(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_to_solve_merge_conflict(nativeInstance_.state, callbackHandle);
}

void Identity::SolveMergeConflict(const Data::MergeConflictResolution resolution) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.solve_merge_conflict(nativeInstance_.state, static_cast<std::int32_t>(resolution));
}

std::int64_t Identity::SubscribeToConnectionStateChange(
    Data::IdentityConnectionStateChangeCallback connectionChangeCallback, HandlerPtr& handler,
    DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    handler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(handler,
                                               RuvoIdentityApiSubscribeToConnectionStateChangeConnectionChangeCallbackId,
                                               Boxed(std::move(connectionChangeCallback)),
                                               DispatcherOr(std::move(callbackThreadDispatcher)));
    return nativeInstance_.api.subscribe_to_connection_state_change(
        nativeInstance_.state, &RuvoIdentityApiSubscribeToConnectionStateChangeConnectionChangeCallback,
        UserData(handler));
}

void Identity::UnsubscribeToConnectionStateChange(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_to_connection_state_change(nativeInstance_.state, callbackHandle);
}

std::int64_t Identity::SubscribeToUserLoggedOut(Data::IdentityUserLoggedOutCallback userLoggedOutCallback,
                                                HandlerPtr& handler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    handler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(handler, RuvoIdentityApiSubscribeToUserLoggedOutUserLoggedOutCallbackId,
                                               Boxed(std::move(userLoggedOutCallback)),
                                               DispatcherOr(std::move(callbackThreadDispatcher)));
    return nativeInstance_.api.subscribe_to_user_logged_out(
        nativeInstance_.state, &RuvoIdentityApiSubscribeToUserLoggedOutUserLoggedOutCallback, UserData(handler));
}

void Identity::UnsubscribeToConnectionUserLoggedOut(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_to_connection_user_logged_out(nativeInstance_.state, callbackHandle);
}

std::int64_t Identity::SubscribeToAuthenticationMergeStatus(Data::IdentityAuthenticationMergeStatusCallback callback,
                                                            HandlerPtr& handler,
                                                            DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    handler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(handler, RuvoIdentityApiSubscribeToAuthenticationMergeStatusCallbackId,
                                               Boxed(std::move(callback)),
                                               DispatcherOr(std::move(callbackThreadDispatcher)));
    return nativeInstance_.api.subscribe_to_authentication_merge_status(
        nativeInstance_.state, &RuvoIdentityApiSubscribeToAuthenticationMergeStatusCallback, UserData(handler));
}

void Identity::UnsubscribeToAuthenticationMergeStatus(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_to_authentication_merge_status(nativeInstance_.state, callbackHandle);
}

std::int64_t Identity::SubscribeToSessionExpired(Data::IdentitySessionExpiredCallback callback, HandlerPtr& handler,
                                                 DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    handler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(handler, RuvoIdentityApiSubscribeToSessionExpiredCallbackId,
                                               Boxed(std::move(callback)),
                                               DispatcherOr(std::move(callbackThreadDispatcher)));
    return nativeInstance_.api.subscribe_to_session_expired(
        nativeInstance_.state, &RuvoIdentityApiSubscribeToSessionExpiredCallback, UserData(handler));
}

void Identity::UnsubscribeToSessionExpired(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_to_session_expired(nativeInstance_.state, callbackHandle);
}

std::int64_t Identity::SubscribeToMigrationStatus(Data::IdentityMigrationStatusCallback migrationStatusCallback,
                                                  HandlerPtr& handler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    handler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(handler,
                                               RuvoIdentityApiSubscribeToMigrationStatusMigrationStatusCallbackId,
                                               Boxed(std::move(migrationStatusCallback)),
                                               DispatcherOr(std::move(callbackThreadDispatcher)));
    return nativeInstance_.api.subscribe_to_migration_status(
        nativeInstance_.state, &RuvoIdentityApiSubscribeToMigrationStatusMigrationStatusCallback, UserData(handler));
}

void Identity::UnsubscribeToMigrationStatus(const std::int64_t callbackHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_to_migration_status(nativeInstance_.state, callbackHandle);
}

void Identity::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<IdentityModule*>(NativeInstancePtr()));
}

// --- static C callback entries -------------------------------------------------------

void Identity::RuvoIdentityApiSubscribeToConnectSuccessCallback(void* const userData) noexcept {
    RunCallbackEntry("Identity.RuvoIdentityApiSubscribeToConnectSuccessCallback", userData,
                     RuvoIdentityApiSubscribeToConnectSuccessCallbackId, NoArguments);
}

void Identity::RuvoIdentityApiSubscribeToConnectFailureCallback(const std::int32_t error, void* const userData) noexcept {
    RunCallbackEntry("Identity.RuvoIdentityApiSubscribeToConnectFailureCallback", userData,
                     RuvoIdentityApiSubscribeToConnectFailureCallbackId,
                     [error] { return std::vector<std::any>{std::any(static_cast<Data::IdentityResult>(error))}; });
}

void Identity::RuvoIdentityApiSubscribeToAccountDataReceivedSuccessCallback(void* const userData) noexcept {
    RunCallbackEntry("Identity.RuvoIdentityApiSubscribeToAccountDataReceivedSuccessCallback", userData,
                     RuvoIdentityApiSubscribeToAccountDataReceivedSuccessCallbackId, NoArguments);
}

void Identity::RuvoIdentityApiSubscribeToAccountDataReceivedFailureCallback(const std::int32_t error,
                                                                           void* const userData) noexcept {
    RunCallbackEntry("Identity.RuvoIdentityApiSubscribeToAccountDataReceivedFailureCallback", userData,
                     RuvoIdentityApiSubscribeToAccountDataReceivedFailureCallbackId,
                     [error] { return std::vector<std::any>{std::any(static_cast<Data::IdentityResult>(error))}; });
}

void Identity::RuvoIdentityApiSubscribeToUpdateUserNameReceivedSuccessCallback(void* const userData) noexcept {
    RunCallbackEntry("Identity.RuvoIdentityApiSubscribeToUpdateUserNameReceivedSuccessCallback", userData,
                     RuvoIdentityApiSubscribeToUpdateUserNameReceivedSuccessCallbackId, NoArguments);
}

void Identity::RuvoIdentityApiSubscribeToUpdateUserNameReceivedFailureCallback(const std::int32_t error,
                                                                              void* const userData) noexcept {
    RunCallbackEntry("Identity.RuvoIdentityApiSubscribeToUpdateUserNameReceivedFailureCallback", userData,
                     RuvoIdentityApiSubscribeToUpdateUserNameReceivedFailureCallbackId,
                     [error] { return std::vector<std::any>{std::any(static_cast<Data::IdentityResult>(error))}; });
}

void Identity::RuvoIdentityApiSubscribeToSolveMergeConflictOnMergeConflictCallback(const std::int64_t sourceUserId,
                                                                                  const std::int64_t targetUserId,
                                                                                  void* const userData) noexcept {
    RunCallbackEntry("Identity.RuvoIdentityApiSubscribeToSolveMergeConflictOnMergeConflictCallback", userData,
                     RuvoIdentityApiSubscribeToSolveMergeConflictOnMergeConflictCallbackId, [sourceUserId, targetUserId] {
                         return std::vector<std::any>{std::any(sourceUserId), std::any(targetUserId)};
                     });
}

void Identity::RuvoIdentityApiSubscribeToSolveMergeConflictSuccessCallback(void* const userData) noexcept {
    RunCallbackEntry("Identity.RuvoIdentityApiSubscribeToSolveMergeConflictSuccessCallback", userData,
                     RuvoIdentityApiSubscribeToSolveMergeConflictSuccessCallbackId, NoArguments);
}

void Identity::RuvoIdentityApiSubscribeToSolveMergeConflictFailureCallback(const std::int32_t error,
                                                                          void* const userData) noexcept {
    RunCallbackEntry("Identity.RuvoIdentityApiSubscribeToSolveMergeConflictFailureCallback", userData,
                     RuvoIdentityApiSubscribeToSolveMergeConflictFailureCallbackId,
                     [error] { return std::vector<std::any>{std::any(static_cast<Data::IdentityResult>(error))}; });
}

void Identity::RuvoIdentityApiSubscribeToConnectionStateChangeConnectionChangeCallback(const std::int32_t connectionState,
                                                                                      void* const userData) noexcept {
    RunCallbackEntry("Identity.RuvoIdentityApiSubscribeToConnectionStateChangeConnectionChangeCallback", userData,
                     RuvoIdentityApiSubscribeToConnectionStateChangeConnectionChangeCallbackId, [connectionState] {
                         return std::vector<std::any>{
                             std::any(static_cast<Data::IdentityConnectionState>(connectionState))};
                     });
}

void Identity::RuvoIdentityApiSubscribeToUserLoggedOutUserLoggedOutCallback(const std::int64_t userId,
                                                                           void* const userData) noexcept {
    RunCallbackEntry("Identity.RuvoIdentityApiSubscribeToUserLoggedOutUserLoggedOutCallback", userData,
                     RuvoIdentityApiSubscribeToUserLoggedOutUserLoggedOutCallbackId,
                     [userId] { return std::vector<std::any>{std::any(userId)}; });
}

// The record is read only once a callback is found for it (the entry's convert step).
void Identity::RuvoIdentityApiSubscribeToAuthenticationMergeStatusCallback(
    const Marshaling_C_API_IdentityAuthenticationMergeStatusData mergeStatusData, void* const userData) noexcept {
    RunCallbackEntry("Identity.RuvoIdentityApiSubscribeToAuthenticationMergeStatusCallback", userData,
                     RuvoIdentityApiSubscribeToAuthenticationMergeStatusCallbackId, [mergeStatusData] {
                         return std::vector<std::any>{std::any(
                             Data::IdentityAuthenticationMergeStatusData::MarshalingReader::GetInstance(mergeStatusData))};
                     });
}

void Identity::RuvoIdentityApiSubscribeToSessionExpiredCallback(void* const userData) noexcept {
    RunCallbackEntry("Identity.RuvoIdentityApiSubscribeToSessionExpiredCallback", userData,
                     RuvoIdentityApiSubscribeToSessionExpiredCallbackId, NoArguments);
}

void Identity::RuvoIdentityApiSubscribeToMigrationStatusMigrationStatusCallback(const std::int32_t migrationStatus,
                                                                               void* const userData) noexcept {
    RunCallbackEntry("Identity.RuvoIdentityApiSubscribeToMigrationStatusMigrationStatusCallback", userData,
                     RuvoIdentityApiSubscribeToMigrationStatusMigrationStatusCallbackId, [migrationStatus] {
                         return std::vector<std::any>{
                             std::any(static_cast<Data::IdentityMigrationStatus>(migrationStatus))};
                     });
}

}  // namespace API

}  // namespace Vesk::RUVO::Identity
