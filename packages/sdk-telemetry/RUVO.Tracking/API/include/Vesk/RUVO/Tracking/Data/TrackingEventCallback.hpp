#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Vesk::RUVO::Tracking::Data {

// Called for each tracked event of a subscribed id, with the event's text.
using TrackingEventCallback = std::function<void(std::int64_t eventId, const std::string& theEvent)>;

// The subscription id that names no subscription.
inline constexpr std::int64_t RUVO_TRACKING_SUBSCRIPTION_ID_INVALID = -1;

}  // namespace Vesk::RUVO::Tracking::Data
