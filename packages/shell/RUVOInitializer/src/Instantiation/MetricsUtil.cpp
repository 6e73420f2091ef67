/*
 * Measures a module creation pass: BeginStatsCollection hooks a counter to the instantiator's
 * completion event and takes the start time, and EndStatsCollection reports the count with the
 * elapsed milliseconds, then unhooks the counter. Both calls need the same instantiator.
 */
#include "Vesk/RUVOInitializer/Instantiation/MetricsUtil.hpp"

#include <chrono>

namespace Vesk::RUVOInitializer {

namespace {

std::int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

MetricsUtil::Clock clock_ = &SteadyMilliseconds;

}  // namespace

MetricsUtil::MetricsUtil() : counter_(::Runtime::Delegate<void(ModuleType)>::Bind<&MetricsUtil::CountInstantiation>(this)) {
    // Both events start with a handler, as listeners expect them never to be empty.
    OnModuleInitializationBegin += ::Runtime::Delegate<void()>([] {});
    OnModuleInitializationEnd += ::Runtime::Delegate<void(int, int)>([](int, int) {});
}

void MetricsUtil::SetClockForTests(const Clock clock) noexcept { clock_ = clock != nullptr ? clock : &SteadyMilliseconds; }

void MetricsUtil::BeginStatsCollection(ITypeInstantiator& instantiator) {
    moduleInstantiationCount_ = 0;
    // A second begin without an end restarts the count and the time but must not hook the counter
    // again, or each creation would count twice.
    if (!collecting_) {
        instantiator.InitializingTypeCompleted += counter_;
        collecting_ = true;
    }
    startMilliseconds_ = clock_();
    OnModuleInitializationBegin.Invoke();
}

void MetricsUtil::EndStatsCollection(ITypeInstantiator& instantiator) {
    // The clock is read before the handlers run, so their own time is not measured.
    const std::int64_t elapsed = clock_() - startMilliseconds_;
    OnModuleInitializationEnd.Invoke(moduleInstantiationCount_, static_cast<int>(elapsed));
    instantiator.InitializingTypeCompleted -= counter_;
    collecting_ = false;
}

void MetricsUtil::CountInstantiation(ModuleType) { ++moduleInstantiationCount_; }

}  // namespace Vesk::RUVOInitializer
