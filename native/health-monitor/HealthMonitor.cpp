// libruvo-health-monitor stand-in: a block with its five entries and the configuration it was given; it monitors nothing.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstring>

#include "TelemetryStandin/Module.hpp"
#include "ruvo_health_monitor.h"

namespace {

// configBytes is filled by a fixed 16-byte copy out of the config, so the build stops if the
// struct ever changes size; otherwise that copy would read past the record or drop its tail.
static_assert(sizeof(Marshaling_C_API_HealthMonitorConfig) == 16);

struct HealthMonitorImpl {
    void* dependencies[15] = {};
    uint8_t configBytes[16] = {};
};

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(health_monitor)

RUVO_STANDIN_EXPORT HealthMonitorModule* ruvo_health_monitor_instantiate(void* const logger, void* const time, void* const http, void* const timer, void* const taskQueue, void* const deviceInfo, void* const cuidProvider, void* const trackingProvider, void* const jsonRpc, void* const tracking, void* const downloader, void* const urlProvider, void* const fileSystem, void* const itemDeliverer, void* const inventory, const Marshaling_C_API_HealthMonitorConfig config) {
    // The position in this list is the index that ruvo_health_monitor_standin_dependency answers
    // to: logger is 0, time is 1 and inventory is 14. Reordering it silently changes what each
    // index returns.
    void* const dependencies[] = {logger, time, http, timer, taskQueue, deviceInfo, cuidProvider, trackingProvider, jsonRpc, tracking, downloader, urlProvider, fileSystem, itemDeliverer, inventory};
    auto* impl = new HealthMonitorImpl{};
    std::copy(std::begin(dependencies), std::end(dependencies), std::begin(impl->dependencies));
    // The record exactly as it arrived, padding included.
    std::memcpy(impl->configBytes, &config, sizeof(impl->configBytes));
    // All five entries of the table point at the same Unbound function, so none of them reaches
    // the state held in impl.
    return TelemetryStandin::Instantiate<HealthMonitorModule>("ruvo_health_monitor_instantiate", impl, HealthMonitorApi{&TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound, &TelemetryStandin::Unbound});
}

RUVO_STANDIN_EXPORT void ruvo_health_monitor_free(HealthMonitorModule* const instance) {
    TelemetryStandin::Free<HealthMonitorImpl>("ruvo_health_monitor_free", instance);
}

RUVO_STANDIN_EXPORT void* ruvo_health_monitor_standin_dependency(const HealthMonitorModule* const instance, const int32_t index) {
    // Valid indexes run from 0 to 14. Both -1 and 15 give null, and the instance is not touched in
    // that case. A null result can also mean that null was passed for that dependency.
    if (index < 0 || index >= 15) {
        return nullptr;
    }
    return StandinCore::SelfOf<HealthMonitorImpl>(instance->state).dependencies[index];
}

RUVO_STANDIN_EXPORT void ruvo_health_monitor_standin_config_bytes(const HealthMonitorModule* const instance,
                                                                  uint8_t out[16]) {
    // The 16 in the parameter is not enforced by the language, since out is a plain pointer. The
    // caller must supply room for 16 bytes.
    std::memcpy(out, StandinCore::SelfOf<HealthMonitorImpl>(instance->state).configBytes, 16);
}
