// libruvo-named-events stand-in: a block with its eleven entries; it dispatches nothing.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "TelemetryStandin/Module.hpp"
#include "ruvo_named_events.h"

namespace {

// Holds the two pointers given to instantiate, unused and not owned, until the dependency accessor
// reads them back through the block's state.
struct NamedEventsImpl {
    void* dependencies[2] = {};
};

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(named_events)

RUVO_STANDIN_EXPORT NamedEventsModule* ruvo_named_events_instantiate(void* const logger, void* const taskQueue) {
    // This order fixes the accessor's indexes: 0 is the logger, 1 the taskQueue. The length must
    // match the member array, because the copy below checks no bounds.
    void* const dependencies[] = {logger, taskQueue};
    auto* impl = new NamedEventsImpl{};
    std::copy(std::begin(dependencies), std::end(dependencies), std::begin(impl->dependencies));
    return TelemetryStandin::Instantiate<NamedEventsModule>("ruvo_named_events_instantiate", impl, NamedEventsApi{&TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound});
}

RUVO_STANDIN_EXPORT void ruvo_named_events_free(NamedEventsModule* const instance) {
    TelemetryStandin::Free<NamedEventsImpl>("ruvo_named_events_free", instance);
}

RUVO_STANDIN_EXPORT void* ruvo_named_events_standin_dependency(const NamedEventsModule* const instance, const int32_t index) {
    // Only 0 and 1 name a dependency; an index of 2 gives null. Keep this limit equal to the
    // array's size.
    if (index < 0 || index >= 2) {
        return nullptr;
    }
    return StandinCore::SelfOf<NamedEventsImpl>(instance->state).dependencies[index];
}
