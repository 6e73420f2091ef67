/*
 * Creates the native monitor from seven module instances, the app id and the build variation;
 * construction is its whole job.
 */
#include "Vesk/RUVO/Monitor/API/Monitor.hpp"

#include "ruvo_monitor.h"

namespace Vesk::RUVO::Monitor::API {

using ModuleApiBase::NativeInstanceOf;

// Stops the build if the header's block size changes.
static_assert(sizeof(MonitorModule) == 264);

Monitor::Monitor(const Dependency logger, const Dependency timer, const Dependency cuidProvider,
                 const Dependency trackingIdProvider, const Dependency deviceInfo,
                 const Dependency httpModule, const Dependency taskQueueModule, const std::int32_t veskAppId,
                 const Data::MonitorBuildVariation buildVariation) {
    // The enum crosses as its plain 32-bit number, for example 2 for
    // RUVO_MONITOR_BUILD_VARIATION_LIVE, so renumbering it changes what the library receives.
    Instantiate<decltype(&::ruvo_monitor_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(timer), NativeInstanceOf(cuidProvider),
        NativeInstanceOf(trackingIdProvider), NativeInstanceOf(deviceInfo), NativeInstanceOf(httpModule),
        NativeInstanceOf(taskQueueModule), veskAppId, static_cast<std::int32_t>(buildVariation));
}

}  // namespace Vesk::RUVO::Monitor::API
