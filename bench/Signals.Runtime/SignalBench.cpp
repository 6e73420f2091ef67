// Cost of one Emit over N listeners, strong (member bindings) and weak.
#include <benchmark/benchmark.h>

#include <Runtime/Delegate.hpp>

#include <memory>
#include <vector>

#include "vesk/Signals/Signal.hpp"

namespace {

// Times a signal calling the same small Listener method through two kinds of binding. The strong
// run binds raw pointers into a vector, and the weak run binds shared_ptr-owned listeners.
struct Listener {
    long long sum = 0;
    void OnValue(int value) { sum += value; }
};

void BM_EmitStrong(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    // Full size from the start, since growth would move the listeners and leave the bound pointers
    // dangling.
    std::vector<Listener> listeners(count);
    vesk::Signals::Signal<int> signal;
    for (Listener& listener : listeners) {
        signal.AddListener(vesk::Signals::Signal<int>::Listener::Bind<&Listener::OnValue>(&listener));
    }
    for (auto _ : state) {
        signal.Emit(1);
    }
    benchmark::DoNotOptimize(listeners.front().sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EmitWeak(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::shared_ptr<Listener>> listeners;
    vesk::Signals::Signal<int> signal;
    for (std::size_t i = 0; i < count; ++i) {
        // The vector's shared_ptr keeps each listener alive, so every weak binding still has its
        // target during the timed emits.
        listeners.push_back(std::make_shared<Listener>());
        signal.AddWeakListener(Runtime::WeakDelegate::Bind<&Listener::OnValue>(listeners.back()));
    }
    for (auto _ : state) {
        signal.Emit(1);
    }
    benchmark::DoNotOptimize(listeners.front()->sum);
    // Counts listener calls, which makes the runs with 10 and 1000 listeners comparable per call.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_EmitStrong)->Arg(10)->Arg(1000);
BENCHMARK(BM_EmitWeak)->Arg(10)->Arg(1000);
