/*
 * Declares the native identity module and the descriptor that tells the NativeModule base which
 * library, symbols and dependencies it has. Callers start or stop work with plain calls, read
 * results as records by value, and learn of events through subscriptions. Each Subscribe method
 * returns a handle that its Unsubscribe partner takes back. The private static functions are where
 * the library's events come in, and each has a callback id of the same name.
 */
#pragma once
// The identity module over libruvo-identity: every operation calls its table entry; the
// library's events reach the callbacks through the static entries below, converted before
// they are dispatched. The library calls back on its own thread; with the default direct
// dispatcher the callbacks run there, so the connect success callback may read the
// connection data at once. Nothing here logs the session key.
//
// The sixteen module dependencies reach the library only as native instance pointers (0
// for a null one), so they are taken as modules of any kind, in the library's order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Vesk/RUVO/Identity/API/IIdentity.hpp"
#include "Vesk/RUVO/Identity/Data/IdentityConfig.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

// Declared at global scope because it is the C library's own type; inside the namespace this would
// name a different, unrelated struct. The declaration alone is enough for the alias in the
// descriptor.
struct IdentityModule;

namespace Vesk::RUVO::Identity::API {

// Compile-time facts about the library, passed to NativeModule as a template argument. It has no
// state and needs no instance.
struct IdentityDescriptor {
    using Block = ::IdentityModule;
    static constexpr std::string_view ModuleName = "Identity";
    // This name and the two symbols below are text, so the compiler cannot check them against the
    // library, and a misspelling shows up only at run time. They are C strings, ready for a loader
    // that expects a terminating zero.
    static constexpr const char* LibraryName = "libruvo-identity";
    static constexpr const char* InstantiateSymbol = "ruvo_identity_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_identity_free";
    // The same sixteen modules in the same order as the constructor's first parameters. Those
    // parameters share one pointer type, so exchanging two of them, such as time and timer,
    // compiles without a warning. Change both places together.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,
        ModuleApiBase::ModuleType::CuidProvider,
        ModuleApiBase::ModuleType::SessionKeyProvider,
        ModuleApiBase::ModuleType::TrackingIdProvider,
        ModuleApiBase::ModuleType::JsonRpc,
        ModuleApiBase::ModuleType::Time,
        ModuleApiBase::ModuleType::Timer,
        ModuleApiBase::ModuleType::DeviceInfo,
        ModuleApiBase::ModuleType::SignInClientProvider,
        ModuleApiBase::ModuleType::SignInSourceProvider,
        ModuleApiBase::ModuleType::FileSystem,
        ModuleApiBase::ModuleType::RootDirProvider,
        ModuleApiBase::ModuleType::Tracking,
        ModuleApiBase::ModuleType::Breadcrumb,
        ModuleApiBase::ModuleType::UrlProvider,
        ModuleApiBase::ModuleType::Cloudstorage};
};

// The base is built from the descriptor, and IIdentity is what callers program against. Dependency
// is a raw pointer to const, so passing a module here hands over no ownership.
class Identity : public ModuleApiBase::Bindings::NativeModule<IdentityDescriptor>, public IIdentity {
public:
    using Descriptor = IdentityDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // The ids run from 0 to 13 without gaps, one for each static entry below. Callbacks that
    // belong to one subscription have neighbouring ids: connect uses 0 and 1, the merge conflict
    // 6, 7 and 8. Keep them distinct and in step with the entries.
    static constexpr std::int32_t RuvoIdentityApiSubscribeToConnectSuccessCallbackId = 0;
    static constexpr std::int32_t RuvoIdentityApiSubscribeToConnectFailureCallbackId = 1;
    static constexpr std::int32_t RuvoIdentityApiSubscribeToAccountDataReceivedSuccessCallbackId = 2;
    static constexpr std::int32_t RuvoIdentityApiSubscribeToAccountDataReceivedFailureCallbackId = 3;
    static constexpr std::int32_t RuvoIdentityApiSubscribeToUpdateUserNameReceivedSuccessCallbackId = 4;
    static constexpr std::int32_t RuvoIdentityApiSubscribeToUpdateUserNameReceivedFailureCallbackId = 5;
    static constexpr std::int32_t RuvoIdentityApiSubscribeToSolveMergeConflictOnMergeConflictCallbackId = 6;
    static constexpr std::int32_t RuvoIdentityApiSubscribeToSolveMergeConflictSuccessCallbackId = 7;
    static constexpr std::int32_t RuvoIdentityApiSubscribeToSolveMergeConflictFailureCallbackId = 8;
    static constexpr std::int32_t RuvoIdentityApiSubscribeToConnectionStateChangeConnectionChangeCallbackId = 9;
    static constexpr std::int32_t RuvoIdentityApiSubscribeToUserLoggedOutUserLoggedOutCallbackId = 10;
    static constexpr std::int32_t RuvoIdentityApiSubscribeToAuthenticationMergeStatusCallbackId = 11;
    static constexpr std::int32_t RuvoIdentityApiSubscribeToSessionExpiredCallbackId = 12;
    static constexpr std::int32_t RuvoIdentityApiSubscribeToMigrationStatusMigrationStatusCallbackId = 13;

