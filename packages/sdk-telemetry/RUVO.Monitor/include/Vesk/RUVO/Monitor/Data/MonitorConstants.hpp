/*
 * Holds the monitor's -1 marker values, one 32 bits wide and one 64.
 */
#pragma once
#include <cstdint>

namespace Vesk::RUVO::Monitor::Data {

struct MonitorConstants {
    static constexpr std::int32_t RUVO_MONITOR_INVALID_ID = -1;
    static constexpr std::int64_t RUVO_MONITOR_LISTENER_ID_INVALID = -1;
};

}  // namespace Vesk::RUVO::Monitor::Data
