#pragma once
// The SDK's identity module as the application uses it: the automatic login, the
// connection data, and subscriptions to connect, log-out and connection-state events.
//
// A subscribe call hands the subscription's request handler back through `handler` (the
// caller owns and disposes it) and returns the subscription id; an id above 0 names a
// live subscription. A null dispatcher means the module's default. Callbacks arrive on
// a thread of the SDK's choosing.
#include <cstdint>
#include <memory>

#include "Vesk/RUVO/Identity/Data/IdentityCallbacks.hpp"
#include "Vesk/RUVO/Identity/Data/IdentityConnectionData.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::Identity::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class IIdentity : public virtual ModuleApiBase::IRuvoModule {
public:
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
};

}  // namespace Vesk::RUVO::Identity::API
