#pragma once
#include <cstdint>

namespace Vesk::RUVO::VeskDeviceIdTracker::Data {

struct VeskDeviceIdTrackerConstants {
    // Nothing in this build sets or reads it; 0 is the id of no device.
    static constexpr std::int64_t RUVO_VESK_DEVICE_ID_INVALID = 0;
};

}  // namespace Vesk::RUVO::VeskDeviceIdTracker::Data
