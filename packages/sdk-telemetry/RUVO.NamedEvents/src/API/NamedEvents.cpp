/*
 * Creates the native dispatcher from the logger and task queue instances, in that order, after a
 * compile-time check of the block size.
 */
#include "Vesk/RUVO/NamedEvents/API/NamedEvents.hpp"

#include "ruvo_named_events.h"

namespace Vesk::RUVO::NamedEvents::API {

static_assert(sizeof(NamedEventsModule) == 104);

NamedEvents::NamedEvents(const Dependency logger, const Dependency taskQueue) {
    Instantiate<decltype(&::ruvo_named_events_instantiate)>(ModuleApiBase::NativeInstanceOf(logger),
                                                            ModuleApiBase::NativeInstanceOf(taskQueue));
}

}  // namespace Vesk::RUVO::NamedEvents::API
