/*
 * Creates the native event bus from the logger and task queue instances, in that order, once the
 * compile-time size check on the block has passed.
 */
#include "Vesk/RUVO/VeskConstantsEventBus/API/VeskConstantsEventBus.hpp"

#include "ruvo_vesk_constants_event_bus.h"

namespace Vesk::RUVO::VeskConstantsEventBus::API {

static_assert(sizeof(VeskConstantsEventBusModule) == 40);

VeskConstantsEventBus::VeskConstantsEventBus(const Dependency logger, const Dependency taskQueue) {
    Instantiate<decltype(&::ruvo_vesk_constants_event_bus_instantiate)>(
        ModuleApiBase::NativeInstanceOf(logger), ModuleApiBase::NativeInstanceOf(taskQueue));
}

}  // namespace Vesk::RUVO::VeskConstantsEventBus::API
