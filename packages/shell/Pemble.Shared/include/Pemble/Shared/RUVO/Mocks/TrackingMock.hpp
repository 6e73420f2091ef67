/*
 * Implements the tracking interface with empty bodies for sending and cancelling, so callers run
 * the same code path as with the SDK while no state changes here.
 */
#pragma once
// Stands in for the SDK's tracking module in runs without the SDK: events go nowhere.
#include <cstdint>

#include "Vesk/RUVO/Tracking/API/ITracking.hpp"

namespace Vesk::Pemble::Shared {

class TrackingMock final : public ::Vesk::RUVO::Tracking::API::ITracking {
public:
    std::intptr_t NativeInstancePtr() const override { return nativeInstancePtr; }
    bool IsNativeInstanceAvailable() const override { return isNativeInstanceAvailable; }
    void Dispose() override {}

    // The text is dropped unread, so a malformed event goes unnoticed with this class.
    void TrackEvent(const std::string&) override {}
    void BlockingTrackEvent(const std::string&) override {}
    // Throws NotImplementedException.
    std::int64_t SubscribeEvent(
        std::int64_t eventId, ::Vesk::RUVO::Tracking::Data::TrackingEventCallback callback,
        std::shared_ptr<::Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<::Vesk::RUVO::ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher)
        override;
    // Accepts any id without a lookup; SubscribeEvent throws, so no id handed out here ever needs
    // cancelling.
    void CancelSubscription(std::int64_t) override {}

private:
    std::intptr_t nativeInstancePtr = 0;
    bool isNativeInstanceAvailable = false;
};

}  // namespace Vesk::Pemble::Shared
