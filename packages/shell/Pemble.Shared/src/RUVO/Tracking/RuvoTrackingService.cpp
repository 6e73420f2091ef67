/*
 * Hands ready-made JSON events to the SDK's tracking interface, writing each to the debug log
 * first. The three services it needs come from the container and are checked at construction, so
 * the methods use them without null tests. Time comes from the time provider, which also supplies
 * the funnel ids.
 */
#include "Pemble/Shared/RUVO/Tracking/RuvoTrackingService.hpp"

#include <Di/Container.hpp>
#include <Engine/Debug.hpp>
#include <Runtime/Exceptions.hpp>

namespace Vesk::Pemble::Shared {

std::shared_ptr<RuvoTrackingService> RuvoTrackingService::Create(Di::Container& container) {
    return std::make_shared<RuvoTrackingService>(container.Resolve<::Vesk::RUVO::Tracking::API::ITracking>(),
                                                 container.Resolve<IIdentityManager>(),
                                                 container.Resolve<ITimeProvider>());
}

RuvoTrackingService::RuvoTrackingService(std::shared_ptr<::Vesk::RUVO::Tracking::API::ITracking> tracking,
                                         std::shared_ptr<IIdentityManager> identityManager,
                                         std::shared_ptr<ITimeProvider> timeProvider)
    : identityManager(std::move(identityManager)), tracking(std::move(tracking)), timeProvider(std::move(timeProvider)) {
    // The parameters share the members' names and are already moved from here, so without this->
    // the test would look at an emptied pointer.
    if (!this->tracking) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "tracking");
    }
    if (!this->identityManager) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "identityManager");
    }
    if (!this->timeProvider) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "timeProvider");
    }
}

void RuvoTrackingService::TrackEvent(const std::string& json) {
    // The user id goes only into the log line; the SDK gets the JSON unchanged.
    Engine::Debug::Log("Tracking: { coreuserid:" + std::to_string(identityManager->GetCoreUserId()) + "}, " + json);
    tracking->TrackEvent(json);
}

std::int64_t RuvoTrackingService::GetCurrentTimeInSeconds() const {
    return timeProvider->GetCurrentTimeInSeconds();
}

// The id is the current second as decimal text, for example "1700000000", so two calls within the
// same second return equal ids.
std::string RuvoTrackingService::CreateFunnelId() const {
    return std::to_string(GetCurrentTimeInSeconds());
}

}  // namespace Vesk::Pemble::Shared
