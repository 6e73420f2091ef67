/*
 * Creates the native tracker from four module instances and reads the device id from it.
 */
#include "Vesk/RUVO/VeskDeviceIdTracker/API/VeskDeviceIdTracker.hpp"

#include "ruvo_vesk_device_id_tracker.h"

namespace Vesk::RUVO::VeskDeviceIdTracker::API {

using ModuleApiBase::NativeInstanceOf;

// Fails the build if the header's block no longer has this size.
static_assert(sizeof(VeskDeviceIdTrackerModule) == 24);

VeskDeviceIdTracker::VeskDeviceIdTracker(const Dependency logger, const Dependency trackingIdProvider,
                                         const Dependency tracking,
                                         const Dependency androidActivityProvider) {
    Instantiate<decltype(&::ruvo_vesk_device_id_tracker_instantiate_android)>(
        NativeInstanceOf(logger), NativeInstanceOf(trackingIdProvider), NativeInstanceOf(tracking),
        NativeInstanceOf(androidActivityProvider));
}

// Asks the library on each call and keeps no copy here, so a repeated call crosses into native
// code again.
std::int64_t VeskDeviceIdTracker::GetId() {
    const auto native = Native();
    return native.api.get_id(native.state);
}

}  // namespace Vesk::RUVO::VeskDeviceIdTracker::API
