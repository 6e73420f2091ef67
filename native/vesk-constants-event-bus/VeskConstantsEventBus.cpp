// libruvo-vesk-constants-event-bus stand-in: a block with its three entries; it carries no events.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "TelemetryStandin/Module.hpp"
#include "ruvo_vesk_constants_event_bus.h"

namespace {

struct VeskConstantsEventBusImpl {
    // Slot 0 holds the logger and slot 1 the task queue. The size is repeated as the bound in the
    // dependency entry, so the two must change together.
    void* dependencies[2] = {};
};

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(vesk_constants_event_bus)

RUVO_STANDIN_EXPORT VeskConstantsEventBusModule* ruvo_vesk_constants_event_bus_instantiate(void* const logger, void* const taskQueue) {
    void* const dependencies[] = {logger, taskQueue};
    auto* impl = new VeskConstantsEventBusImpl{};
    // std::copy does not check the destination, so the local array may not have more elements than
    // the member array.
    std::copy(std::begin(dependencies), std::end(dependencies), std::begin(impl->dependencies));
    return TelemetryStandin::Instantiate<VeskConstantsEventBusModule>("ruvo_vesk_constants_event_bus_instantiate", impl, VeskConstantsEventBusApi{&TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound});
}

RUVO_STANDIN_EXPORT void ruvo_vesk_constants_event_bus_free(VeskConstantsEventBusModule* const instance) {
    // The type named here must be the one instantiate allocated, because the block's own type does
    // not tell which it was.
    TelemetryStandin::Free<VeskConstantsEventBusImpl>("ruvo_vesk_constants_event_bus_free", instance);
}

RUVO_STANDIN_EXPORT void* ruvo_vesk_constants_event_bus_standin_dependency(const VeskConstantsEventBusModule* const instance, const int32_t index) {
    // Both ends are tested because the index is signed: -1 and 2 give null instead of reading
    // outside the array.
    if (index < 0 || index >= 2) {
        return nullptr;
    }
    return StandinCore::SelfOf<VeskConstantsEventBusImpl>(instance->state).dependencies[index];
}