    // A null config throws ArgumentNullException before the library is called; no
    // instance throws "Unable to instantiate Identity Module.".
    Identity(Dependency logger, Dependency cuidProvider, Dependency sessionKeyProvider,
             Dependency trackingIdProvider, Dependency jsonRpc, Dependency time, Dependency timer,
             Dependency deviceInfo, Dependency signInClientProvider, Dependency signInSourceProvider,
             Dependency fileSystem, Dependency rootDirProvider, Dependency tracking, Dependency breadcrumb,
             Dependency urlProvider, Dependency cloudstorage, std::int64_t cloudTrackingVeskAppId,
             const std::optional<std::string>& cloudTrackingClientVersion, const Data::IdentityConfig* config,
             DispatcherPtr callbackThreadDispatcher = nullptr);

    // Returns nothing, so subscribe with SubscribeToConnect beforehand to learn whether the
    // connection succeeded or failed.
    void AutomaticConnect() override;
    void LogoutAsAnonymous() override;
    void ResumeRetries() override;
    void StopRetries() override;
    // Returned by value, so the caller holds a snapshot that later events do not change. Call it
    // again after an account data event.
    Data::IdentityAccountData GetCurrentAccount() override;
    Data::IdentityConnectionData GetConnectionData() override;
    // An empty optional means there is no list at all. A list that is present holds at most one
    // entry in AuthInfos whatever Count says, so never use Count as a loop bound.
    std::optional<Data::IdentityAuthenticationInfoList> GetAuthenticationInfo() override;
    // The outcome does not come back from this call. It arrives through
    // SubscribeToUpdateUserNameReceived, which should therefore be in place first.
    void UpdateUserName(const std::optional<std::string>& newUserName) override;

