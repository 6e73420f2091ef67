/*
 * Forwards calls on the identity module to the C functions of the native library and brings the
 * library's callbacks back as typed C++ values. The plain methods fetch the native block with
 * Native() and pass its state as the first argument. The subscribe methods box the C++ callbacks
 * under fixed ids and register static C functions together with one userData pointer. When the
 * library fires such a function, it hands Deliver that userData, the matching id and a small step
 * that converts the C arguments. Each subscribe method returns a handle, which goes back through
 * the unsubscribe method of the same kind.
 */
#include "Vesk/RUVO/Identity/API/Identity.hpp"

#include <tuple>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"
#include "ruvo_identity.h"

namespace Vesk::RUVO::Identity::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

// The sixteen dependencies share one type and are passed to the library by position. Swapping two
// of them, here or in the Instantiate call, would still compile and hand the library the wrong
// modules, so both lists have to follow the order of the C function.
Identity::Identity(Dependency logger, Dependency cuidProvider, Dependency sessionKeyProvider,
                   Dependency trackingIdProvider, Dependency jsonRpc, Dependency time, Dependency timer,
                   Dependency deviceInfo, Dependency signInClientProvider, Dependency signInSourceProvider,
                   Dependency fileSystem, Dependency rootDirProvider, Dependency tracking,
                   Dependency breadcrumb, Dependency urlProvider, Dependency cloudstorage,
                   const std::int64_t cloudTrackingVeskAppId,
                   const std::optional<std::string>& cloudTrackingClientVersion,
                   const Data::IdentityConfig* config, DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // The base class is already built at this point, so a throw here unwinds it without any call
    // to Instantiate. The check has to come before the marshalling below, which dereferences
    // config.
    if (config == nullptr) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "config");
    }
    // Backs the native form of the config. It is declared before nativeConfig and disposed only
    // after Instantiate has returned, so that memory handed out during marshalling is still there
    // while the library reads the struct.
    Marshaling::MultiLevelStructAllocator allocator;
    // The struct itself is a local that is passed by value; only what it refers to depends on the
    // allocator.
    const Marshaling_C_API_IdentityConfig nativeConfig = config->MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    // The version text lives for the call only.
    Instantiate<decltype(&::ruvo_identity_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(cuidProvider), NativeInstanceOf(sessionKeyProvider),
        NativeInstanceOf(trackingIdProvider), NativeInstanceOf(jsonRpc), NativeInstanceOf(time),
        NativeInstanceOf(timer), NativeInstanceOf(deviceInfo), NativeInstanceOf(signInClientProvider),
        NativeInstanceOf(signInSourceProvider), NativeInstanceOf(fileSystem),
        NativeInstanceOf(rootDirProvider), NativeInstanceOf(tracking), NativeInstanceOf(breadcrumb),
        NativeInstanceOf(urlProvider), NativeInstanceOf(cloudstorage), cloudTrackingVeskAppId,
        cloudTrackingClientVersion ? cloudTrackingClientVersion->c_str() : nullptr, nativeConfig);
    // Ends the life of the marshalled config data. Nothing after this line may use nativeConfig,
    // and moving the line above Instantiate would give the library released memory.
    allocator.Dispose();
}

// The block is kept in a local for the length of the call, so the function pointer and the state
// it works on come from the same lookup. The other plain methods follow this pattern.
void Identity::AutomaticConnect() {
    const auto native = Native();
    native.api.automatic_connect(native.state);
}

// The C function returns nothing that is passed on, so a normal return says only that the call was
// made, not how the log-out ended.
void Identity::LogoutAsAnonymous() {
    const auto native = Native();
    native.api.logout_as_anonymous(native.state);
}

// Takes no argument that would select a particular retry; the request applies to the native state
// as a whole, as does StopRetries.
void Identity::ResumeRetries() {
    const auto native = Native();
    native.api.resume_retries(native.state);
}

// Subscriptions are not touched here: no handle is passed and no callback is removed on this side.
void Identity::StopRetries() {
    const auto native = Native();
    native.api.stop_retries(native.state);
}

