#pragma once
// The SDK's tracking module: takes finished tracking-event texts and sends them, filling
// in the values the text's "fill" list names. Nothing comes back to the caller.
#include <cstdint>
#include <memory>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/Tracking/Data/TrackingEventCallback.hpp"

namespace Vesk::RUVO::Tracking::API {

class ITracking : public virtual ModuleApiBase::IRuvoModule {
public:
    // Queues one event text; returns once the module has taken it.
    virtual void TrackEvent(const std::string& data) = 0;
    // Tracks one event text synchronously.
    virtual void BlockingTrackEvent(const std::string& data) = 0;
    // Returns the subscription id, or RUVO_TRACKING_SUBSCRIPTION_ID_INVALID.
    virtual std::int64_t SubscribeEvent(
        std::int64_t eventId, Data::TrackingEventCallback callback,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    virtual void CancelSubscription(std::int64_t subscriptionId) = 0;
};

}  // namespace Vesk::RUVO::Tracking::API
