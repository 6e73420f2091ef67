#pragma once
// The platform's app-tracking authorisation of the player: a request with its answer, and the status.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/AttConsent/Data/AttConsentData.hpp"

namespace Vesk::RUVO::AttConsent::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class IAttConsent : public virtual ModuleApiBase::IRuvoModule {
public:
    // Asks for the player's tracking authorisation; the answer comes to the callback.
    virtual std::int64_t RequestTrackingAuthorization(Data::AttConsentTrackingAuthorizationCallback callback,
                                                      HandlerPtr& nativeAllocationsHandler,
                                                      DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    // The library's value as it is, also one outside the enumeration.
    virtual Data::AttConsentTrackingAuthorizationStatus GetTrackingAuthorizationStatus() = 0;
    virtual void CancelCallback(std::int64_t callbackHandle) = 0;
};

}  // namespace Vesk::RUVO::AttConsent::API