// The native result goes straight into the reader within one expression, while the block is still
// held, and the caller gets a C++ record. Unlike GetAuthenticationInfo, there is no discard call
// to pair with it.
Data::IdentityAccountData Identity::GetCurrentAccount() {
    const auto native = Native();
    return Data::IdentityAccountData::MarshalingReader::GetInstance(
        native.api.get_current_account(native.state));
}

// Works like GetCurrentAccount, with the reader that belongs to the connection record; the reader
// has to match the C type the function returns.
Data::IdentityConnectionData Identity::GetConnectionData() {
    const auto native = Native();
    return Data::IdentityConnectionData::MarshalingReader::GetInstance(
        native.api.get_connection_data(native.state));
}

// The library owns the list until it is discarded, which happens in every case, also for 0.
std::optional<Data::IdentityAuthenticationInfoList> Identity::GetAuthenticationInfo() {
    // The same block serves the fetch and the discard, so the list goes back to the state that
    // produced it.
    const auto native = Native();
    // The pointer is const because the very same address has to be handed back later; it may be
    // null.
    Marshaling_C_API_IdentityAuthenticationInfoList* const list =
        native.api.get_authentication_info(native.state);
    // Declared outside the try block so that the converted list outlives the discard and can be
    // returned after it.
    std::optional<Data::IdentityAuthenticationInfoList> result;
    try {
        // The conversion has to be finished before the list is discarded, since the reader works
        // on the library's memory.
        result = Data::IdentityAuthenticationInfoList::MarshalingReader::GetInstance(Marshaling::ToAddress(list));
    } catch (...) {
        // Covers a failed conversion, for example when building a string runs out of memory. The
        // list is given back first, then the same exception continues to the caller, so this path
        // also discards exactly once.
        native.api.discard_authentication_info(native.state, list);
        throw;
    }
    // The normal path gets its single discard here. It stands outside the try block, so an
    // exception from this line could not lead to a second discard in the handler.
    native.api.discard_authentication_info(native.state, list);
    return result;
}

// An absent name and an empty one stay distinct: std::nullopt is sent as a null pointer, while an
// empty string is sent as a pointer to its terminating zero. The pointer belongs to newUserName
// and no length goes with it, so text behind an embedded zero is not announced to the library.
void Identity::UpdateUserName(const std::optional<std::string>& newUserName) {
    const auto native = Native();
    native.api.update_user_name(native.state, newUserName ? newUserName->c_str() : nullptr);
}

// Both callbacks are moved into boxes and stored under their own ids, and the lambda then makes
// the native call with the userData it is given. The ids must be the ones that the two static
// functions pass to Deliver; with a different id the event would not find its callback. The result
// is the handle for UnsubscribeToConnect.
std::int64_t Identity::SubscribeToConnect(Data::IdentitySuccessCallback successCallback,
                                          Data::IdentityFailureCallback failureCallback, HandlerPtr& handler,
                                          DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallbacks(
        handler, std::move(callbackThreadDispatcher),
        {{RuvoIdentityApiSubscribeToConnectSuccessCallbackId, Boxed(std::move(successCallback))},
         {RuvoIdentityApiSubscribeToConnectFailureCallbackId, Boxed(std::move(failureCallback))}},
        [](const Block& native, void* const userData) {
            // Success comes before failure in the C signature. Both functions receive the same
            // userData, so the id alone tells the two callbacks apart.
            return native.api.subscribe_to_connect(
                native.state, &RuvoIdentityApiSubscribeToConnectSuccessCallback,
                &RuvoIdentityApiSubscribeToConnectFailureCallback, userData);
        });
}

// Expects a handle from SubscribeToConnect, as the C API has a separate unsubscribe function for
// each kind. Only the handle is passed; the handler filled in by the subscribe call is not
// involved.
void Identity::UnsubscribeToConnect(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_to_connect(native.state, callbackHandle);
}

