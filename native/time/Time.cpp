// libruvo-time stand-in: the three clocks over std::chrono.
#include <chrono>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "ruvo_time.h"

namespace {

// Serves wall-clock time since 1970 in two units and the elapsed time since an instance was made.
// The first two read the system clock and ignore the module state; the third subtracts the
// instance's own start point, so two modules give different values.
struct TimeImpl {
    void* logger = nullptr;
    // Set as the object is constructed in the instantiate function, which makes that moment zero.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// duration_cast drops the fraction: 1999 ms after the epoch gives 1.
int64_t SecondsSince1970(TimeState) {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Follows the system clock, so it can jump when that clock is adjusted; use the module-start clock
// for intervals.
int64_t MillisecondsSince1970(TimeState) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The steady clock never runs backwards, so later calls on one instance do not return smaller
// values.
int64_t MillisecondsSinceModuleStart(TimeState state) {
    const auto& self = StandinCore::SelfOf<TimeImpl>(state);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - self.start)
        .count();
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(time)

RUVO_STANDIN_EXPORT TimeModule* ruvo_time_instantiate(void* const logger) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_time_instantiate failed");
        return nullptr;
    }
    auto* impl = new TimeImpl();
    impl->logger = logger;
    TimeModule* block = StandinCore::MakeBlock<TimeModule>(
        impl, TimeApi{&SecondsSince1970, &MillisecondsSince1970, &MillisecondsSinceModuleStart});
    // The state is still owned here when no block was made.
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_time_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_time_free(TimeModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<TimeImpl>(instance);
    control.CountFree();
    control.Report("ruvo_time_free");
}

// Hands back the pointer given at instantiation, unchanged.
RUVO_STANDIN_EXPORT void* ruvo_time_standin_logger(const TimeModule* const instance) {
    return StandinCore::SelfOf<TimeImpl>(instance->state).logger;
}
