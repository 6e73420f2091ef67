#pragma once
// The build flavour the monitor reports; a 32-bit integer in C.
#include <cstdint>

namespace Vesk::RUVO::Monitor::Data {

enum class MonitorBuildVariation : std::int32_t {
    RUVO_MONITOR_BUILD_VARIATION_DEV = 0,
    RUVO_MONITOR_BUILD_VARIATION_QA = 1,
    RUVO_MONITOR_BUILD_VARIATION_LIVE = 2,
};

}  // namespace Vesk::RUVO::Monitor::Data