// Takes the same route as SubscribeToConnect but with its own pair of ids and static functions.
// When copying this pattern, change the ids, the function pointers and the native call together.
std::int64_t Identity::SubscribeToAccountDataReceived(Data::IdentitySuccessCallback successCallback,
                                                      Data::IdentityFailureCallback failureCallback,
                                                      HandlerPtr& handler, DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallbacks(
        handler, std::move(callbackThreadDispatcher),
        {{RuvoIdentityApiSubscribeToAccountDataReceivedSuccessCallbackId, Boxed(std::move(successCallback))},
         {RuvoIdentityApiSubscribeToAccountDataReceivedFailureCallbackId, Boxed(std::move(failureCallback))}},
        [](const Block& native, void* const userData) {
            return native.api.subscribe_to_account_data_received(
                native.state, &RuvoIdentityApiSubscribeToAccountDataReceivedSuccessCallback,
                &RuvoIdentityApiSubscribeToAccountDataReceivedFailureCallback, userData);
        });
}

// The handle is passed on unchecked, so the caller has to keep it apart from the handles of other
// kinds, which have the same integer type.
void Identity::UnsubscribeToAccountDataReceived(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_to_account_data_received(native.state, callbackHandle);
}

// Subscribing sends no name; that is the work of UpdateUserName, which takes no callback itself. A
// caller who wants to see the events of this kind registers here separately.
std::int64_t Identity::SubscribeToUpdateUserNameReceived(Data::IdentitySuccessCallback successCallback,
                                                         Data::IdentityFailureCallback failureCallback,
                                                         HandlerPtr& handler, DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallbacks(handler, std::move(callbackThreadDispatcher),
                     {{RuvoIdentityApiSubscribeToUpdateUserNameReceivedSuccessCallbackId,
                       Boxed(std::move(successCallback))},
                      {RuvoIdentityApiSubscribeToUpdateUserNameReceivedFailureCallbackId,
                       Boxed(std::move(failureCallback))}},
                     [](const Block& native, void* const userData) {
                         return native.api.subscribe_to_update_user_name_received(
                             native.state, &RuvoIdentityApiSubscribeToUpdateUserNameReceivedSuccessCallback,
                             &RuvoIdentityApiSubscribeToUpdateUserNameReceivedFailureCallback, userData);
                     });
}

// Takes the handle that SubscribeToUpdateUserNameReceived returned.
void Identity::UnsubscribeToUpdateUserNameReceived(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_to_update_user_name_received(native.state, callbackHandle);
}

// Registers three callbacks on one handler: the conflict notice with two user ids, then success
// without a value, then failure with a result code. One handle stands for the three, so they are
// unsubscribed together.
std::int64_t Identity::SubscribeToSolveMergeConflict(Data::IdentityMergeConflictCallback onMergeConflictCallback,
                                                     Data::IdentitySuccessCallback successCallback,
                                                     Data::IdentityFailureCallback failureCallback,
                                                     HandlerPtr& handler, DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallbacks(
        handler, std::move(callbackThreadDispatcher),
        {{RuvoIdentityApiSubscribeToSolveMergeConflictOnMergeConflictCallbackId,
          Boxed(std::move(onMergeConflictCallback))},
         {RuvoIdentityApiSubscribeToSolveMergeConflictSuccessCallbackId, Boxed(std::move(successCallback))},
         {RuvoIdentityApiSubscribeToSolveMergeConflictFailureCallbackId, Boxed(std::move(failureCallback))}},
        [](const Block& native, void* const userData) {
            // The conflict function comes first here, ahead of the success and failure pair. The
            // argument order is fixed by the C signature, whereas the entries in the list above
            // are found by id.
            return native.api.subscribe_to_solve_merge_conflict(
                native.state, &RuvoIdentityApiSubscribeToSolveMergeConflictOnMergeConflictCallback,
                &RuvoIdentityApiSubscribeToSolveMergeConflictSuccessCallback,
                &RuvoIdentityApiSubscribeToSolveMergeConflictFailureCallback, userData);
        });
}

