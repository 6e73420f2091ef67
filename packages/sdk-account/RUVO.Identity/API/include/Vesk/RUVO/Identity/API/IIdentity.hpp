#pragma once
// The SDK's identity module: the automatic login, the connection data, the current account
// and its authentication methods, user-name updates, merge conflicts and their resolution,
// merge, session-expiry and migration events.
//
// A subscribe call hands the subscription's request handler back through `handler` (the
// caller owns and disposes it) and returns the subscription id; an id above 0 names a
// live subscription. A null dispatcher means the module's default. Callbacks arrive on
// a thread of the SDK's choosing.
//
// The shell's stand-ins answer only the first group (the game's login); the other
// operations have bodies that throw NotImplementedException, which the binding overrides.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/Identity/Data/IdentityCallbacks.hpp"
#include "Vesk/RUVO/Identity/Data/IdentityConnectionData.hpp"
#include "Vesk/RUVO/Identity/Data/IdentityRecords.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::Identity::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class IIdentity : public virtual ModuleApiBase::IRuvoModule {
public:
    // --- the game's login ---
    // Starts the automatic login; the outcome comes through the connect subscriptions.
    virtual void AutomaticConnect() = 0;
    virtual Data::IdentityConnectionData GetConnectionData() = 0;

    virtual std::int64_t SubscribeToConnect(Data::IdentitySuccessCallback successCallback,
                                            Data::IdentityFailureCallback failureCallback, HandlerPtr& handler,
                                            DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeToConnect(std::int64_t callbackHandle) = 0;

    virtual std::int64_t SubscribeToConnectionStateChange(
        Data::IdentityConnectionStateChangeCallback connectionChangeCallback, HandlerPtr& handler,
        DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeToConnectionStateChange(std::int64_t callbackHandle) = 0;

    virtual std::int64_t SubscribeToUserLoggedOut(Data::IdentityUserLoggedOutCallback userLoggedOutCallback,
                                                  HandlerPtr& handler,
                                                  DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeToConnectionUserLoggedOut(std::int64_t callbackHandle) = 0;

    // --- the rest of the module ---
    virtual void LogoutAsAnonymous() { NotImplemented(); }
    virtual void ResumeRetries() { NotImplemented(); }
    virtual void StopRetries() { NotImplemented(); }
    virtual Data::IdentityAccountData GetCurrentAccount() { NotImplemented(); }
    // Null when the library has no list.
    virtual std::optional<Data::IdentityAuthenticationInfoList> GetAuthenticationInfo() { NotImplemented(); }
    virtual void UpdateUserName(const std::optional<std::string>& /*newUserName*/) { NotImplemented(); }
    virtual std::int64_t SubscribeToAccountDataReceived(Data::IdentitySuccessCallback, Data::IdentityFailureCallback,
                                                        HandlerPtr&, DispatcherPtr = nullptr) {
        NotImplemented();
    }
    virtual void UnsubscribeToAccountDataReceived(std::int64_t) { NotImplemented(); }
    virtual std::int64_t SubscribeToUpdateUserNameReceived(Data::IdentitySuccessCallback, Data::IdentityFailureCallback,
                                                           HandlerPtr&, DispatcherPtr = nullptr) {
        NotImplemented();
    }
    virtual void UnsubscribeToUpdateUserNameReceived(std::int64_t) { NotImplemented(); }
    virtual std::int64_t SubscribeToSolveMergeConflict(Data::IdentityMergeConflictCallback,
                                                       Data::IdentitySuccessCallback, Data::IdentityFailureCallback,
                                                       HandlerPtr&, DispatcherPtr = nullptr) {
        NotImplemented();
    }
    virtual void UnsubscribeToSolveMergeConflict(std::int64_t) { NotImplemented(); }
    virtual void SolveMergeConflict(Data::MergeConflictResolution) { NotImplemented(); }
    virtual std::int64_t SubscribeToAuthenticationMergeStatus(Data::IdentityAuthenticationMergeStatusCallback,
                                                              HandlerPtr&, DispatcherPtr = nullptr) {
        NotImplemented();
    }
    virtual void UnsubscribeToAuthenticationMergeStatus(std::int64_t) { NotImplemented(); }
    virtual std::int64_t SubscribeToSessionExpired(Data::IdentitySessionExpiredCallback, HandlerPtr&,
                                                   DispatcherPtr = nullptr) {
        NotImplemented();
    }
    virtual void UnsubscribeToSessionExpired(std::int64_t) { NotImplemented(); }
    virtual std::int64_t SubscribeToMigrationStatus(Data::IdentityMigrationStatusCallback, HandlerPtr&,
                                                    DispatcherPtr = nullptr) {
        NotImplemented();
    }
    virtual void UnsubscribeToMigrationStatus(std::int64_t) { NotImplemented(); }

private:
    [[noreturn]] static void NotImplemented() {
        throw Runtime::NotImplementedException("The method or operation is not implemented.");
    }
};

}  // namespace Vesk::RUVO::Identity::API
