// libruvo-vesk-device-id-tracker stand-in: a positive device id drawn at instantiate.
#include <atomic>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>

#include "TelemetryStandin/Module.hpp"
#include "ruvo_vesk_device_id_tracker.h"

namespace {

struct VeskDeviceIdTrackerImpl {
    void* dependencies[4] = {};
    // Atomic because the id can be replaced through the set-id entry while another thread reads it
    // through GetId. It is 0 only until instantiate draws a value.
    std::atomic<int64_t> id{0};
};

int64_t GetId(VeskDeviceIdTrackerState state) { return StandinCore::SelfOf<VeskDeviceIdTrackerImpl>(state).id.load(); }

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(vesk_device_id_tracker)

RUVO_STANDIN_EXPORT VeskDeviceIdTrackerModule* ruvo_vesk_device_id_tracker_instantiate_android(
    void* const logger, void* const trackingIdProvider, void* const tracking, void* const androidActivityProvider) {
    void* const dependencies[] = {logger, trackingIdProvider, tracking, androidActivityProvider};
    auto* impl = new VeskDeviceIdTrackerImpl{};
    // The copy keeps the argument order, which is the index order of the dependency entry: 0
    // logger, 1 tracking-id provider, 2 tracking, 3 activity provider.
    std::copy(std::begin(dependencies), std::end(dependencies), std::begin(impl->dependencies));
    std::random_device device;
    // Two draws are joined into 64 bits, and the shift by 11 keeps the upper 53, which always fit
    // a positive int64. The added 1 rules out zero: all-zero draws give 1 and all-one draws give
    // 9007199254740992. The first draw is widened before its shift, since shifting a 32-bit value
    // by 32 is undefined.
    impl->id = static_cast<int64_t>(((static_cast<uint64_t>(device()) << 32) | device()) >> 11) + 1;
    return TelemetryStandin::Instantiate<VeskDeviceIdTrackerModule>("ruvo_vesk_device_id_tracker_instantiate_android",
                                                                    impl, VeskDeviceIdTrackerApi{&GetId});
}

RUVO_STANDIN_EXPORT void ruvo_vesk_device_id_tracker_free(VeskDeviceIdTrackerModule* const instance) {
    TelemetryStandin::Free<VeskDeviceIdTrackerImpl>("ruvo_vesk_device_id_tracker_free", instance);
}

RUVO_STANDIN_EXPORT void* ruvo_vesk_device_id_tracker_standin_dependency(const VeskDeviceIdTrackerModule* const instance,
                                                                        const int32_t index) {
    if (index < 0 || index >= 4) {
        return nullptr;
    }
    return StandinCore::SelfOf<VeskDeviceIdTrackerImpl>(instance->state).dependencies[index];
}

RUVO_STANDIN_EXPORT void ruvo_vesk_device_id_tracker_standin_set_id(const VeskDeviceIdTrackerModule* const instance,
                                                                   const int64_t id) {
    // The value is stored unchecked, so zero or a negative id is then returned by GetId as it is.
    StandinCore::SelfOf<VeskDeviceIdTrackerImpl>(instance->state).id = id;
}