// Ends the conflict, success and failure callbacks of one subscription with a single handle.
void Identity::UnsubscribeToSolveMergeConflict(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_to_solve_merge_conflict(native.state, callbackHandle);
}

// Sends the chosen resolution as a plain 32-bit number, so the enumerator values have to agree
// with those of the C API. No user id or subscription handle goes along; the library has to know
// the conflict from its own state.
void Identity::SolveMergeConflict(const Data::MergeConflictResolution resolution) {
    const auto native = Native();
    native.api.solve_merge_conflict(native.state, static_cast<std::int32_t>(resolution));
}

// Uses the helper for a single callback, which takes the id and the box directly and the
// dispatcher after them. There is no failure callback for this kind.
std::int64_t Identity::SubscribeToConnectionStateChange(
    Data::IdentityConnectionStateChangeCallback connectionChangeCallback, HandlerPtr& handler,
    DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(
        handler, RuvoIdentityApiSubscribeToConnectionStateChangeConnectionChangeCallbackId,
        Boxed(std::move(connectionChangeCallback)), std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            return native.api.subscribe_to_connection_state_change(
                native.state, &RuvoIdentityApiSubscribeToConnectionStateChangeConnectionChangeCallback,
                userData);
        });
}

// Takes the handle that SubscribeToConnectionStateChange returned.
void Identity::UnsubscribeToConnectionStateChange(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_to_connection_state_change(native.state, callbackHandle);
}

// The callback receives the 64-bit user id that the library reports with the event.
std::int64_t Identity::SubscribeToUserLoggedOut(Data::IdentityUserLoggedOutCallback userLoggedOutCallback,
                                                HandlerPtr& handler, DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(handler, RuvoIdentityApiSubscribeToUserLoggedOutUserLoggedOutCallbackId,
                            Boxed(std::move(userLoggedOutCallback)), std::move(callbackThreadDispatcher),
                            [](const Block& native, void* const userData) {
                                return native.api.subscribe_to_user_logged_out(
                                    native.state,
                                    &RuvoIdentityApiSubscribeToUserLoggedOutUserLoggedOutCallback, userData);
                            });
}

// This is the counterpart of SubscribeToUserLoggedOut, although its name has an extra word; the C
// function carries the same word, so both have to be looked up under that spelling.
void Identity::UnsubscribeToConnectionUserLoggedOut(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_to_connection_user_logged_out(native.state, callbackHandle);
}

// The status arrives as a C struct rather than a number, so its static function needs a reader
// where the other kinds use a cast or nothing.
std::int64_t Identity::SubscribeToAuthenticationMergeStatus(Data::IdentityAuthenticationMergeStatusCallback callback,
                                                            HandlerPtr& handler,
                                                            DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(
        handler, RuvoIdentityApiSubscribeToAuthenticationMergeStatusCallbackId, Boxed(std::move(callback)),
        std::move(callbackThreadDispatcher), [](const Block& native, void* const userData) {
            return native.api.subscribe_to_authentication_merge_status(
                native.state, &RuvoIdentityApiSubscribeToAuthenticationMergeStatusCallback, userData);
        });
}

void Identity::UnsubscribeToAuthenticationMergeStatus(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_to_authentication_merge_status(native.state, callbackHandle);
}

// The event has no arguments, so the callback learns only that it happened.
std::int64_t Identity::SubscribeToSessionExpired(Data::IdentitySessionExpiredCallback callback, HandlerPtr& handler,
                                                 DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(
        handler, RuvoIdentityApiSubscribeToSessionExpiredCallbackId, Boxed(std::move(callback)),
        std::move(callbackThreadDispatcher), [](const Block& native, void* const userData) {
            return native.api.subscribe_to_session_expired(
                native.state, &RuvoIdentityApiSubscribeToSessionExpiredCallback, userData);
        });
}

void Identity::UnsubscribeToSessionExpired(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_to_session_expired(native.state, callbackHandle);
}

