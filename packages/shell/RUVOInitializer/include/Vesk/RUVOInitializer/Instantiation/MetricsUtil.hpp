#pragma once
// Measures one pass of the registry: how many modules it created (each
// InitializingTypeCompleted counts, dependencies included) and how long it took.
//
// Begin subscribes a counter to the instantiator, End reports and unsubscribes it. Begin
// while a measurement is open restarts it without subscribing a second counter, so a pass
// that never ended cannot make later passes count modules twice.
#include <cstdint>

#include <Runtime/Event.hpp>

#include "Vesk/RUVOInitializer/Instantiation/RuvoInstantiator.hpp"

namespace Vesk::RUVOInitializer {

class MetricsUtil {
public:
    // The clock in milliseconds; the default is the steady clock. Tests give their own.
    using Clock = std::int64_t (*)();

    MetricsUtil();

    ::Runtime::Event<> OnModuleInitializationBegin;
    // (modules created, elapsed whole milliseconds)
    ::Runtime::Event<int, int> OnModuleInitializationEnd;

    void BeginStatsCollection(ITypeInstantiator& instantiator);
    void EndStatsCollection(ITypeInstantiator& instantiator);

    bool IsCollecting() const noexcept { return collecting_; }
    static void SetClockForTests(Clock clock) noexcept;

private:
    void CountInstantiation(ModuleType type);

    ::Runtime::Delegate<void(ModuleType)> counter_;
    int moduleInstantiationCount_ = 0;
    std::int64_t startMilliseconds_ = 0;
    bool collecting_ = false;
};

}  // namespace Vesk::RUVOInitializer
