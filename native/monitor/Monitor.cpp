// libruvo-monitor stand-in: a block with its 31 entries and the app id and build variation it was given; it connects to nothing.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "TelemetryStandin/Module.hpp"
#include "ruvo_monitor.h"

namespace {

// Keeps the seven pointers and two numbers handed to instantiate so that the standin accessors
// below can read them back. Each accessor recovers this object from the block's state, so it needs
// a block that instantiate made and that has not been freed. The pointers are stored as given:
// nothing here calls through them or frees them.
struct MonitorImpl {
    void* dependencies[7] = {};
    int32_t veskAppId = 0;
    int32_t buildVariation = 0;
};

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(monitor)

RUVO_STANDIN_EXPORT MonitorModule* ruvo_monitor_instantiate(void* const logger, void* const timer, void* const cuidProvider,
                                                   void* const trackingIdProvider, void* const deviceInfo,
                                                   void* const httpModule, void* const taskQueueModule,
                                                   const int32_t veskAppId, const int32_t buildVariation) {
    // The order of this list is what the accessor's index means: 0 is the logger, 2 the
    // cuidProvider and 6 the taskQueueModule.
    void* const dependencies[] = {logger, timer, cuidProvider, trackingIdProvider, deviceInfo, httpModule, taskQueueModule};
    auto* impl = new MonitorImpl{};
    // std::copy does no bounds check, so the list above and the member array must both stay at
    // seven entries.
    std::copy(std::begin(dependencies), std::end(dependencies), std::begin(impl->dependencies));
    impl->veskAppId = veskAppId;
    impl->buildVariation = buildVariation;
    return TelemetryStandin::Instantiate<MonitorModule>("ruvo_monitor_instantiate", impl, MonitorApi{&TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound});
}

// The template argument must name the type that instantiate allocated, since the block's state
// does not carry that type itself.
RUVO_STANDIN_EXPORT void ruvo_monitor_free(MonitorModule* const instance) {
    TelemetryStandin::Free<MonitorImpl>("ruvo_monitor_free", instance);
}

RUVO_STANDIN_EXPORT void* ruvo_monitor_standin_dependency(const MonitorModule* const instance, const int32_t index) {
    // Valid indexes run from 0 to 6; -1 or 7 gives null instead of reading outside the array. The
    // 7 repeats the array's size and has to change with it.
    if (index < 0 || index >= 7) {
        return nullptr;
    }
    return StandinCore::SelfOf<MonitorImpl>(instance->state).dependencies[index];
}

RUVO_STANDIN_EXPORT int32_t ruvo_monitor_standin_vesk_app_id(const MonitorModule* const instance) {
    return StandinCore::SelfOf<MonitorImpl>(instance->state).veskAppId;
}

RUVO_STANDIN_EXPORT int32_t ruvo_monitor_standin_build_variation(const MonitorModule* const instance) {
    return StandinCore::SelfOf<MonitorImpl>(instance->state).buildVariation;
}