// The status crosses the C boundary as a 32-bit number and becomes an enum value in the static
// function below.
std::int64_t Identity::SubscribeToMigrationStatus(Data::IdentityMigrationStatusCallback migrationStatusCallback,
                                                  HandlerPtr& handler, DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(
        handler, RuvoIdentityApiSubscribeToMigrationStatusMigrationStatusCallbackId,
        Boxed(std::move(migrationStatusCallback)), std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            return native.api.subscribe_to_migration_status(
                native.state, &RuvoIdentityApiSubscribeToMigrationStatusMigrationStatusCallback, userData);
        });
}

void Identity::UnsubscribeToMigrationStatus(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_to_migration_status(native.state, callbackHandle);
}

// --- static C callback entries -------------------------------------------------------

void Identity::RuvoIdentityApiSubscribeToConnectSuccessCallback(void* const userData) noexcept {
    // The C API takes plain function pointers, so this entry is static and reaches its callback
    // through userData alone. The empty lambda is the convert step for an event without arguments.
    // Because the function is noexcept, an exception that got out of it would end the process
    // instead of unwinding through C code.
    Deliver("Identity.RuvoIdentityApiSubscribeToConnectSuccessCallback", userData,
            RuvoIdentityApiSubscribeToConnectSuccessCallbackId, [] {});
}

void Identity::RuvoIdentityApiSubscribeToConnectFailureCallback(const std::int32_t error, void* const userData) noexcept {
    // The code is captured by value and cast inside the convert step. The cast does not check the
    // range, so a callback can meet a number that has no named enumerator and should have a
    // default case.
    Deliver("Identity.RuvoIdentityApiSubscribeToConnectFailureCallback", userData,
            RuvoIdentityApiSubscribeToConnectFailureCallbackId,
            [error] { return static_cast<Data::IdentityResult>(error); });
}

void Identity::RuvoIdentityApiSubscribeToAccountDataReceivedSuccessCallback(void* const userData) noexcept {
    Deliver("Identity.RuvoIdentityApiSubscribeToAccountDataReceivedSuccessCallback", userData,
            RuvoIdentityApiSubscribeToAccountDataReceivedSuccessCallbackId, [] {});
}

void Identity::RuvoIdentityApiSubscribeToAccountDataReceivedFailureCallback(const std::int32_t error,
                                                                           void* const userData) noexcept {
    // The text names this entry and the id selects the callback; both have to change if the
    // function is copied for another event.
    Deliver("Identity.RuvoIdentityApiSubscribeToAccountDataReceivedFailureCallback", userData,
            RuvoIdentityApiSubscribeToAccountDataReceivedFailureCallbackId,
            [error] { return static_cast<Data::IdentityResult>(error); });
}

void Identity::RuvoIdentityApiSubscribeToUpdateUserNameReceivedSuccessCallback(void* const userData) noexcept {
    Deliver("Identity.RuvoIdentityApiSubscribeToUpdateUserNameReceivedSuccessCallback", userData,
            RuvoIdentityApiSubscribeToUpdateUserNameReceivedSuccessCallbackId, [] {});
}

void Identity::RuvoIdentityApiSubscribeToUpdateUserNameReceivedFailureCallback(const std::int32_t error,
                                                                              void* const userData) noexcept {
    Deliver("Identity.RuvoIdentityApiSubscribeToUpdateUserNameReceivedFailureCallback", userData,
            RuvoIdentityApiSubscribeToUpdateUserNameReceivedFailureCallbackId,
            [error] { return static_cast<Data::IdentityResult>(error); });
}

void Identity::RuvoIdentityApiSubscribeToSolveMergeConflictOnMergeConflictCallback(const std::int64_t sourceUserId,
                                                                                  const std::int64_t targetUserId,
                                                                                  void* const userData) noexcept {
    // Both ids are captured by value, so the convert step does not depend on this function's
    // parameters.
    Deliver("Identity.RuvoIdentityApiSubscribeToSolveMergeConflictOnMergeConflictCallback", userData,
            RuvoIdentityApiSubscribeToSolveMergeConflictOnMergeConflictCallbackId,
            [sourceUserId, targetUserId] {
                // A convert step returns one object, so the two ids travel as a tuple in the order
                // source, target. For source 11 and target 42 it yields {11, 42}. Both are 64-bit
                // integers, so a swapped order would compile unnoticed.
                return std::tuple{sourceUserId, targetUserId};
            });
}

