/*
 * Creates the native provider from the logger and device-info instances plus the app id, which
 * goes last as a plain 32-bit number. The size check fails the build if the block changes.
 */
#include "Vesk/RUVO/TrackingIdProvider/API/TrackingIdProvider.hpp"

#include "ruvo_tracking_id_provider.h"

namespace Vesk::RUVO::TrackingIdProvider::API {

using ModuleApiBase::NativeInstanceOf;

static_assert(sizeof(TrackingIdProviderModule) == 64);

TrackingIdProvider::TrackingIdProvider(const Dependency logger, const Dependency deviceInfo,
                                       const std::int32_t veskAppId) {
    Instantiate<decltype(&::ruvo_tracking_id_provider_instantiate)>(NativeInstanceOf(logger),
                                                                    NativeInstanceOf(deviceInfo), veskAppId);
}

}  // namespace Vesk::RUVO::TrackingIdProvider::API