    // The default dispatcher is chosen by the static type of the object. A call through IIdentity
    // uses the default declared there, so the two declarations should agree. The handler is an
    // output that the method sets for the caller.
    std::int64_t SubscribeToConnect(Data::IdentitySuccessCallback successCallback,
                                    Data::IdentityFailureCallback failureCallback, HandlerPtr& handler,
                                    DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // Takes the number returned by SubscribeToConnect, not the handler. Handles from other kinds
    // of subscription belong to their own Unsubscribe methods.
    void UnsubscribeToConnect(std::int64_t callbackHandle) override;
    std::int64_t SubscribeToAccountDataReceived(Data::IdentitySuccessCallback successCallback,
                                                Data::IdentityFailureCallback failureCallback, HandlerPtr& handler,
                                                DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeToAccountDataReceived(std::int64_t callbackHandle) override;
    std::int64_t SubscribeToUpdateUserNameReceived(Data::IdentitySuccessCallback successCallback,
                                                   Data::IdentityFailureCallback failureCallback, HandlerPtr& handler,
                                                   DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeToUpdateUserNameReceived(std::int64_t callbackHandle) override;
    // Three callbacks share one subscription and one handle. The first reports a conflict with the
    // two user ids, and the other two report how solving it ended.
    std::int64_t SubscribeToSolveMergeConflict(Data::IdentityMergeConflictCallback onMergeConflictCallback,
                                               Data::IdentitySuccessCallback successCallback,
                                               Data::IdentityFailureCallback failureCallback, HandlerPtr& handler,
                                               DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeToSolveMergeConflict(std::int64_t callbackHandle) override;
    // The answer to a reported conflict: after the conflict callback has delivered the ids, the
    // caller passes its choice here, and the success or failure callback of the same subscription
    // follows.
    void SolveMergeConflict(Data::MergeConflictResolution resolution) override;
    std::int64_t SubscribeToConnectionStateChange(Data::IdentityConnectionStateChangeCallback connectionChangeCallback,
                                                  HandlerPtr& handler,
                                                  DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeToConnectionStateChange(std::int64_t callbackHandle) override;
    std::int64_t SubscribeToUserLoggedOut(Data::IdentityUserLoggedOutCallback userLoggedOutCallback,
                                          HandlerPtr& handler,
                                          DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // The partner of SubscribeToUserLoggedOut, although its name has an extra word. It does not
    // end a connection state subscription.
    void UnsubscribeToConnectionUserLoggedOut(std::int64_t callbackHandle) override;
    std::int64_t SubscribeToAuthenticationMergeStatus(Data::IdentityAuthenticationMergeStatusCallback callback,
                                                      HandlerPtr& handler,
                                                      DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeToAuthenticationMergeStatus(std::int64_t callbackHandle) override;
    std::int64_t SubscribeToSessionExpired(Data::IdentitySessionExpiredCallback callback, HandlerPtr& handler,
                                           DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeToSessionExpired(std::int64_t callbackHandle) override;
    std::int64_t SubscribeToMigrationStatus(Data::IdentityMigrationStatusCallback migrationStatusCallback,
                                            HandlerPtr& handler,
                                            DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeToMigrationStatus(std::int64_t callbackHandle) override;

private:
    // These entries are static because a C function pointer has no object to go with it; userData
    // is the one argument that can lead back to the subscription. They are noexcept because an
    // exception must not unwind through the library's C frames, so one that escaped would end the
    // process. Conversion and dispatch have to deal with their own errors. A success entry carries
    // no record, so the listener fetches the data with a getter.
    static void RuvoIdentityApiSubscribeToConnectSuccessCallback(void* userData) noexcept;
    static void RuvoIdentityApiSubscribeToConnectFailureCallback(std::int32_t error, void* userData) noexcept;
    static void RuvoIdentityApiSubscribeToAccountDataReceivedSuccessCallback(void* userData) noexcept;
    static void RuvoIdentityApiSubscribeToAccountDataReceivedFailureCallback(std::int32_t error, void* userData) noexcept;
    static void RuvoIdentityApiSubscribeToUpdateUserNameReceivedSuccessCallback(void* userData) noexcept;
    static void RuvoIdentityApiSubscribeToUpdateUserNameReceivedFailureCallback(std::int32_t error,
                                                                                void* userData) noexcept;
    // The only entry with two ids of the same type. Their order, source before target, must match
    // the library's, as the compiler cannot notice an exchange.
    static void RuvoIdentityApiSubscribeToSolveMergeConflictOnMergeConflictCallback(std::int64_t sourceUserId,
                                                                                    std::int64_t targetUserId,
                                                                                    void* userData) noexcept;
    static void RuvoIdentityApiSubscribeToSolveMergeConflictSuccessCallback(void* userData) noexcept;
    static void RuvoIdentityApiSubscribeToSolveMergeConflictFailureCallback(std::int32_t error, void* userData) noexcept;
    // Delivers the new state only, as a plain 32-bit number. A listener that needs to know the
    // change itself has to remember the state before.
    static void RuvoIdentityApiSubscribeToConnectionStateChangeConnectionChangeCallback(std::int32_t connectionState,
                                                                                        void* userData) noexcept;
    static void RuvoIdentityApiSubscribeToUserLoggedOutUserLoggedOutCallback(std::int64_t userId,
                                                                             void* userData) noexcept;
    // The struct comes by value, so there is no native memory to release. Its forward declaration
    // is enough here, but the source that defines this function needs the complete type from the
    // library's header.
    static void RuvoIdentityApiSubscribeToAuthenticationMergeStatusCallback(
        Marshaling_C_API_IdentityAuthenticationMergeStatusData mergeStatusData, void* userData) noexcept;
    static void RuvoIdentityApiSubscribeToSessionExpiredCallback(void* userData) noexcept;
    // The status arrives as a plain number like the error codes above, and has to be converted
    // before it reaches a typed callback.
    static void RuvoIdentityApiSubscribeToMigrationStatusMigrationStatusCallback(std::int32_t migrationStatus,
                                                                                 void* userData) noexcept;
};

}  // namespace Vesk::RUVO::Identity::API
