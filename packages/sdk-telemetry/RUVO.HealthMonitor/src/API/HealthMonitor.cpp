/*
 * Creates the native health monitor in a single constructor. It first checks that a configuration
 * is present, then converts it to its C record, and last passes fifteen instance pointers and that
 * record to the library's instantiate function.
 */
#include "Vesk/RUVO/HealthMonitor/API/HealthMonitor.hpp"

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp"
#include "ruvo_health_monitor.h"

namespace Vesk::RUVO::HealthMonitor::API {

using ModuleApiBase::NativeInstanceOf;

static_assert(sizeof(HealthMonitorModule) == 56);

HealthMonitor::HealthMonitor(const Dependency logger, const Dependency time, const Dependency http,
                             const Dependency timer, const Dependency taskQueue, const Dependency deviceInfo,
                             const Dependency cuidProvider, const Dependency trackingProvider,
                             const Dependency jsonRpc, const Dependency tracking, const Dependency downloader,
                             const Dependency urlProvider, const Dependency fileSystem,
                             const Dependency itemDeliverer, const Dependency inventory,
                             const std::optional<Data::HealthMonitorConfig>& config) {
    // Only presence is checked; an interval of 0 or below goes on to the library.
    if (!config) {
        throw ::Runtime::ArgumentNullException("Value cannot be null.", "config");
    }
    // The allocator may end with the constructor: the record is copied out of it and holds an
    // integer and a flag, no pointers into the buffer.
    ModuleApiBase::Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling_C_API_HealthMonitorConfig nativeConfig =
        config->MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    // Arguments are matched by position and the dependencies share one type, so swapping http and
    // timer would still compile. The order is that of the descriptor's Dependencies, where
    // trackingProvider stands eighth, as TrackingIdProvider.
    Instantiate<decltype(&::ruvo_health_monitor_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(time), NativeInstanceOf(http), NativeInstanceOf(timer),
        NativeInstanceOf(taskQueue), NativeInstanceOf(deviceInfo), NativeInstanceOf(cuidProvider),
        NativeInstanceOf(trackingProvider), NativeInstanceOf(jsonRpc), NativeInstanceOf(tracking),
        NativeInstanceOf(downloader), NativeInstanceOf(urlProvider), NativeInstanceOf(fileSystem),
        NativeInstanceOf(itemDeliverer), NativeInstanceOf(inventory), nativeConfig);
}

}  // namespace Vesk::RUVO::HealthMonitor::API