void Identity::RuvoIdentityApiSubscribeToSolveMergeConflictSuccessCallback(void* const userData) noexcept {
    Deliver("Identity.RuvoIdentityApiSubscribeToSolveMergeConflictSuccessCallback", userData,
            RuvoIdentityApiSubscribeToSolveMergeConflictSuccessCallbackId, [] {});
}

void Identity::RuvoIdentityApiSubscribeToSolveMergeConflictFailureCallback(const std::int32_t error,
                                                                          void* const userData) noexcept {
    Deliver("Identity.RuvoIdentityApiSubscribeToSolveMergeConflictFailureCallback", userData,
            RuvoIdentityApiSubscribeToSolveMergeConflictFailureCallbackId,
            [error] { return static_cast<Data::IdentityResult>(error); });
}

void Identity::RuvoIdentityApiSubscribeToConnectionStateChangeConnectionChangeCallback(const std::int32_t connectionState,
                                                                                      void* const userData) noexcept {
    // The number is turned into the connection state enum without a range check, as with the error
    // codes.
    Deliver("Identity.RuvoIdentityApiSubscribeToConnectionStateChangeConnectionChangeCallback", userData,
            RuvoIdentityApiSubscribeToConnectionStateChangeConnectionChangeCallbackId,
            [connectionState] { return static_cast<Data::IdentityConnectionState>(connectionState); });
}

void Identity::RuvoIdentityApiSubscribeToUserLoggedOutUserLoggedOutCallback(const std::int64_t userId,
                                                                           void* const userData) noexcept {
    // The user id needs no conversion and keeps its full 64 bits.
    Deliver("Identity.RuvoIdentityApiSubscribeToUserLoggedOutUserLoggedOutCallback", userData,
            RuvoIdentityApiSubscribeToUserLoggedOutUserLoggedOutCallbackId, [userId] { return userId; });
}

// The record is read only once a callback is found for it (the entry's convert step).
void Identity::RuvoIdentityApiSubscribeToAuthenticationMergeStatusCallback(
    const Marshaling_C_API_IdentityAuthenticationMergeStatusData mergeStatusData, void* const userData) noexcept {
    // The lambda captures a copy of the struct, but a copy does not extend the life of anything
    // its pointers may refer to.
    Deliver("Identity.RuvoIdentityApiSubscribeToAuthenticationMergeStatusCallback", userData,
            RuvoIdentityApiSubscribeToAuthenticationMergeStatusCallbackId, [mergeStatusData] {
                return Data::IdentityAuthenticationMergeStatusData::MarshalingReader::GetInstance(
                    mergeStatusData);
            });
}

void Identity::RuvoIdentityApiSubscribeToSessionExpiredCallback(void* const userData) noexcept {
    Deliver("Identity.RuvoIdentityApiSubscribeToSessionExpiredCallback", userData,
            RuvoIdentityApiSubscribeToSessionExpiredCallbackId, [] {});
}

void Identity::RuvoIdentityApiSubscribeToMigrationStatusMigrationStatusCallback(const std::int32_t migrationStatus,
                                                                               void* const userData) noexcept {
    // The enum has to use the same numbers as the C API, since the cast carries the value over
    // unchanged.
    Deliver("Identity.RuvoIdentityApiSubscribeToMigrationStatusMigrationStatusCallback", userData,
            RuvoIdentityApiSubscribeToMigrationStatusMigrationStatusCallbackId,
            [migrationStatus] { return static_cast<Data::IdentityMigrationStatus>(migrationStatus); });
}

}  // namespace Vesk::RUVO::Identity::API
