/*
 * Measures the cost of event dispatch, of changing an event's handler list, and of composite
 * formatting. The event benchmarks each subscribe 100 handlers before the timed loop, so binding
 * and allocation during setup stay out of the figures. The listeners add up what they receive, and
 * the dispatch benchmarks hand one total to DoNotOptimize to keep that work observable.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Runtime/Delegate.hpp"
#include "Runtime/Format.hpp"

namespace {

struct Listener {
    long total = 0;
    void OnValue(int value) { total += value; }
};

using Handler = Runtime::Delegate<void(int)>;

// One dispatch to 100 member-function listeners.
void BM_EventDispatch100Members(benchmark::State& state) {
    // Sized once and never grown, since the handlers keep raw pointers to the elements.
    std::vector<Listener> listeners(100);
    Runtime::Event<int> event;
    for (Listener& listener : listeners) {
        event += Handler::Bind<&Listener::OnValue>(&listener);
    }
    for (auto _ : state) {
        event.Invoke(1);
    }
    benchmark::DoNotOptimize(listeners.front().total);
}
BENCHMARK(BM_EventDispatch100Members);

// One dispatch to 100 weak listeners (each locks its target).
void BM_EventDispatch100Weak(benchmark::State& state) {
    std::vector<std::shared_ptr<Listener>> listeners;
    Runtime::Event<int> event;
    for (int i = 0; i < 100; ++i) {
        listeners.push_back(std::make_shared<Listener>());
        // The vector holds the only lasting strong reference; without it each target would expire
        // before the first dispatch.
        event += Handler::Bind<&Listener::OnValue>(std::weak_ptr<Listener>(listeners.back()));
    }
    for (auto _ : state) {
        event.Invoke(1);
    }
    benchmark::DoNotOptimize(listeners.front()->total);
}
BENCHMARK(BM_EventDispatch100Weak);

// Unsubscribing the last of 100 handlers and subscribing it again (copy-on-write).
void BM_EventRemoveAdd100(benchmark::State& state) {
    std::vector<Listener> listeners(100);
    Runtime::Event<int> event;
    for (Listener& listener : listeners) {
        event += Handler::Bind<&Listener::OnValue>(&listener);
    }
    const Handler last = Handler::Bind<&Listener::OnValue>(&listeners.back());
    for (auto _ : state) {
        // This handler was bound separately from the one added in the loop, so the removal relies
        // on two handlers for the same listener and method comparing equal. Each pass ends with
        // the list back at 100.
        event -= last;
        event += last;
    }
}
BENCHMARK(BM_EventRemoveAdd100);

void BM_CompositeFormat(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Runtime::Format("{0}:{1:00} {2:F1} {3}", 12, 7, 2.25, "text"));
    }
}
BENCHMARK(BM_CompositeFormat);

}  // namespace
